// text_system_bench.cpp: a 400-character message page laid out, rendered into
// the glyph surface and typed out glyph by glyph with the installed Japanese
// font, on the anti-aliased 32-bit path and the keyed 16-bit path, against a
// full-frame copy of the same format.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/draw_surface.h"
#include "graphics/renderer16.h"
#include "graphics/renderer32.h"
#include "japanese_page.h"
#include "platform/headless.h"
#include "text/text_host.h"
#include "text/text_system.h"

namespace {

// Answers as an idle game would: no flags, no scene, nothing recorded.
class QuietHost final : public TextHost {
 public:
  Renderer* renderer = nullptr;
  int full_colour = 0;
  Renderer* GetRenderer() override { return renderer; }
  int LoadImage(Surface*, const char*) override { return 0; }
  std::string ProgramFolder() override { return "/nonexistent/"; }
  int FullColour() override { return full_colour; }
  void SetFullColour(int on) override { full_colour = on; }
  const char* StringFlag(int) override { return nullptr; }
  bool LocalFlag(int, int32_t*) override { return false; }
  bool GlobalFlag(int, int32_t*) override { return false; }
  bool LookupAlias(const char*, std::string*) override { return false; }
  void WriteAliasLog() override {}
  const char* SystemMessage(int) override { return ""; }
  void SetSaveComment(const char*) override {}
  void DrawBottomPanel(DrawSurface*, int) override {}
  void SetSceneMode(int) override {}
  void SetWaitOverride(int) override {}
  DrawSurface* Screen() override { return renderer->GetPrimarySurface(); }
  void SetCursorPos(int, int) override {}
  void RestartCursor() override {}
  void ShowCursor() override {}
  void PlayVoice(const char*) override {}
  void DisableHitAreas() override {}
  void SetHitArea(int, int, int, int, int) override {}
  void SetHitMask(int) override {}
  bool CursorClientPos(int*, int*) override { return false; }
  void ShowMessageBox(const char*, const char*, uint32_t) override {}
  void OutOfMemory() override {}
};

struct PageRig {
  explicit PageRig(int bits) {
    platform::headless::Install();
    platform::headless::SetDesktop({1920, 1080, bits, 60});
    if (bits == 16)
      renderer = std::make_unique<Renderer16>();
    else
      renderer = std::make_unique<Renderer32>();
    RendererDesc desc{kRendererDescSize, 0, 0, 1024, 768, bits, 0};
    renderer->Init(&desc);
    host.renderer = renderer.get();
    host.full_colour = bits == 32 ? 1 : 0;
    text.SetHost(&host);
    text.Init();
    text.PushMessage(nullptr, "Mika", JapanesePage().c_str(), nullptr);
    text.RenderHistoryLine(0);  // warms the glyph caches
  }
  ~PageRig() {
    text.ReleaseSurfaces();
    platform::headless::SetDesktop({1920, 1080, 32, 60});
  }
  int TypeOut() {
    text.BeginPage(nullptr, 0);
    int steps = 1;
    while (text.DrawQueuedGlyphs(nullptr, 0) != 0) ++steps;
    return steps;
  }
  std::unique_ptr<Renderer> renderer;
  QuietHost host;
  TextSystem text;
};

// Layout and rendering: what the interpreter's message line costs its frame.
void BM_MessagePageLayout(benchmark::State& state) {
  PageRig rig(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(rig.text.RenderHistoryLine(0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_MessagePageLayout)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

// Every glyph step of the page (one per frame when typing).
void BM_MessagePageTypeOut(benchmark::State& state) {
  PageRig rig(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(rig.TypeOut());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_MessagePageTypeOut)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

// The whole page at once: layout, rendering and every step.
void BM_MessagePageWhole(benchmark::State& state) {
  PageRig rig(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    rig.text.RenderHistoryLine(0);
    benchmark::DoNotOptimize(rig.TypeOut());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_MessagePageWhole)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

// Baseline: one full-frame copy of the screen in the same format.
void BM_MessagePageFrameCopy(benchmark::State& state) {
  PageRig rig(static_cast<int>(state.range(0)));
  DrawSurface* screen = rig.renderer->GetPrimarySurface();
  const size_t bytes =
      static_cast<size_t>(screen->Pitch()) * screen->Height() * (state.range(0) / 8);
  std::vector<uint8_t> copy(bytes);
  for (auto _ : state) {
    std::memcpy(copy.data(), screen->Lock(), bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MessagePageFrameCopy)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
