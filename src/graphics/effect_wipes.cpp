// effect_wipes.cpp: the effects that bring the new picture in piece by piece
// at its own coordinates: blinds (40, 41), random tiles (42), interleaved
// strips (43), the column wipe (49) and the band fades (80 to 83).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "graphics/effect_families.h"
#include "graphics/effect_host.h"
#include "graphics/effect_run.h"
#include "platform/random.h"

namespace {

constexpr SurfaceRect Row(int y, int width) { return {0, y, width, y + 1}; }
constexpr SurfaceRect Column(int x, int height) { return {x, 0, x + 1, height}; }
constexpr SurfaceRect Columns(int x, int width, int height) { return {x, 0, x + width, height}; }

void CopyAt(EffectRun& run, const SurfaceRect& r) {
  run.screen().Blt(r.x0, r.y0, &run.source(), &r);
}

// The layouts of 42, 43, 80 and 82 stop short of the right or bottom edge;
// a last copy leaves the whole new picture, exactly, on the screen.
void EndWithSource(EffectRun& run) { run.Cut(); }

constexpr int kBlindPitch = 20;

constexpr int kTileSize = 40;
constexpr int kTileColumns = 20;
constexpr int kTileCount = 320;
constexpr int kTileSwaps = 1000;
constexpr int kTileStepsPerFrame = 10;

constexpr int kStripWidth = 8;
constexpr int kStripAdvance = 16;
constexpr int kStripSecondStart = 792;

constexpr int kColumnWipeWidth = 32;

// One band layout of the band fades. Each band moves one line per active
// frame, its level rising by one, and blends that line of the new picture.
struct BandFadeSpec {
  bool columns;  // vertical lines moving left; otherwise rows moving down
  int bands;
  int start_pitch;  // band i starts at start_offset + start_pitch * i
  int start_offset;
  int window_pitch;  // band i is active for frames window_pitch * i < t <= window_pitch * i +
                     // window_length
  int window_length;
  int weight;          // the blend weight is level * weight, 255 at most
  bool present_lines;  // each drawn line is presented, not the rectangle per frame
};

constexpr BandFadeSpec kBandFades[] = {
    {false, 40, 15, -1, 2, 30, 16, false},  // 80
    {true, 32, 33, 32, 2, 52, 13, false},   // 81
    {false, 40, 15, -1, 1, 30, 16, true},   // 82
    {true, 32, 33, 32, 1, 52, 13, true},    // 83
};

// The row variants' extra band: the top rows at full weight from the first frame.
constexpr int kTopBandStart = -1;
constexpr int kTopBandLevel = 15;
constexpr int kTopBandLastFrame = 15;

struct Band {
  int position;
  int level;
};

// Columns first, first + pitch, ... of the new picture at their own place:
// the pixels of one-pixel-wide blits, copied row by row, since blitting
// column by column walks both pictures down their columns.
template <class Pixel>
void CopyColumns(EffectRun& run, int first, int pitch) {
  DrawSurface& screen = run.screen();
  DrawSurface& source = run.source();
  auto* out = static_cast<Pixel*>(screen.Lock());
  const auto* in = static_cast<const Pixel*>(source.Lock());
  if (out && in) {
    const int width = std::min(screen.Width(), source.Width());
    const int height = std::min(screen.Height(), source.Height());
    for (int y = 0; y < height; ++y) {
      Pixel* to = out + static_cast<intptr_t>(y) * screen.Pitch();
      const Pixel* from = in + static_cast<intptr_t>(y) * source.Pitch();
      for (int x = first; x < width; x += pitch) to[x] = from[x];
    }
  }
  source.Unlock();
  screen.Unlock();
}

}  // namespace

void PlayBlinds(EffectRun& run, const EffectCase& c) {
  const bool columns = c.variant == 1;
  const int width = run.screen().Width(), height = run.screen().Height();
  run.PlayFrames(c.interval, c.count, [&](int k) {
    if (!columns) {
      for (int y = k; y < height; y += kBlindPitch) CopyAt(run, Row(y, width));
    } else if (run.rgb555()) {
      CopyColumns<uint16_t>(run, k, kBlindPitch);
    } else {
      CopyColumns<uint32_t>(run, k, kBlindPitch);
    }
    return run.present_rect();
  });
}

