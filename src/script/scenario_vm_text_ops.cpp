// scenario_vm_text_ops.cpp: the message font and display-depth instructions,
// and the free text the interpreter's own layout draws onto the screen.
#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/draw_surface.h"
#include "script/opcodes.h"
#include "script/scenario_vm.h"

namespace {

constexpr int kDefaultFontSize = 24;
constexpr int kFullColourDepth = 24;
constexpr uint32_t kKeyColour = 0xFF00FF;

}  // namespace

// FontChange, FontSetName and FontReset act while seeking too, so a page
// rebuilt after a load is drawn in the font the scenario chose on the way.
int ScenarioVM::OpFont(uint8_t op, int mode) {
  VmHost& host = vm_host();
  switch (op) {
    case kOpFontSize: {
      const int n = ReadU8();
      // 0 would make an unreadable font; it stands for the default size.
      if (mode == STEP_MODE_RUN) host.SetMessageFontSize(n == 0 ? kDefaultFontSize : n);
      break;
    }
    case kOpFontChange: host.SetMessageFontFace(Text(static_cast<int>(ReadU32()))); break;
    case kOpFontSetName: host.AddMessageFontFace(Text(static_cast<int>(ReadU32()))); break;
    default: host.SetMessageFontSize(kDefaultFontSize); break;
  }
  return op;
}

// Glyphs are smoothed only on a full-colour display.
int ScenarioVM::OpAntiAliasSet(uint8_t op, int mode) {
  const int v = ReadU8();
  if (mode != STEP_MODE_RUN) return op;
  VmHost& host = vm_host();
  host.SetFullColour(host.BitsPerPixel() == kFullColourDepth && v == 1 ? 1 : 0);
  return op;
}

int ScenarioVM::OpTextInit(uint8_t op, int mode) {
  const int32_t w = static_cast<int32_t>(ReadU32());
  const int32_t h = static_cast<int32_t>(ReadU32());
  if (mode != STEP_MODE_RUN) return op;
  text_layout_.Release();
  text_layout_.Attach(vm_host().PictureRenderer(), std::clamp(w, 1, kWorkWidth),
                      std::clamp(h, 1, kWorkHeight));
  return op;
}

int ScenarioVM::OpTextOutSet(uint8_t op, int mode) {
  int32_t rect[4];
  for (int32_t& v : rect) v = static_cast<int32_t>(ReadU32());
  if (mode == STEP_MODE_RUN) std::memcpy(text_rect_, rect, sizeof rect);
  return op;
}

// TextOut names its text by a string flag or a text, TextOutDefault by a text;
// either way the screen changes and nothing is presented yet.
int ScenarioVM::OpTextOut(uint8_t op, int mode) {
  int32_t rect[4];
  std::memcpy(rect, text_rect_, sizeof rect);
  std::string text;
  if (op == kOpTextOut) {
    for (int32_t& v : rect) v = static_cast<int32_t>(ReadU32());
    if (ReadU8() == OPERAND_TAG_STRING_FLAG) {
      const char* flag = StringFlag(ReadU16());
      text = flag ? std::string(flag, strnlen(flag, kStringFlagSize)) : "";
    } else {
      text = ResolveTextReference(Text(static_cast<int>(ReadU32())));
    }
  } else {
    text = ResolveTextReference(Text(static_cast<int>(ReadU32())));
  }
  if (mode == STEP_MODE_RUN) ShowFreeText(rect[0], rect[1], rect[2], rect[3], text.c_str());
  return op;
}

void ScenarioVM::ShowFreeText(int32_t x, int32_t y, int32_t w, int32_t h, const char* text) {
  DrawSurface* screen = vm_host().Screen();
  DrawSurface* surface = text_layout_.GetSurface();
  if (!screen || !surface || w <= 0 || h <= 0) return;
  text_layout_.ClearAndRender(text);
  const SurfaceRect rect{0, 0, w, h};
  screen->BltKey(x, y, surface, &rect, kKeyColour);
}

// TextDraw presents its rectangle, TextDrawDefault the text rectangle and
// TextDrawFlag a rectangle placed by two flags.
int ScenarioVM::OpTextDraw(uint8_t op, int mode) {
  if (op == kOpTextDrawDefault) {
    if (mode == STEP_MODE_RUN)
      PresentClipped(text_rect_[0], text_rect_[1], text_rect_[2], text_rect_[3]);
    return op;
  }
  if (op == kOpTextDraw) {
    int32_t v[4];
    for (int32_t& value : v) value = static_cast<int32_t>(ReadU32());
    if (mode == STEP_MODE_RUN) PresentClipped(v[0], v[1], v[2], v[3]);
    return op;
  }
  if (mode != STEP_MODE_RUN) {
    SkipShape("rrdd");
    return op;
  }
  const FlagRef a = ReadDestFlag(true);
  if (!a.slot) {
    SkipShape("rdd");
    return op;
  }
  const FlagRef b = ReadDestFlag(true);
  const int32_t w = static_cast<int32_t>(ReadU32());
  const int32_t h = static_cast<int32_t>(ReadU32());
  if (!b.slot) return op;
  NoteFlagChanged(a);
  NoteFlagChanged(b);
  PresentClipped(a.Value(), b.Value(), w, h);
  return op;
}

// Only the part of the rectangle on the screen is presented.
void ScenarioVM::PresentClipped(int64_t x, int64_t y, int64_t w, int64_t h) {
  const int64_t x0 = std::clamp<int64_t>(x, 0, kWorkWidth);
  const int64_t y0 = std::clamp<int64_t>(y, 0, kWorkHeight);
  const int64_t x1 = std::clamp<int64_t>(x + w, 0, kWorkWidth);
  const int64_t y1 = std::clamp<int64_t>(y + h, 0, kWorkHeight);
  if (x1 <= x0 || y1 <= y0) return;
  const SurfaceRect rect{static_cast<int32_t>(x0), static_cast<int32_t>(y0),
                         static_cast<int32_t>(x1), static_cast<int32_t>(y1)};
  vm_host().Present(&rect);
}
