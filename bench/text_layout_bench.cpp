// text_layout_bench.cpp: a 400-character Japanese page laid out and drawn by
// TextLayout with a warm glyph cache, against drawing the same characters
// straight through the glyphs piece.
#include <benchmark/benchmark.h>

#include <string>

#include "graphics/draw_surface.h"
#include "graphics/renderer32.h"
#include "platform/encoding.h"
#include "platform/glyphs.h"
#include "text/text_layout.h"

namespace {

std::string JapanesePage() {
  const std::string sentence = platform::ToCp932(reinterpret_cast<const char*>(
      u8"今日は朝から雨が降っていた。窓の外を眺めながら、私は昨日の出来事を思い出していた。"
      u8"あの時、彼女は何を言おうとしたのだろうか？「また明日」と笑って手を振った姿が浮かぶ。"));
  std::string page;
  size_t chars = 0;
  for (size_t i = 0; chars < 400; ++chars) {
    if (i >= sentence.size()) i = 0;
    const size_t n = platform::IsLeadByte(sentence[i]) ? 2 : 1;
    page.append(sentence, i, n);
    i += n;
  }
  return page;
}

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
  platform::PixelTarget target{surface->Lock(), surface->Pitch(), surface->Width(), surface->Height(), 32};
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
