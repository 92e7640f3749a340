// text_test_support.h: a recording text output and a headless 32-bit renderer
// for the text tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/draw_surface.h"
#include "graphics/renderer32.h"
#include "text/text_rasterizer.h"

struct TextOutCall {
  std::string text;
  int x = 0;
  int y = 0;
  uint32_t colour = 0;
  LogFont font{};
};

// Records every text output in order and draws nothing.
class RecordingRasterizer : public TextRasterizer {
 public:
  RecordingRasterizer() : scope_(this) {}
  void TextOut(DeviceContext*, const LogFont& font, uint32_t colorref, int x, int y,
               const char* text, size_t n) override {
    calls.push_back({std::string(text, n), x, y, colorref, font});
  }
  std::vector<TextOutCall> calls;

 private:
  ScopedTextRasterizer scope_;
};

// A renderer with no window: surfaces of every kind, nothing presented.
class HeadlessRenderer {
 public:
  HeadlessRenderer() {
    RendererDesc desc{kRendererDescSize, 0, 0, 1024, 768, 32, 0};
    init_result = renderer.Init(&desc);
  }
  DrawSurface* Make(SurfaceKind kind, int w, int h) {
    DrawSurface* s = renderer.CreateDrawSurface(kind);
    if (s && s->Create(w, h) != 0) return nullptr;
    return s;
  }
  Renderer32 renderer;
  int init_result = -1;
};
