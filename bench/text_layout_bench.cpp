// text_layout_bench.cpp: a 400-character Japanese page laid out and drawn by
// TextLayout with a warm glyph cache, against drawing the same characters
// straight through the glyphs piece.
#include <benchmark/benchmark.h>

#include <string>

#include "graphics/draw_surface.h"
#include "graphics/renderer32.h"
#include "japanese_page.h"
#include "platform/glyphs.h"
#include "text/text_layout.h"

namespace {

struct PageRig {
  Renderer32 renderer;
  TextLayout layout;
  std::string page = JapanesePage();
  PageRig() {
    RendererDesc desc{kRendererDescSize, 0, 0, 1024, 768, 32, 0};
    renderer.Init(&desc);
    layout.Attach(&renderer, 880, 420);
    TextStyle s;
    layout.GetDefaultStyle(&s);
    s.font.log_font.height = 24;
    s.font.log_font.width = 12;
    s.font.shadow = 1;
    s.right_margin = 860;
    s.line_height = 24;
    layout.SetStyle(&s);
    layout.ClearAndRender(page.c_str());  // warms the glyph cache
  }
};

void BM_TextLayoutPage(benchmark::State& state) {
  PageRig rig;
  for (auto _ : state) {
    rig.layout.ClearAndRender(rig.page.c_str());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_TextLayoutPage)->Unit(benchmark::kMicrosecond);

// Layout without the clear: the share of the surface fill in the page above.
void BM_TextLayoutPageNoClear(benchmark::State& state) {
  PageRig rig;
  for (auto _ : state) {
    rig.layout.RenderFromTop(rig.page.c_str());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_TextLayoutPageNoClear)->Unit(benchmark::kMicrosecond);

// Baseline: the same characters drawn once each through the glyphs piece.
void BM_GlyphsDrawPage(benchmark::State& state) {
  PageRig rig;
  DrawSurface* surface = rig.layout.GetSurface();
  platform::FontRequest request;
  request.face = platform::DefaultFaceName();
  request.height = 24;
  request.width = 12;
  auto font = platform::GlyphFont::Get(request);
  platform::PixelTarget target{surface->Lock(), surface->Pitch(), surface->Width(),
                               surface->Height(), 32};
  surface->Unlock();
  const size_t line_bytes = 70;  // 35 double-byte characters per line
  for (auto _ : state) {
    for (size_t i = 0, y = 0; i < rig.page.size(); i += line_bytes, y += 28)
      font->DrawText(target, 0, static_cast<int>(y), rig.page.data() + i,
                     std::min(line_bytes, rig.page.size() - i), 0xFFFFFF);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_GlyphsDrawPage)->Unit(benchmark::kMicrosecond);

}  // namespace
