// anime_system.h: AnimeSystem, the animated wait cursor at the end of a
// message page and the face-animation slots: blinking eyes, moving mouths and
// the full-face animations of the background.
#pragma once

#include <cstdint>

#include "graphics/anime_host.h"

class DrawSurface;
class Surface;

inline constexpr int kBlinkSlotCount = 20;
inline constexpr int kMouthSlotCount = 20;
inline constexpr int kFullFaceSlotCount = 10;
inline constexpr int kFaceSlotNameBytes = 260;

// One slot of any kind; which fields a kind fills is the slot table in
// anime_system.cpp.
struct FaceSlot {
  Surface* sheet = nullptr;
  int32_t a = 0, b = 0, c = 0, d = 0;  // frame f is (a, b + f d) to (a + c, b + f d + d)
  int32_t mask_x = 0, mask_y = 0;      // both 0: a plain copy
  int32_t dest_x = 0, dest_y = 0;
  char name[kFaceSlotNameBytes] = {};  // blink slots only
  int32_t frame_count = 0, frame_interval = 0, pause = 0, random_pause = 0;
  uint32_t cycle_start = 0;  // full-face slots are not drawn before it
  int32_t frame = 0;
};

class AnimeSystem {
 public:
  AnimeSystem() = default;
  AnimeSystem(const AnimeSystem&) = delete;
  AnimeSystem& operator=(const AnimeSystem&) = delete;
  virtual ~AnimeSystem() = default;

  // Wired at start-up, before LoadCursor; without a host nothing is drawn,
  // loaded or timed.
  void SetHost(AnimeHost* host) { host_ = host; }

  int LoadCursor();
  void Release();
  void SetMepachiTime(int32_t base, int32_t random, int32_t third);

  // ---- The wait cursor.
  void SetCursorPos(int32_t x, int32_t y);
  // Null means the screen surface.
  void ShowCursor(DrawSurface* surface);
  void DrawCursor();
  void HideCursor() { cursor_shown_ = 0; }
  void EraseCursor(DrawSurface* surface);

  // ---- Face slots. Slot numbers outside the tables are ignored.
  void StartBlinkTimer(int slot, const char* name, Surface* sheet, int32_t layer_x);
  // -1 stops every blink slot.
  void StopMepachi(int slot);
  int StartKuti(int slot, const char* name, Surface* sheet, int32_t layer_x);
  int StartGroupKuti(int slot, const char* name, Surface* sheet, int32_t layer_x,
                     const char* group);
  void StopKutiAll();
  void StartFullAnime(int slot, const char* name, Surface* sheet, int32_t layer_x);
  void StopFullAnimeAll();
  void UpdateFullAnime();
  int FrameHook() { return 0; }
  // Stops every slot that draws from sheet; whoever destroys a picture calls
  // this first, so no slot is left pointing at freed pixels.
  void ReleaseSheet(const Surface* sheet);

  // ---- State for the message window and the tests.
  int cursor_shown() const { return cursor_shown_; }
  int cursor_frame() const { return cursor_frame_; }
  int cursor_state() const { return cursor_state_; }
  void SetCursorState(int state) { cursor_state_ = state; }
  bool BlinkActive(int slot) const;
  bool MouthActive(int slot) const;
  bool FullAnimeActive(int slot) const;
  // Null outside the tables.
  const FaceSlot* FullSlot(int slot) const;

 private:
  DrawSurface* Target(DrawSurface* surface) const;
  // Draws frame f of a slot onto the screen; masks from (mask x, mask y +
  // f d) when mask_follows_frame, else from (mask x, mask y).
  void DrawSlot(const FaceSlot& slot, int32_t frame, bool mask_follows_frame) const;
  int StartMouth(int slot, const char* name, Surface* sheet, int32_t layer_x, const char* group);
  void KillBlinkTimers(int slot);

  AnimeHost* host_ = nullptr;

  FaceSlot blink_[kBlinkSlotCount];
  int32_t blink_active_[kBlinkSlotCount] = {};
  int32_t* blink_timing_ = nullptr;

  Surface* cursor_image_ = nullptr;
  DrawSurface* cursor_save_ = nullptr;
  int32_t cursor_x_ = 0, cursor_y_ = 0;
  uint32_t next_cursor_step_ = 0;
  int32_t cursor_frame_ = 0;
  int32_t cursor_shown_ = 0;
  int32_t cursor_state_ = 0;

  FaceSlot mouth_[kMouthSlotCount];
  int32_t mouth_active_[kMouthSlotCount] = {};
  int32_t mouth_interval_ = 70;
  uint32_t mouth_next_[kMouthSlotCount] = {};

  FaceSlot full_[kFullFaceSlotCount];
  int32_t full_active_[kFullFaceSlotCount] = {};
  uint32_t full_next_[kFullFaceSlotCount] = {};
};
