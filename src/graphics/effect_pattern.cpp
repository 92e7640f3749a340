// effect_pattern.cpp: the pattern wipe (50): a picture's blue channel says
// when each pixel of the new picture comes in.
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

// Screen positions packed as y << 16 | x, sorted by level (a counting sort
// done once, so each frame touches only the pixels of its active levels).
struct LevelLists {
  std::unique_ptr<uint32_t[]> positions;
  int start[kFadeLevels + 1] = {};
};

bool BuildLevelLists(EffectRun& run, const SurfaceRect& area, const uint32_t* pattern, int pattern_pitch,
                     LevelLists* lists) {
  int count[kFadeLevels] = {};
  for (int y = area.y0; y < area.y1; ++y)
    for (int x = area.x0; x < area.x1; ++x) {
      const uint32_t level = pattern[static_cast<intptr_t>(y) * pattern_pitch + x] & 0xFFu;
      if (level < kFadeLevels) ++count[level];
    }
  for (int l = 0; l < kFadeLevels; ++l) lists->start[l + 1] = lists->start[l] + count[l];
  lists->positions.reset(new (std::nothrow) uint32_t[lists->start[kFadeLevels] + 1]);
  if (!lists->positions) {
    run.host().OutOfMemory();
    return false;
  }
  int next[kFadeLevels];
  std::memcpy(next, lists->start, sizeof next);
  for (int y = area.y0; y < area.y1; ++y)
    for (int x = area.x0; x < area.x1; ++x) {
      const uint32_t level = pattern[static_cast<intptr_t>(y) * pattern_pitch + x] & 0xFFu;
      if (level < kFadeLevels) lists->positions[next[level]++] = (static_cast<uint32_t>(y) << 16) | x;
    }
  return true;
}

// False when the lists could not be allocated: the effect ends there.
bool FadeByLevels(EffectRun& run, const EffectCase& c, DrawSurface& pattern) {
  EffectTempSurface old(run.renderer(), run.screen(), true);
  const EffectArea a = ClippedArea(run);
  // Only where the pattern has pixels: a small pattern leaves the rest to the final copy.
  const SurfaceRect area = Intersect(a.screen, SurfaceRect{0, 0, pattern.Width(), pattern.Height()});
  void* const screen_bits = run.screen().Lock();
  void* const source_bits = run.source().Lock();
  const auto* pattern_bits = static_cast<const uint32_t*>(pattern.Lock());
  void* const old_bits = old ? old->Lock() : nullptr;
  bool ok = true;
  if (screen_bits && source_bits && pattern_bits && old_bits) {
    LevelLists lists;
    ok = BuildLevelLists(run, area, pattern_bits, pattern.Pitch(), &lists);
    if (ok) {
      run.PlayFrames(c.interval, c.count, [&](int f) {
        for (int level = f - kFadeFrames + 1 < 0 ? 0 : f - kFadeFrames + 1; level <= f && level < kFadeLevels;
             ++level) {
          const uint32_t w = kFadeStep * static_cast<uint32_t>(f - level) > 255 ? 255 : kFadeStep * (f - level);
          for (int i = lists.start[level]; i < lists.start[level + 1]; ++i) {
            const int x = static_cast<int>(lists.positions[i] & 0xFFFFu);
            const int y = static_cast<int>(lists.positions[i] >> 16);
            uint32_t& out = RowOf<uint32_t>(screen_bits, run.screen(), y)[x];
            const uint32_t n = RowOf<uint32_t>(source_bits, run.source(), y + a.to_source_y)[x + a.to_source_x];
            out = Xrgb32Mix::Blend(n, RowOf<uint32_t>(old_bits, *old.get(), y)[x], w, 255 - w);
          }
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
      run.screen().BltMaskValue(run.dx(), run.dy(), &run.source(), &run.rect(), pattern, run.dx(), run.dy(), level);
      return run.present_rect();
    });
  } else if (!FadeByLevels(run, c, *pattern)) {
    return run.ReleaseWork();
  }
  // Pixels of levels the steps never reach, and the last fade step's
  // rounding, end as the new picture too.
  run.Finish();
}
