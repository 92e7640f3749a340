// scenario_vm_picture.cpp: the picture the interpreter composes: its surfaces
// and free-text layout, the background and the sprite layers, colour modes and
// the draw order, the colour fill, and the rebuild of the picture after a load.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/draw_surface.h"
#include "platform/clock.h"
#include "script/define_table.h"
#include "script/scenario_vm.h"
#include "script/script_text.h"
#include "text/log_font.h"

namespace {

// The sprite area: a sprite stands on its bottom row, 576 rows below the strip.
constexpr int32_t kStageHeight = 576;
constexpr int kFreeTextSide = 200;
constexpr int kFreeTextHeight = 24;
constexpr int kFreeTextWidth = 12;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0;
constexpr int kCutEffect = 0;
constexpr int kFillEffect = 2;
constexpr int kFadeSteps = 16;
// Where SetLayerPreset centres a sprite, by layer; layer 2 is centred on the screen.
constexpr int32_t kPresetCentre[kLayerCount] = {152, 306, 0,   716, 868, 200, 327, 466, 600, 700,
                                                600, 600, 600, 600, 600, 600, 600, 600, 600, 600};
constexpr int kCentredLayer = 2;
// ColorFill marks layer 0 so and keeps its colour in that layer's name field.
constexpr uint8_t kFillLayerMark = 12;
constexpr SurfaceRect kWholeScreen{0, 0, kWorkWidth, kWorkHeight};
constexpr SurfaceRect kSceneRows{0, kSceneTop, kWorkWidth, kWorkHeight};

uint32_t ColourOf(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
         static_cast<uint32_t>(blue) << 16;
}

int32_t Wrap(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// Colour modes 1 to 4 over a whole surface; mode 0 is the game screen's panel.
using BlendFn = void (*)(DrawSurface& surface, uint32_t colour);
constexpr BlendFn kBlendModes[] = {
    nullptr,
    [](DrawSurface& s, uint32_t c) { s.MulColor(c, nullptr); },
    [](DrawSurface& s, uint32_t c) { s.ScreenColor(c, nullptr); },
    [](DrawSurface& s, uint32_t) { s.Sepia(nullptr); },
    [](DrawSurface& s, uint32_t) { s.GreyWeighted(nullptr); },
};
constexpr int kBlendModeCount = static_cast<int>(sizeof kBlendModes / sizeof kBlendModes[0]);

// Entry of layer l among the placed entries of the draw order, or -1. Entries
// past the count hold nothing (a fresh play state has zeros there).
int DrawOrderEntry(const PlayState& play, int l) {
  const int count = std::clamp(play.layer_order_count, 0, kLayerCount);
  for (int k = 0; k < count; ++k)
    if (play.layer_order[k] == l) return k;
  return -1;
}

// The colour of the fill a record was saved with. A record whose fill was not
// kept apart has it only in layer 0's name, and only while no layer stands
// there; otherwise the colour is lost and the fill is black.
uint32_t SavedFillColour(const PlayState& play) {
  if (play.fill_kept)
    return ColourOf(play.fill_colour[0], play.fill_colour[1], play.fill_colour[2]);
  if (DrawOrderEntry(play, 0) >= 0) return kBlack;
  const auto* rgb = reinterpret_cast<const uint8_t*>(play.layer_names[0]);
  return ColourOf(rgb[0], rgb[1], rgb[2]);
}

void NoteRefused(const char* what, const char* name) {
  std::fprintf(stderr, "scenario: %s \"%s\" did not load; the picture shown stays\n", what,
               name ? name : "");
}

}  // namespace

// ---- Surfaces.

int ScenarioVM::CreatePictureState() {
  VmHost& host = vm_host();
  Renderer* renderer = host.PictureRenderer();
  picture_.Create(renderer);
  text_layout_.Release();
  text_layout_.Attach(renderer, kFreeTextSide, kFreeTextSide);
  if (text_layout_.GetDefaultStyle(&text_style_) != kStreamOk) return 0;
  text_style_.font.log_font.height = kFreeTextHeight;
  text_style_.font.log_font.width = kFreeTextWidth;
  SetLogFontFace(&text_style_.font.log_font, host.MessageFace());
  text_style_.font.text_colour = kWhite;
  text_style_.font.shadow_colour = kBlack;
  text_style_.font.shadow = 1;
  text_style_.font.bold = 1;
  return text_layout_.SetStyle(&text_style_) == kStreamOk ? 1 : 0;
}

Surface* ScenarioVM::LayerPicture(int l) const {
  Surface* p = picture_.LayerPicture(l);
  return (p && p->Width() > 0 && p->Height() > 0) ? p : nullptr;
}

DrawSurface* ScenarioVM::SurfaceByIndex(int i) const {
  DrawSurface* cg = i != 0 ? picture_.Cg(i) : nullptr;
  return cg ? cg : picture_.work();
}

// ---- Background and layers.

void ScenarioVM::ClearLayerRecords() {
  for (int l = 0; l < kLayerCount; ++l) picture_.layer(l) = LayerRecord{};
}

int ScenarioVM::LoadBackground(const char* name) {
  if (!name) return 0;
  VmHost& host = vm_host();
  if (!PictureReady()) return 0;
  if (!picture_.LoadBackground(host, name)) {
    NoteRefused("background", name);
    return 0;
  }
  picture_.SetBackgroundName(name);
  if (const DefineTable* defines = Defines()) {
    const int i = defines->FindNameIndex(name);
    if (i >= 0 && i < kCgSeenCount && System().cg_seen[i] == 0) System().cg_seen[i] = 1;
  }
  ClearLayerRecords();
  picture_.DestroyLayers(host);
  host.StopBlinkAnimations();
  PlayState& play = Play();
  std::memset(play.layer_marks, 0, sizeof play.layer_marks);
  std::memset(play.layer_names, 0, sizeof play.layer_names);
  std::memset(play.layer_x, 0, sizeof play.layer_x);
  return 1;
}

// A blink record's second value is the row the sprite stands on; without one
// the sprite's bottom row is the stage's.
int ScenarioVM::VerticalOffset(const char* name, int32_t picture_height) const {
  if (const DefineTable* defines = Defines()) {
    if (const FaceRecord* blink = defines->FindMepachi(name))
      return Wrap(int64_t{kStageHeight} - blink->value2);
  }
  return picture_height > kStageHeight ? 0 : kStageHeight - picture_height;
}

int ScenarioVM::SetLayer(int l, int32_t x, const char* name, int keep) {
  if (l < 0 || l >= kLayerCount || !name || !*name || !PictureReady()) return 0;
  if (!picture_.LoadLayer(vm_host(), l, name)) {
    NoteRefused("layer picture", name);
    return 0;
  }
  const Surface* p = picture_.LayerPicture(l);
  LayerRecord& layer = picture_.layer(l);
  if (!keep) {
    const int32_t half = p->Width() / 2;
    layer.x = Wrap(int64_t{x} - half / 2);
    layer.y = Wrap(int64_t{kSceneTop} + VerticalOffset(name, p->Height()));
  }
  script_text::CopyToField(layer.name, name);
  return 1;
}

int ScenarioVM::SetLayerPreset(int l, const char* name) {
  if (l < 0 || l >= kLayerCount || !name) return 0;
  VmHost& host = vm_host();
  host.StopMouthAnimations();
  if (!PictureReady()) return 0;
  if (!picture_.LoadLayer(host, l, name)) {
    NoteRefused("layer picture", name);
    return 0;
  }
  const Surface* p = picture_.LayerPicture(l);
  const int32_t half = p->Width() / 2;
  LayerRecord& layer = picture_.layer(l);
  if (half > kWorkWidth)
    layer.x = 0;
  else if (l == kCentredLayer)
    layer.x = (kWorkWidth - half) / 2;
  else
    layer.x = kPresetCentre[l] - half / 2;
  layer.y = Wrap(int64_t{kSceneTop} + VerticalOffset(name, p->Height()));
  script_text::CopyToField(layer.name, name);
  return 1;
}

// The picture is composed anew, so a colour fill is no longer all it shows.
// Without a background picture the scene is black, as a load draws it, not
// whatever an earlier picture left there.
void ScenarioVM::DrawBackground() {
  VmHost& host = vm_host();
  if (DefineTable* defines = Defines())
    defines->StartGroupAnime(picture_.background_name(), picture_.background());
  Play().fill_shown = 0;
  DrawSurface* work = picture_.work();
  if (!work) return;
  host.DrawStatusBar(0, work);
  host.DrawBottomPanel(0, work, 0);
  host.DrawMenuButtons(work, -1, 0, 0);
  DrawSurface* background = picture_.background();
  if (background->Width() > 0)
    work->Blt(0, kSceneTop, background, nullptr);
  else
    work->Fill(kBlack, &kSceneRows);
}

// The left half of a layer picture is the sprite, the right half its mask. A
// sprite pushed past the left edge loses the columns that left the screen.
void ScenarioVM::DrawLayer(int l, int32_t x) {
  Surface* p = LayerPicture(l);
  DrawSurface* work = picture_.work();
  if (!p || !work) return;
  const int32_t half = p->Width() / 2;
  const LayerRecord& layer = picture_.layer(l);
  if (x >= 0) {
    const SurfaceRect sprite{0, 0, half, p->Height()};
    work->BltMasked(x, layer.y, p, &sprite, p, half, 0);
  } else if (const int64_t cut = -int64_t{x}; cut < half) {
    const SurfaceRect sprite{static_cast<int32_t>(cut), 0, half, p->Height()};
    work->BltMasked(0, layer.y, p, &sprite, p, static_cast<int32_t>(half + cut), 0);
  }
  vm_host().StartBlinkTimer(l, layer.name, p, x);
}

void ScenarioVM::ApplyBlendMode(DrawSurface* surface, int mode, uint8_t red, uint8_t green,
                                uint8_t blue) {
  if (!surface) return;
  if (mode == 0) {
    vm_host().DrawBottomPanel(0, surface, 0);
    return;
  }
  if (mode < 0 || mode >= kBlendModeCount) return;
  kBlendModes[mode](*surface, ColourOf(red, green, blue));
}

void ScenarioVM::ClearBackground() {
  VmHost& host = vm_host();
  PlayState& play = Play();
  std::memset(play.background, 0, sizeof play.background);
  play.colour_background = 0;
  picture_.DestroyBackground(host);
  host.StopFullAnimations();
  ResetDrawOrder();
}

// ---- Draw order and colour modes.

void ScenarioVM::ResetDrawOrder() {
  PlayState& play = Play();
  play.layer_order_count = 0;
  play.colour_mode_count = 0;
  std::fill(std::begin(play.layer_order), std::end(play.layer_order), -1);
  std::fill(std::begin(play.colour_mode_types), std::end(play.colour_mode_types), -1);
}

// Only the placed entries count: a layer is placed once. The colour-mode
// index grows with every layer placed, so a ColorMode fills the entry before
// the next layer.
void ScenarioVM::PlaceInDrawOrder(int l) {
  PlayState& play = Play();
  if (DrawOrderEntry(play, l) >= 0) return;
  const int count = play.layer_order_count;
  if (count < 0 || count >= kLayerCount) return;
  play.layer_order[count] = l;
  play.layer_order_count = count + 1;
  if (play.colour_mode_count < INT32_MAX) ++play.colour_mode_count;
}

// The layers after the removed one move down with the colour modes drawn
// before them; the modes before the removed layer stay where they act. The
// removed layer's own entry keeps its mode unless the one after brings one.
void ScenarioVM::RemoveFromDrawOrder(int l) {
  PlayState& play = Play();
  int32_t* order = play.layer_order;
  const int i = DrawOrderEntry(play, l);
  if (i < 0) return;
  std::copy(order + i + 1, order + kLayerCount, order + i);
  order[kLayerCount - 1] = -1;
  auto move = [&play](int to, int from) {
    play.colour_mode_types[to] = play.colour_mode_types[from];
    play.colour_mode_red[to] = play.colour_mode_red[from];
    play.colour_mode_green[to] = play.colour_mode_green[from];
    play.colour_mode_blue[to] = play.colour_mode_blue[from];
  };
  if (i + 1 < kColourModeCount && play.colour_mode_types[i + 1] != -1) move(i, i + 1);
  for (int k = i + 1; k + 1 < kColourModeCount; ++k) move(k, k + 1);
  if (play.layer_order_count > 0) --play.layer_order_count;
}

void ScenarioVM::ComposeScene() {
  DrawBackground();
  const PlayState& play = Play();
  for (int k = 0; k < kLayerCount; ++k) {
    ApplyBlendMode(picture_.work(), play.colour_mode_types[k], play.colour_mode_red[k],
                   play.colour_mode_green[k], play.colour_mode_blue[k]);
    if (k >= play.layer_order_count) continue;
    const int l = play.layer_order[k];
    if (l >= 0 && l < kLayerCount) DrawLayer(l, picture_.layer(l).x);
  }
}

// Only the layers placed in the draw order: those CgFullClear took out stay
// loaded but are drawn by nothing else, neither Effect nor a load.
void ScenarioVM::DrawLayersPlain() {
  DrawBackground();
  const PlayState& play = Play();
  for (int l = 0; l < kLayerCount; ++l)
    if (DrawOrderEntry(play, l) >= 0) DrawLayer(l, picture_.layer(l).x);
}

void ScenarioVM::PlayWork(int effect, const EffectParams* params, const SurfaceRect* rect) {
  DrawSurface* work = picture_.work();
  if (!work) return;
  VmHost& host = vm_host();
  host.PlayEffect(work, effect, params, rect, rect);
  host.RefreshWeather();
}

// ---- The colour fill.

void ScenarioVM::ColorFill(uint8_t red, uint8_t green, uint8_t blue, int fade_ms, int effect) {
  VmHost& host = vm_host();
  DrawSurface* work = picture_.work();
  if (!work) return;
  const uint32_t colour = ColourOf(red, green, blue);
  work->Fill(colour, nullptr);
  // A colour has no face animations: the old picture's name would start them
  // on the fill, where a load starts none.
  picture_.FillBackground(host, colour);
  picture_.SetBackgroundName("");
  const EffectParams none{};
  if (Skipping()) {
    PlayWork(kFillEffect, &none);
  } else if (fade_ms <= 0) {
    PlayWork(effect, &none);
  } else {
    // The fade's sleeps keep the music fed, as a transition's waits do.
    DrawSurface* screen = host.Screen();
    const uint32_t step_ms = static_cast<uint32_t>(fade_ms / kFadeSteps);
    for (int level = 0; level < kFadeSteps; ++level) {
      if (screen) screen->BltDissolve(0, 0, work, nullptr, level);
      host.Present(nullptr);
      host.UpdateBgmStream();
      platform::Sleep(step_ms);
    }
    if (screen) screen->Blt(0, 0, work, nullptr);
    host.Present(nullptr);
    PlayWork(kFillEffect, &none);
  }
  host.DrawBottomPanel(0, work, 0);
}

// The record layout keeps a fill's colour in layer 0's name field, which a
// layer 0 in the draw order needs for its own name; the colour is kept apart
// too, so neither that layer nor a later CgMid 0 or CgMidClear 0 loses it.
void ScenarioVM::RecordFill(uint8_t red, uint8_t green, uint8_t blue) {
  PlayState& play = Play();
  play.colour_background = 1;
  play.fill_colour[0] = red;
  play.fill_colour[1] = green;
  play.fill_colour[2] = blue;
  play.fill_kept = 1;
  play.fill_shown = 1;
  if (DrawOrderEntry(play, 0) >= 0) return;
  play.layer_marks[0] = kFillLayerMark;
  std::memset(play.layer_names[0], 0, sizeof play.layer_names[0]);
  play.layer_names[0][0] = static_cast<char>(red);
  play.layer_names[0][1] = static_cast<char>(green);
  play.layer_names[0][2] = static_cast<char>(blue);
}

// ---- Rebuild after a load.

// The saved picture from the play state: a clean work surface, the background
// (a missing file leaves it black so the layers and the HUD still show), the
// layers by their index in the draw order, the CG surfaces and the HUD. A fill
// that nothing composed over before the save is shown alone, as it was, even
// when a new background or CgFullClear came after it; the layers are loaded
// for the next Effect all the same.
void ScenarioVM::RebuildPicture() {
  VmHost& host = vm_host();
  const PlayState& play = Play();
  ClearLayerRecords();
  picture_.DestroyLayers(host);
  host.StopBlinkAnimations();
  host.StopMouthAnimations();
  DrawSurface* work = picture_.work();
  if (work) work->Fill(kBlack, nullptr);

  RestoreBackground();
  const bool fill_shown = play.fill_shown && play.fill_kept;
  if (fill_shown) {
    host.StopFullAnimations();
    if (work) work->Fill(SavedFillColour(play), nullptr);
  } else {
    DrawBackground();
  }
  RestoreLayers(!fill_shown);
  RestoreCgSurfaces();

  const uint32_t text_mode = System().text_mode;
  if (text_mode < kTextModeCount) host.SetTextWindowMode(static_cast<int>(text_mode));
  if (!work) return;
  host.DrawStatusBar(1, work);
  host.DrawBottomPanel(2, work, 0);
  host.DrawMenuButtons(work, -1, 0, 0);
  picture_.scene_copy()->Blt(0, 0, work, &kSceneRows);
}

void ScenarioVM::RestoreBackground() {
  VmHost& host = vm_host();
  const PlayState& play = Play();
  char name[kPathNameSize];
  script_text::CopyToField(name, play.background, sizeof play.background);
  if (play.colour_background) {
    picture_.FillBackground(host, SavedFillColour(play));
  } else if (name[0] != 0) {
    if (!picture_.LoadBackground(host, name)) {
      NoteRefused("saved background", name);
      picture_.FillBackground(host, kBlack);
    }
  } else {
    picture_.DestroyBackground(host);
  }
  picture_.SetBackgroundName(play.colour_background ? "" : name);
}

// The layers of the draw order with the colour modes before each, as Effect
// composes them; without draw only their pictures and places come back.
void ScenarioVM::RestoreLayers(bool draw) {
  const PlayState& play = Play();
  DrawSurface* work = picture_.work();
  for (int k = 0; k < kLayerCount; ++k) {
    if (draw)
      ApplyBlendMode(work, play.colour_mode_types[k], play.colour_mode_red[k],
                     play.colour_mode_green[k], play.colour_mode_blue[k]);
    if (k >= play.layer_order_count) continue;
    const int l = play.layer_order[k];
    if (l < 0 || l >= kLayerCount) continue;
    LayerRecord& layer = picture_.layer(l);
    layer.x = play.layer_x[l];
    layer.y = play.layer_y[l];
    char layer_name[kLayerNameSize];
    script_text::CopyToField(layer_name, play.layer_names[l], kLayerNameSize);
    SetLayer(l, layer.x, layer_name, 1);
    if (draw) DrawLayer(l, layer.x);
  }
}

void ScenarioVM::RestoreCgSurfaces() {
  VmHost& host = vm_host();
  const PlayState& play = Play();
  for (int i = 0; i < kCgSurfaceCount; ++i) {
    char cg[kPathNameSize];
    script_text::CopyToField(cg, play.picture_slot_names[i], sizeof play.picture_slot_names[i]);
    if (cg[0] == 0 || !PictureReady() || !picture_.LoadCg(host, i, cg)) picture_.DestroyCg(host, i);
  }
}

void ScenarioVM::RebuildScreenFromSave() { RebuildPicture(); }

void ScenarioVM::RebuildScreen() {
  RebuildPicture();
  PlayWork(kCutEffect, &effect_params_, &kWholeScreen);
}
