// effect_fixture.h: the transition player on a headless 1024x768 window with
// a renderer of either depth, the fake clock and a recording host; an old
// picture on the screen and a new one to bring in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "graphics/draw_surface.h"
#include "graphics/effect_host.h"
#include "graphics/effect_player.h"
#include "graphics/renderer16.h"
#include "graphics/renderer32.h"
#include "graphics_fixture.h"
#include "platform/clock.h"
#include "platform/present.h"
#include "platform/random.h"

constexpr int kW = 1024;
constexpr int kH = 768;
constexpr SurfaceRect kWholeScreen{0, 0, kW, kH};

// Records what the player asks of the rest of the game, in order. Presents
// cost present_cost_ms of fake time, so effects paced by the clock end.
class RecordingEffectHost final : public EffectHost {
 public:
  Renderer* EffectRenderer() override { return renderer; }
  DrawSurface* Screen() override { return renderer ? renderer->GetPrimarySurface() : nullptr; }
  void Present(const SurfaceRect& rect) override {
    presents.push_back(rect);
    present_times.push_back(platform::TimeGetTime());
    renderer->Present(&rect);
    if (keep_frames) frames.push_back(WindowPicture());
    if (keep_screens) screens.push_back(ScreenPicture());
    if (clock) clock->Advance(present_costs.empty() ? present_cost_ms : present_costs.front());
    if (!present_costs.empty()) present_costs.erase(present_costs.begin());
  }
  void UpdateBgmStream() override {
    music_times.push_back(platform::TimeGetTime());
    if (on_music) on_music();
  }
  int EffectMode() override { return mode; }
  int CurrentScene() override { return scene; }
  int GetSceneMode() override { return scene_mode; }
  int GetGameHover() override { return hover; }
  void DrawGameMenuButtons(DrawSurface* target, int hovered) override {
    calls.push_back("menu " + std::to_string(hovered));
    if (target) target->Fill(0xFF0000, &kMenuStrip);  // COLORREF blue
  }
  int LoadImage(Surface* into, const char* name) override {
    calls.push_back(std::string("load ") + name);
    return load_image ? load_image(into, name) : 0;
  }
  void OutOfMemory() override { calls.push_back("out of memory"); }

  std::vector<uint32_t> WindowPicture() const {
    int w = 0, h = 0;
    const uint32_t* image = platform::WindowImage(window, &w, &h);
    return image ? std::vector<uint32_t>(image, image + static_cast<size_t>(w) * h)
                 : std::vector<uint32_t>{};
  }
  // The screen surface widened to 0x00RRGGBB, as the window would show it.
  std::vector<uint32_t> ScreenPicture() const;

  void Clear() {
    presents.clear();
    present_times.clear();
    music_times.clear();
    calls.clear();
    frames.clear();
    screens.clear();
  }

  static constexpr SurfaceRect kMenuStrip{0, 700, 1024, 768};

  Renderer* renderer = nullptr;
  platform::WindowHandle window = 0;
  platform::FakeClock* clock = nullptr;
  uint32_t present_cost_ms = 0;
  std::vector<uint32_t> present_costs;  // taken one per present before present_cost_ms
  int mode = EFFECT_MODE_FULL;
  int scene = 0;
  int scene_mode = 0;
  int hover = -1;
  bool keep_frames = false;   // the window's picture after every present
  bool keep_screens = false;  // the screen surface at every present
  std::function<void()> on_music;
  std::function<int(Surface*, const char*)> load_image;

  std::vector<SurfaceRect> presents;
  std::vector<uint32_t> present_times;
  std::vector<uint32_t> music_times;
  std::vector<std::string> calls;
  std::vector<std::vector<uint32_t>> frames;
  std::vector<std::vector<uint32_t>> screens;
};

// A pixel of either format as the window shows it.
inline uint32_t Shown(const Surface& s, const void* bits, int x, int y) {
  if (s.PixelFormat() == PIXEL_FORMAT_RGB555)
    return platform::Rgb555ToXrgb(
        static_cast<const uint16_t*>(bits)[static_cast<size_t>(y) * s.Pitch() + x]);
  return static_cast<const uint32_t*>(bits)[static_cast<size_t>(y) * s.Pitch() + x];
}

// Every pixel of a surface as the window shows it.
inline std::vector<uint32_t> PictureOf(DrawSurface& s) {
  std::vector<uint32_t> out(static_cast<size_t>(s.Width()) * s.Height());
  const void* bits = s.Lock();
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      out[static_cast<size_t>(y) * s.Width() + x] = Shown(s, bits, x, y);
  return out;
}

