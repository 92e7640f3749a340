// effect_pattern.cpp: the pattern wipe (50): a picture's blue channel says
// when each pixel of the new picture comes in.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/effect_families.h"
#include "graphics/effect_host.h"
#include "graphics/effect_pixels.h"
#include "graphics/effect_player.h"
#include "graphics/effect_temp_surface.h"
#include "platform/encoding.h"
#include "platform/files.h"

namespace {

// 32-bit: levels 0 to 31 of the blue byte, each fading in over 17 frames,
// one level starting per frame. RGB555: the 16 levels 0 to 15 of the blue
// field, one plain copy per frame.
constexpr int kFadeLevels = 32;
constexpr int kFadeFrames = 17;
constexpr int kFadeStep = 16;
constexpr int kCopyLevels = 16;
constexpr int kCopyInterval = 80;

// The pattern's name from the parameters, refused unless it ends inside its
// field and stays a plain name of the picture folder.
bool CopyPatternName(const EffectParams* params, char (&name)[kEffectNameSize]) {
  if (!params) return false;
  const size_t length = strnlen(params->name, kEffectNameSize);
  if (length == 0 || length == kEffectNameSize) return false;
  std::memcpy(name, params->name, length + 1);
  for (size_t i = 0; i < length; ++i) {
    if (platform::IsLeadByte(name[i]) && i + 1 < length) {
      ++i;
      continue;
    }
    if (name[i] == '/' || name[i] == '\\' || name[i] == ':') return false;
  }
  return std::strstr(name, "..") == nullptr && platform::IsSafeDataName(name);
}

// A row's stretch of pixels of one level. The runs are kept in raster
// order, made once: each frame then blends only the pixels of its active
// levels, in one sweep that walks every surface forwards.
struct PatternRun {
  uint32_t start;  // y << 16 | x on the screen
  uint16_t length;
  uint8_t level;
};

// Calls visit(y, x, length, level) for each run of the pattern's levels
// 0 to 31 inside the area.
template <class Visit>
void ForEachRun(const SurfaceRect& area, const uint32_t* pattern, intptr_t pitch, Visit visit) {
  for (int y = area.y0; y < area.y1; ++y) {
    const uint32_t* row = pattern + y * pitch;
    for (int x = area.x0; x < area.x1;) {
      const uint32_t level = row[x] & 0xFFu;
      int end = x + 1;
      while (end < area.x1 && (row[end] & 0xFFu) == level && end - x < 0xFFFF) ++end;
      if (level < kFadeLevels) visit(y, x, end - x, level);
      x = end;
    }
  }
}

// Null after the fatal path when the runs cannot be allocated.
std::unique_ptr<PatternRun[]> BuildRuns(EffectRun& run, const SurfaceRect& area,
                                        const uint32_t* pattern, intptr_t pitch, size_t* count) {
  *count = 0;
  ForEachRun(area, pattern, pitch, [&](int, int, int, uint32_t) { ++*count; });
  std::unique_ptr<PatternRun[]> runs(new (std::nothrow) PatternRun[*count > 0 ? *count : 1]);
  if (!runs) {
    run.host().OutOfMemory();
    return runs;
  }
  size_t n = 0;
  ForEachRun(area, pattern, pitch, [&](int y, int x, int length, uint32_t level) {
    runs[n++] = PatternRun{(static_cast<uint32_t>(y) << 16) | static_cast<uint32_t>(x),
                           static_cast<uint16_t>(length), static_cast<uint8_t>(level)};
  });
  return runs;
}

// False when the runs could not be allocated: the effect ends there.
bool FadeByLevels(EffectRun& run, const EffectCase& c, DrawSurface& pattern) {
  EffectTempSurface old(run.renderer(), run.screen(), true);
  const EffectArea a = ClippedArea(run);
  // Only where the pattern has pixels: a small pattern leaves the rest to the final copy.
  const SurfaceRect area =
      Intersect(a.screen, SurfaceRect{0, 0, pattern.Width(), pattern.Height()});
  uint32_t* const out = static_cast<uint32_t*>(run.screen().Lock());
  const uint32_t* const source = static_cast<const uint32_t*>(run.source().Lock());
  const uint32_t* const pattern_bits = static_cast<const uint32_t*>(pattern.Lock());
  const uint32_t* const was = old ? static_cast<const uint32_t*>(old->Lock()) : nullptr;
  bool ok = true;
  if (out && source && pattern_bits && was) {
    size_t count = 0;
    const std::unique_ptr<PatternRun[]> runs =
        BuildRuns(run, area, pattern_bits, pattern.Pitch(), &count);
    ok = runs != nullptr;
    if (ok) {
      const intptr_t out_pitch = run.screen().Pitch(), source_pitch = run.source().Pitch();
      const intptr_t old_pitch = old->Pitch();
      const uint32_t* const from = source + a.to_source_y * source_pitch + a.to_source_x;
      run.PlayFrames(c.interval, c.count, [&](int f) {
        for (size_t i = 0; i < count; ++i) {
          const PatternRun& r = runs[i];
          const int since = f - r.level;
          if (since < 0 || since >= kFadeFrames) continue;
          const uint32_t w = std::min<uint32_t>(kFadeStep * static_cast<uint32_t>(since), 255);
          const intptr_t x = r.start & 0xFFFFu, y = r.start >> 16;
          uint32_t* dst = out + y * out_pitch + x;
          const uint32_t* n = from + y * source_pitch + x;
          const uint32_t* o = was + y * old_pitch + x;
          for (int k = 0; k < r.length; ++k) dst[k] = Xrgb32Mix::Blend(n[k], o[k], w, 255 - w);
        }
        return run.present_rect();
      });
    }
  }
  if (old) old->Unlock();
  pattern.Unlock();
  run.source().Unlock();
  run.screen().Unlock();
  return ok;
}

}  // namespace

void PlayPatternWipe(EffectRun& run, const EffectCase& c) {
  char name[kEffectNameSize];
  DrawSurface* pattern = run.work();
  // A name that is refused or a picture that does not load: a plain copy.
  if (!pattern || !CopyPatternName(run.params(), name) || !run.host().LoadImage(pattern, name))
    return run.Finish();
  if (run.rgb555()) {
    run.PlayFrames(kCopyInterval, kCopyLevels, [&](int level) {
      run.screen().BltMaskValue(run.dx(), run.dy(), &run.source(), &run.rect(), pattern, run.dx(),
                                run.dy(), level);
      return run.present_rect();
    });
  } else if (!FadeByLevels(run, c, *pattern)) {
    return run.ReleaseWork();
  }
  // Pixels of levels the steps never reach, and the last fade step's
  // rounding, end as the new picture too.
  run.Finish();
}