void PlayRandomTiles(EffectRun& run, const EffectCase& c) {
  std::unique_ptr<int[]> order(new (std::nothrow) int[kTileCount]);
  if (!order) return run.host().OutOfMemory();
  for (int i = 0; i < kTileCount; ++i) order[i] = i;
  for (int n = 0; n < kTileSwaps; ++n) {
    const int a = platform::Random() % kTileCount;
    const int b = platform::Random() % kTileCount;
    std::swap(order[a], order[b]);
  }
  int tile_of[kTileCount];
  for (int j = 0; j < kTileCount; ++j) tile_of[order[j]] = j;
  // Step t copies the tiles whose entries lie in t to t + 9, and every tenth
  // step is a frame. Copying a tile again changes nothing, so each frame
  // copies the tiles its steps reach first.
  run.PlayFrames(c.interval, c.count, [&](int f) {
    const int first = f == 0 ? 0 : kTileStepsPerFrame * f + kTileStepsPerFrame - 1;
    const int last = std::min(kTileStepsPerFrame * f + 2 * kTileStepsPerFrame - 2, kTileCount - 1);
    for (int e = first; e <= last; ++e) {
      const int x = kTileSize * (tile_of[e] % kTileColumns),
                y = kTileSize * (tile_of[e] / kTileColumns);
      CopyAt(run, SurfaceRect{x, y, x + kTileSize, y + kTileSize});
    }
    return run.present_rect();
  });
  EndWithSource(run);
}

void PlayStrips(EffectRun& run, const EffectCase& c) {
  const int height = run.screen().Height();
  run.PlayFrames(c.interval, c.count, [&](int k) {
    CopyAt(run, Columns(kStripAdvance * k, kStripWidth, height));
    CopyAt(run, Columns(kStripSecondStart - kStripAdvance * k, kStripWidth, height));
    return run.present_rect();
  });
  EndWithSource(run);
}

void PlayColumnWipe(EffectRun& run, const EffectCase& c) {
  const int width = run.screen().Width(), height = run.screen().Height();
  run.PlayFrames(c.interval, c.count, [&](int k) {
    const SurfaceRect column =
        Columns(width - kColumnWipeWidth * (k + 1), kColumnWipeWidth, height);
    CopyAt(run, column);
    return column;
  });
}

void PlayBandFade(EffectRun& run, const EffectCase& c) {
  const BandFadeSpec& spec = kBandFades[c.variant];
  const int width = run.screen().Width(), height = run.screen().Height();
  const int lines = spec.columns ? width : height;
  Band bands[41];
  const int count = spec.bands + (spec.columns ? 0 : 1);
  for (int i = 0; i < spec.bands; ++i) bands[i] = Band{spec.start_offset + spec.start_pitch * i, 1};
  if (!spec.columns) bands[spec.bands] = Band{kTopBandStart, kTopBandLevel};
  run.PlayFrames(c.interval, c.count, [&](int t) {
    for (int i = 0; i < count; ++i) {
      const bool active = i == spec.bands ? t <= kTopBandLastFrame
                                          : spec.window_pitch * i < t &&
                                                t <= spec.window_pitch * i + spec.window_length;
      if (!active) continue;
      Band& b = bands[i];
      b.position += spec.columns ? -1 : 1;
      ++b.level;
      if (b.position < 0 || b.position >= lines) continue;
      const SurfaceRect line = spec.columns ? Column(b.position, height) : Row(b.position, width);
      run.screen().BltAlphaLevel(line.x0, line.y0, &run.source(), &line,
                                 std::min(b.level * spec.weight, 255));
      if (spec.present_lines) run.Present(line);
    }
    return spec.present_lines ? kPresentNothing : run.present_rect();
  });
  EndWithSource(run);
}