inline std::vector<uint32_t> RecordingEffectHost::ScreenPicture() const {
  return PictureOf(*renderer->GetPrimarySurface());
}

inline uint32_t Crc(const std::vector<uint32_t>& picture) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(picture.data()),
                                     static_cast<uInt>(picture.size() * sizeof(uint32_t))));
}

// A picture with rows [top, kH) from inside and the rows above from outside.
inline std::vector<uint32_t> Composed(const std::vector<uint32_t>& outside,
                                      const std::vector<uint32_t>& inside, int top = 40) {
  std::vector<uint32_t> out = outside;
  std::copy(inside.begin() + static_cast<ptrdiff_t>(top) * kW, inside.end(),
            out.begin() + static_cast<ptrdiff_t>(top) * kW);
  return out;
}

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SeedRandom(12345); }

  void TearDown() override {
    renderer_.reset();
    if (window_) platform::DestroyWindow(window_);
  }

  // A window and a renderer of the given depth, the player initialised, the
  // old picture on the screen and in the window, a new picture ready.
  void Start(int bits) {
    window_ = MakeHeadlessWindow(kW, kH, 32);
    platform::ShowWindow(window_);
    if (bits == 16)
      renderer_ = std::make_unique<Renderer16>();
    else
      renderer_ = std::make_unique<Renderer32>();
    const RendererDesc desc = DescFor(window_, kW, kH, bits == 16 ? 16 : 24);
    ASSERT_EQ(renderer_->Init(&desc), 0);
    host_.renderer = renderer_.get();
    host_.window = window_;
    host_.clock = &clock_.get();
    player_.SetHost(&host_);
    ASSERT_EQ(player_.Init(), 1);
    source_ = renderer_->CreateDrawSurface(SURFACE_KIND_HEAP);
    ASSERT_EQ(source_->Create(kW, kH), 0);
    FillNoise(*source_, 2);
    FillNoise(*screen(), 1);
    old_screen_ = PictureOf(*screen());
    new_picture_ = PictureOf(*source_);
    ResetScreen();
  }

  DrawSurface* screen() { return renderer_->GetPrimarySurface(); }
  bool rgb555() const { return renderer_->GetPixelFormat() == PIXEL_FORMAT_RGB555; }

  // Deterministic noise; smooth enough in places (a gradient band) for the
  // blends to differ visibly from both pictures.
  void FillNoise(DrawSurface& s, uint32_t seed) {
    void* bits = s.Lock();
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) {
        const uint32_t v = NoiseAt(seed, static_cast<uint32_t>(y * s.Width() + x));
        const size_t at = static_cast<size_t>(y) * s.Pitch() + x;
        if (s.PixelFormat() == PIXEL_FORMAT_RGB555)
          static_cast<uint16_t*>(bits)[at] = static_cast<uint16_t>(v & 0x7FFF);
        else
          static_cast<uint32_t*>(bits)[at] = v & 0x00FFFFFF;
      }
  }

  // The screen and the window back to the old picture, the records cleared.
  void ResetScreen() {
    FillNoise(*screen(), 1);
    renderer_->PresentAll();
    host_.Clear();
  }

  // A surface of the screen's format holding the old picture.
  DrawSurface* NewOldPicture() {
    DrawSurface* copy = renderer_->CreateDrawSurface(SURFACE_KIND_HEAP);
    copy->Create(kW, kH);
    FillNoise(*copy, 1);
    return copy;
  }

  // The old picture with f applied to a copy of it, as the window shows it.
  template <class F>
  std::vector<uint32_t> OldWith(F f) {
    DrawSurface* copy = NewOldPicture();
    f(*copy);
    std::vector<uint32_t> out = PictureOf(*copy);
    renderer_->DestroySurface(copy);
    return out;
  }

  int Play(int effect, const EffectParams* params = nullptr) {
    return player_.Play(source_, effect, params, nullptr, nullptr);
  }

  // Waits are WaitFrame calls, each servicing the music twice.
  int Waits() const { return static_cast<int>(host_.music_times.size() / 2); }

  platform::ScopedFakeClock clock_{1000};
  platform::WindowHandle window_ = 0;
  std::unique_ptr<Renderer> renderer_;
  RecordingEffectHost host_;
  EffectPlayer player_;
  DrawSurface* source_ = nullptr;
  std::vector<uint32_t> old_screen_;
  std::vector<uint32_t> new_picture_;
};
