// scenario_vm_picture_ops.cpp: the picture, layer, effect and CG-surface
// instructions. Each reads all its operands in every step mode and acts only
// in run mode; indexes outside their tables are passed over.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/draw_surface.h"
#include "script/opcodes.h"
#include "script/scenario_vm.h"
#include "script/script_text.h"

namespace {

constexpr uint32_t kKeyColour = 0xFF00FF;
constexpr int kFlashTimedEffect = 72;
constexpr int kFlashSteppedEffect = 71;
constexpr int kShakeEffect = 70;
constexpr int kPatternEffect = 50;
constexpr int kSkipFlashMs = 10;
constexpr int kEffectKeptInSkip = 2;
// Far outside any surface, so sums of two values never overflow.
constexpr int64_t kCoordinateLimit = int64_t{1} << 24;

int32_t Coordinate(int64_t v) {
  return static_cast<int32_t>(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
}

// (x, y)-(x + w, y + h), a negative size giving an empty rectangle.
SurfaceRect RectOf(int32_t x, int32_t y, int32_t w, int32_t h) {
  return SurfaceRect{Coordinate(x), Coordinate(y), Coordinate(int64_t{x} + std::max(w, 0)),
                     Coordinate(int64_t{y} + std::max(h, 0))};
}

bool ValidLayer(int l) { return l >= 0 && l < kLayerCount; }

// A name the play state cannot hold whole could not come back after a load.
bool FitsRecord(const std::string& name, size_t field_size, const char* what) {
  if (name.size() < field_size) return true;
  std::fprintf(stderr, "scenario: %s name \"%s\" is longer than %zu bytes; refused\n", what,
               name.c_str(), field_size - 1);
  return false;
}

}  // namespace

int ScenarioVM::OpCgFull(uint8_t op, int mode) {
  if (op == kOpCgFullClear) {
    if (mode == STEP_MODE_RUN) ClearBackground();
    return op;
  }
  const char* picture = Text(static_cast<int>(ReadU32()));
  if (mode != STEP_MODE_RUN) return op;
  const std::string name = ResolveTextReference(picture);
  if (!FitsRecord(name, sizeof Play().background, "background") || !LoadBackground(name.c_str()))
    return op;
  PlayState& play = Play();
  script_text::CopyToField(play.background, name.c_str());
  play.colour_background = 0;
  ResetDrawOrder();
  return op;
}

// CgMid, CgMidAuto and the extended set's forms of both. The play state keeps
// at most 19 bytes of a layer's name. The y recorded is the one the sprite
// stands at, so a load puts it back there.
int ScenarioVM::OpCgMid(uint8_t op, int mode) {
  const int l = ReadU8();
  const int32_t x = op == kOpCgMid ? static_cast<int32_t>(ReadU32()) : 0;
  if (op == kOpLayerAt) {
    ReadU32();
    ReadU32();
  }
  const char* picture = Text(static_cast<int>(ReadU32()));
  if (mode != STEP_MODE_RUN || op == kOpLayerAt || !ValidLayer(l)) return op;
  const std::string name = ResolveTextReference(picture);
  if (!FitsRecord(name, kLayerNameSize, "layer picture")) return op;
  const bool preset = op != kOpCgMid;
  if (!(preset ? SetLayerPreset(l, name.c_str()) : SetLayer(l, x, name.c_str(), 0))) return op;
  PlayState& play = Play();
  const LayerRecord& layer = picture_.layer(l);
  play.layer_marks[l] = static_cast<uint8_t>(l);
  script_text::CopyToField(play.layer_names[l], name.c_str());
  play.layer_x[l] = layer.x;
  play.layer_y[l] = layer.y;
  PlaceInDrawOrder(l);
  return op;
}

int ScenarioVM::OpCgMidMove(uint8_t op, int mode) {
  const int l = ReadU8();
  const int32_t x = static_cast<int32_t>(ReadU32());
  const int32_t y = op == kOpCgMidXY ? static_cast<int32_t>(ReadU32()) : 0;
  if (mode != STEP_MODE_RUN || !ValidLayer(l)) return op;
  PlayState& play = Play();
  LayerRecord& layer = picture_.layer(l);
  layer.x = x;
  play.layer_marks[l] = static_cast<uint8_t>(l);
  play.layer_x[l] = x;
  if (op == kOpCgMidXY) {
    layer.y = y;
    play.layer_y[l] = y;
  }
  return op;
}

int ScenarioVM::OpCgMidClear(uint8_t op, int mode) {
  const int l = ReadU8();
  if (mode != STEP_MODE_RUN || !ValidLayer(l)) return op;
  VmHost& host = vm_host();
  picture_.layer(l) = LayerRecord{};
  host.StopBlinkAnimation(l);
  picture_.DestroyLayer(host, l);
  PlayState& play = Play();
  std::memset(play.layer_names[l], 0, sizeof play.layer_names[l]);
  play.layer_marks[l] = 0;
  play.layer_x[l] = 0;
  RemoveFromDrawOrder(l);
  return op;
}

// Effect composes the scene first and keeps a copy of it; CgDraw shows the
// work surface as it stands.
int ScenarioVM::OpEffect(uint8_t op, int mode) {
  int n = ReadU8();
  if (mode != STEP_MODE_RUN) return op;
  if (op == kOpCgDraw) {
    PlayWork(Skipping() ? 0 : n, &effect_params_);
    return op;
  }
  ComposeScene();
  if (Skipping() && n != kEffectKeptInSkip) n = 0;
  PlayWork(n, &effect_params_);
  if (DrawSurface* work = picture_.work()) {
    vm_host().DrawBottomPanel(0, work, 0);
    const SurfaceRect scene{0, kSceneTop, kWorkWidth, kWorkHeight};
    picture_.scene_copy()->Blt(0, 0, work, &scene);
  }
  return op;
}

// CModeFlash, EffectFlash and EffectShake fill the parameters they use.
int ScenarioVM::OpEffectParams(uint8_t op, int mode) {
  int32_t v[7] = {};
  const int count = op == kOpCModeFlash ? 7 : op == kOpEffectShake ? 4 : 1;
  for (int i = 0; i < count; ++i)
    v[i] = op == kOpCModeFlash ? static_cast<int32_t>(ReadU32()) : ReadU16();
  if (mode != STEP_MODE_RUN) return op;
  const bool skip = Skipping();
  EffectParams& p = effect_params_;
  int effect = 0;
  if (op == kOpCModeFlash) {
    p.p0 = skip ? kSkipFlashMs : v[6];
    int32_t* colours[] = {&p.p1, &p.p2, &p.p3, &p.p4, &p.p5, &p.p6};
    for (int i = 0; i < 6; ++i) *colours[i] = v[i];
    effect = skip ? 0 : kFlashTimedEffect;
  } else if (op == kOpEffectFlash) {
    p.p0 = skip ? kSkipFlashMs : v[0];
    effect = kFlashSteppedEffect;
  } else {
    p.p0 = v[0];
    p.p1 = v[1];
    p.p2 = v[2];
    p.p3 = v[3];
    effect = skip ? 0 : kShakeEffect;
  }
  PlayWork(effect, &p);
  return op;
}

// The pattern wipe draws the layers by number, without colour modes.
int ScenarioVM::OpEffectPattern(uint8_t op, int mode) {
  const char* pattern = Text(static_cast<int>(ReadU32()));
  if (mode != STEP_MODE_RUN) return op;
  DrawLayersPlain();
  script_text::CopyToField(effect_params_.name, pattern);
  PlayWork(Skipping() ? 0 : kPatternEffect, &effect_params_);
  return op;
}

int ScenarioVM::OpColorFill(uint8_t op, int mode) {
  const uint8_t red = ReadU8();
  const uint8_t green = ReadU8();
  const uint8_t blue = ReadU8();
  const int fade = ReadU16();
  const int effect = ReadU16();
  if (mode != STEP_MODE_RUN) return op;
  vm_host().StopFullAnimations();
  ColorFill(red, green, blue, fade, effect);
  RecordFill(red, green, blue);
  return op;
}

// The index passes the table's 20 entries once layers were placed often
// enough; such a ColorMode has nowhere to go.
int ScenarioVM::OpColorMode(uint8_t op, int mode) {
  const int32_t type = static_cast<int32_t>(ReadU32());
  const uint8_t red = ReadU8();
  const uint8_t green = ReadU8();
  const uint8_t blue = ReadU8();
  if (mode != STEP_MODE_RUN) return op;
  PlayState& play = Play();
  const int k = std::max(play.colour_mode_count, 0);
  if (k >= kColourModeCount) {
    std::fprintf(stderr, "scenario: ColorMode at entry %d is past the table; passed over\n", k);
    return op;
  }
  play.colour_mode_types[k] = type;
  play.colour_mode_red[k] = red;
  play.colour_mode_green[k] = green;
  play.colour_mode_blue[k] = blue;
  return op;
}

// CgLoad and CgUnLoad; a picture that does not load leaves the slot as it was.
int ScenarioVM::OpCgSlot(uint8_t op, int mode) {
  const int32_t i = static_cast<int32_t>(ReadU32());
  const char* picture = op == kOpCgLoad ? Text(static_cast<int>(ReadU32())) : nullptr;
  if (mode != STEP_MODE_RUN || i < 0 || i >= kCgSurfaceCount) return op;
  VmHost& host = vm_host();
  PlayState& play = Play();
  if (op == kOpCgUnLoad) {
    std::memset(play.picture_slot_names[i], 0, sizeof play.picture_slot_names[i]);
    picture_.DestroyCg(host, i);
    return op;
  }
  const std::string name = ResolveTextReference(picture);
  if (!FitsRecord(name, sizeof play.picture_slot_names[i], "CG picture") || !PictureReady())
    return op;
  if (!picture_.LoadCg(host, i, name.c_str())) {
    std::fprintf(stderr, "scenario: CG picture \"%s\" did not load; slot %d stays\n", name.c_str(),
                 i);
    return op;
  }
  script_text::CopyToField(play.picture_slot_names[i], name.c_str());
  return op;
}

int ScenarioVM::OpCgDrawInit(uint8_t op, int mode) {
  if (mode == STEP_MODE_RUN) DrawLayersPlain();
  return op;
}

// CgInitRect puts a part of the scene copy back; CgShow shows a part of the
// work surface.
int ScenarioVM::OpCgRect(uint8_t op, int mode) {
  int32_t v[4];
  for (int32_t& value : v) value = ReadValue();
  DrawSurface* work = picture_.work();
  if (mode != STEP_MODE_RUN || !work) return op;
  const SurfaceRect rect = RectOf(v[0], v[1], v[2], v[3]);
  if (op == kOpCgInitRect) {
    work->Blt(rect.x0, Coordinate(int64_t{rect.y0} + kSceneTop), picture_.scene_copy(), &rect);
    return op;
  }
  DrawSurface* screen = vm_host().Screen();
  if (!screen) return op;
  screen->Blt(rect.x0, rect.y0, work, &rect);
  PresentClipped(v[0], v[1], v[2], v[3]);
  return op;
}

// CgDrawKey, CgDrawColorDodge and CgDrawBlendPattern: a part of a CG surface
// (index 0: the work surface itself) onto the work surface.
int ScenarioVM::OpCgBlit(uint8_t op, int mode) {
  const int32_t i = static_cast<int32_t>(ReadU32());
  int32_t v[8] = {};
  const int count = op == kOpCgDrawBlendPattern ? 8 : 6;
  for (int k = 0; k < count; ++k) v[k] = ReadValue();
  DrawSurface* work = picture_.work();
  if (mode != STEP_MODE_RUN || !work || i < 0 || i >= kCgSurfaceCount) return op;
  DrawSurface* source = SurfaceByIndex(i);
  if (source->Width() <= 0) return op;
  const SurfaceRect rect = RectOf(v[2], v[3], v[4], v[5]);
  if (op == kOpCgDrawKey) {
    work->BltKey(v[0], v[1], source, &rect, kKeyColour);
  } else if (op == kOpCgDrawColorDodge) {
    work->BltDodge(v[0], v[1], source, &rect);
  } else if (DrawSurface* mask = picture_.Cg(i); mask->Width() > 0) {
    work->BltMasked(v[0], v[1], source, &rect, mask, v[6], v[7]);
  }
  return op;
}
