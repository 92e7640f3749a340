// effect_player.h: EffectPlayer, the screen-transition player. It draws a new
// picture onto the screen surface through one of 88 numbered effects, step by
// step, presenting each step and pacing the steps with the millisecond clock.
#pragma once

#include <cstdint>

#include "graphics/surface_rect.h"

class DrawSurface;
class EffectHost;

constexpr int EFFECT_MODE_FULL = 0;
constexpr int EFFECT_MODE_REDUCED = 1;
constexpr int EFFECT_MODE_NONE = 2;

// Fixed by the callers outside the interpreter.
constexpr int TRANSITION_SCREEN = 20;
constexpr int TRANSITION_LOGO = 21;

constexpr int kEffectCount = 88;
constexpr int kEffectNameSize = 260;
// Play without rectangles: the picture area below the 40-pixel status strip.
constexpr SurfaceRect kEffectDefaultRect{0, 40, 1024, 768};

// Callers zero the whole record before filling it. Only the pattern wipe (50),
// the shake (70) and the flashes (71, 72) read it.
struct EffectParams {
  int32_t p0;  // 70: vertical amplitude; 71, 72: duration (ms)
  int32_t p1;  // 70: horizontal amplitude; 72: start red
  int32_t p2;  // 70: frame interval (ms); 72: start green
  int32_t p3;  // 70: duration (ms); 72: start blue
  int32_t p4;  // 72: end red
  int32_t p5;  // 72: end green
  int32_t p6;  // 72: end blue
  int32_t p7;
  char name[kEffectNameSize];  // 50: the pattern picture
};

class EffectPlayer {
 public:
  EffectPlayer() = default;
  EffectPlayer(const EffectPlayer&) = delete;
  EffectPlayer& operator=(const EffectPlayer&) = delete;
  virtual ~EffectPlayer() = default;

  // Installed at start-up before Init; not owned.
  void SetHost(EffectHost* host) { host_ = host; }
  EffectHost* host() const { return host_; }

  // Makes the work surface: 1, or 0 without a host or a renderer.
  int Init();
  // Plays effect onto the screen: 1 once the picture is in place, 0 for a
  // null source. Both rectangles or neither (the area below the status strip).
  int Play(DrawSurface* source, int effect, const EffectParams* params,
           const SurfaceRect* source_rect, const SurfaceRect* dest_rect);
  // Plays the stored effect with the effect rectangle landing at (dest_x,
  // dest_y); present (null: the effect rectangle) is what the steps show.
  int Run(int dest_x, int dest_y, const EffectParams* params, const SurfaceRect* present);
  void BeginFrames();
  // Services the music, sleeps until the next frame is due, services it again.
  void WaitFrame();
  // Lets the window system's events into the queue while an effect runs.
  static void KeepWindowAnswering();

  int frame_interval() const { return frame_interval_; }
  void SetFrameInterval(int ms) { frame_interval_ = ms; }
  int busy() const { return busy_; }
  DrawSurface* work() const { return work_; }
  DrawSurface* source() const { return source_; }
  const SurfaceRect& source_rect() const { return source_rect_; }
  int effect() const { return effect_; }

 private:
  DrawSurface* source_ = nullptr;
  DrawSurface* work_ = nullptr;  // owned by the renderer
  SurfaceRect source_rect_{};
  int32_t effect_ = 0;
  uint32_t frame_start_ = 0;
  uint32_t next_frame_ = 0;
  int32_t frame_interval_ = 100;
  int32_t busy_ = 0;
  EffectHost* host_ = nullptr;
};
