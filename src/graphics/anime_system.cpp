// anime_system.cpp: the wait cursor and the face-animation slots.
#include "graphics/anime_system.h"

#include <cstring>

#include "graphics/draw_surface.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/random.h"

namespace {

// Runs the pulsing wait cursor and three tables of face slots on top of one AnimeHost, which
// supplies records, timers, switches and the screen. A start method looks up a face record, and
// FillSlot copies its numbers into the slot. Full-face slots then advance and draw when
// UpdateFullAnime is polled, mouth slots are drawn once by StopKutiAll, and blink slots only arm
// timers. For the cursor the order is SetHost, LoadCursor, SetCursorPos, ShowCursor, then
// DrawCursor or EraseCursor, which both restore the pixels ShowCursor saved. Sheets are borrowed,
// so ReleaseSheet has to run before one is destroyed.
constexpr int32_t kCursorSize = 24;
constexpr int32_t kCursorSaveHeight = 25;  // one row more than the cursor
constexpr uint32_t kCursorStepMs = 200;
// One blend level per cursor frame, so a single picture can pulse. Six levels at 200 ms each make
// a cycle of 1200 ms; kCursorFrames follows the length of this list.
constexpr int32_t kCursorLevels[] = {255, 222, 108, 50, 84, 129};
constexpr int kCursorFrames = static_cast<int>(sizeof kCursorLevels / sizeof kCursorLevels[0]);
constexpr const char* kCursorPicture = "anime_cursor";

// Blink slot i arms timer 2i + 2 and kills 2i + 3 with it.
constexpr uint32_t kFirstBlinkTimer = 2;
// Slot 0 gets 2 and 3, slot 19 gets 40 and 41. The frame timer's id 0 lies outside that range, and
// a new timer id should too.
constexpr uint32_t BlinkTimer(int slot) {
  return kFirstBlinkTimer + 2u * static_cast<uint32_t>(slot);
}
// The one blink record whose timer asks for a single millisecond.
constexpr const char* kFastBlinkName = "s014";
constexpr uint32_t kFastBlinkMs = 1;

constexpr int32_t kPictureHeight = 768;

// Where a slot's mask and destination come from, per kind of slot. A value
// number of 0 reads as 0.
struct SlotColumn {
  int mask_x_value;
  bool mask_x_plus_half_sheet;
  int mask_y_value;
  bool dest_y_from_bottom;  // 768 - value 2 + value 6, else value 6
  bool timed;               // values 10, 7, 8, 9: frame count, interval, pause, random pause
};
// These values index kSlotColumns, so the rows there must keep this order.
enum SlotKind { kFaceColumn, kGroupMouthColumn, kFullFaceColumn };
constexpr SlotColumn kSlotColumns[] = {
    {5, true, 6, true, false},    // blink and mouth slots
    {0, false, 0, false, false},  // group mouth slots
    {11, false, 12, true, true},  // full-face slots
};

// Sums of record numbers are made in 64 bits and saturated here, because a signed 32-bit overflow
// would be undefined behaviour.
int32_t Clamp32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Delays and random pauses from the define text; a negative one counts as 0.
int32_t NonNegative(int32_t v) { return v < 0 ? 0 : v; }

// rand() % range, or 0 when there is no range.
uint32_t RandomBelow(int32_t range) {
  // The test comes before the modulo, so a range of 0 cannot divide by zero.
  return range > 0 ? static_cast<uint32_t>(platform::Random() % range) : 0u;
}

// Taking the unsigned difference and reading it as signed survives the wrap of the millisecond
// clock: now = 5 and at = 0xFFFFFFF0 differ by 21, so the time is due. The two must lie less than
// 2^31 ms apart, about 24 days.
bool Due(uint32_t now, uint32_t at) { return static_cast<int32_t>(now - at) >= 0; }

void FillSlot(FaceSlot* slot, const FaceValues& v, Surface* sheet, int32_t layer_x, SlotKind kind) {
  const SlotColumn& col = kSlotColumns[kind];
  slot->sheet = sheet;
  slot->a = v.Value(1);
  slot->b = v.Value(2);
  slot->c = v.Value(3);
  slot->d = v.Value(4);
  const int64_t half_sheet = (col.mask_x_plus_half_sheet && sheet) ? sheet->Width() / 2 : 0;
  // For a blink or mouth slot, value 5 = 30 on a sheet 400 wide gives 30 + 200 = 230. A group
  // mouth slot reads value 0 for both mask coordinates, gets 0 and 0, and so is drawn as a plain
  // copy.
  slot->mask_x = Clamp32(int64_t{v.Value(col.mask_x_value)} + half_sheet);
  slot->mask_y = v.Value(col.mask_y_value);
  slot->dest_x = Clamp32(int64_t{layer_x} + v.Value(5));
  // With value 2 = 600 and value 6 = 10 a full-face slot lands at 768 - 600 + 10 = 178.
  slot->dest_y = col.dest_y_from_bottom ? Clamp32(int64_t{kPictureHeight} - v.Value(2) + v.Value(6))
                                        : v.Value(6);
  // StartBlinkTimer writes the name after this call; setting it earlier would lose it here.
  slot->name[0] = 0;
  if (col.timed) {
    slot->frame_count = v.Value(10);
    slot->frame_interval = NonNegative(v.Value(7));
    slot->pause = NonNegative(v.Value(8));
    slot->random_pause = NonNegative(v.Value(9));
  }
  slot->frame = 0;
}

}  // namespace

// ---- Start-up and exit.

int AnimeSystem::LoadCursor() {
  if (!host_) return 1;
  // Fetched before the renderer is tested, so blink timing is available even when no cursor can be
  // loaded. The pointer leads into the host's own table, which must outlive its use here.
  blink_timing_ = host_->MepachiTime();
  Renderer* renderer = host_->PictureRenderer();
  if (!renderer) return 1;
  // Each surface is made only when it is missing, so a repeated call retries just what failed
  // before. A half-made surface is destroyed and set back to null, which the drawing methods test
  // for; the return value is 1 either way.
  if (!cursor_image_) {
    cursor_image_ = renderer->CreateSurface(SURFACE_KIND_HEAP);
    if (cursor_image_ && host_->LoadPicture(cursor_image_, kCursorPicture) != 1) {
      renderer->DestroySurface(cursor_image_);
      cursor_image_ = nullptr;
    }
  }
  if (!cursor_save_) {
    cursor_save_ = renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
    if (cursor_save_ && cursor_save_->Create(kCursorSize, kCursorSaveHeight) != 0) {
      renderer->DestroySurface(cursor_save_);
      cursor_save_ = nullptr;
    }
  }
  return 1;
}

// Call this while the host still has its renderer, since that is what destroys the surfaces.
// Clearing the pointers makes a second call harmless and lets LoadCursor build them again. Face
// slots and their timers are not touched.
void AnimeSystem::Release() {
  Renderer* renderer = host_ ? host_->PictureRenderer() : nullptr;
  if (renderer) {
    if (cursor_image_) renderer->DestroySurface(cursor_image_);
    if (cursor_save_) renderer->DestroySurface(cursor_save_);
  }
  cursor_image_ = nullptr;
  cursor_save_ = nullptr;
  cursor_shown_ = 0;
}

void AnimeSystem::SetMepachiTime(int32_t base, int32_t random, int32_t third) {
  if (!blink_timing_) return;
  // Writes through to the host's table, so the new values count from the next StartBlinkTimer on;
  // timers already armed keep their delay.
  blink_timing_[0] = base;
  blink_timing_[1] = random;
  blink_timing_[2] = third;
}

// ---- The wait cursor.

DrawSurface* AnimeSystem::Target(DrawSurface* surface) const {
  if (surface) return surface;
  return host_ ? host_->Screen() : nullptr;
}

void AnimeSystem::SetCursorPos(int32_t x, int32_t y) {
  cursor_x_ = x;
  // The cursor sits one row below the y it is given: 100 is stored as 101.
  cursor_y_ = Clamp32(int64_t{y} + 1);
}

// Saves the background under the cursor's position, so the cursor must not be on that surface at
// the time, or it would be saved as background. A null surface means the screen.
void AnimeSystem::ShowCursor(DrawSurface* surface) {
  next_cursor_step_ = platform::TimeGetTime() + kCursorStepMs;
  cursor_frame_ = 0;
  cursor_shown_ = 1;
  DrawSurface* from = Target(surface);
  if (from && cursor_save_) {
    const SurfaceRect r{cursor_x_, cursor_y_, Clamp32(int64_t{cursor_x_} + kCursorSize),
                        Clamp32(int64_t{cursor_y_} + kCursorSaveHeight)};
    cursor_save_->Blt(0, 0, from, &r);
  }
  cursor_state_ = 0;
}

void AnimeSystem::DrawCursor() {
  if (!host_ || !host_->PageReady() || !cursor_shown_ || !cursor_image_) return;
  DrawSurface* screen = host_->Screen();
  if (!screen) return;
  const SurfaceRect cell{0, 0, kCursorSize, kCursorSize};
  // The clean background goes back first; without it each blend would fall on top of the previous
  // one and the levels would add up.
  if (cursor_save_) screen->Blt(cursor_x_, cursor_y_, cursor_save_, &cell);
  const uint32_t now = platform::TimeGetTime();
  // With a step due at 1000, a call at 1050 sets the next to 1200 and keeps the rhythm. A call at
  // 1500 is 500 ms late, more than one step, so the next is set to 1700.
  if (Due(now, next_cursor_step_)) {
    cursor_frame_ = (cursor_frame_ + 1) % kCursorFrames;
    // After a long stall the cursor takes one step, not one per missed step.
    next_cursor_step_ = (now - next_cursor_step_ > kCursorStepMs)
                            ? now + kCursorStepMs
                            : next_cursor_step_ + kCursorStepMs;
  }
  screen->BltAlphaLevel(cursor_x_, cursor_y_, cursor_image_, &cell, kCursorLevels[cursor_frame_]);
}

// Restores the saved pixels, where HideCursor only clears the flag and leaves the picture. The
// position must be the one ShowCursor saved at, or the background lands in the wrong place.
void AnimeSystem::EraseCursor(DrawSurface* surface) {
  DrawSurface* target = Target(surface);
  if (target && cursor_save_) {
    const SurfaceRect cell{0, 0, kCursorSize, kCursorSize};
    target->Blt(cursor_x_, cursor_y_, cursor_save_, &cell);
  }
  cursor_shown_ = 0;
}

// ---- Blink slots: their timers only wake the main loop.

void AnimeSystem::StartBlinkTimer(int slot, const char* name, Surface* sheet, int32_t layer_x) {
  if (slot < 0 || slot >= kBlinkSlotCount || !name || !*name || !host_) return;
  FaceValues v;
  // An unknown name stops the slot, while a null or empty name returned earlier and left it
  // running.
  if (!host_->FindMepachi(name, &v)) {
    StopMepachi(slot);
    return;
  }
  FaceSlot& s = blink_[slot];
  FillSlot(&s, v, sheet, layer_x, kFaceColumn);
  std::strncpy(s.name, v.name ? v.name : "", kFaceSlotNameBytes - 1);
  // strncpy writes no terminator when the name fills all 259 bytes it may copy.
  s.name[kFaceSlotNameBytes - 1] = 0;
  uint32_t delay = 0;
  if (platform::CompareNoCase(s.name, kFastBlinkName) == 0) {
    delay = kFastBlinkMs;
  } else if (blink_timing_) {
    // Timing values of 3000 and 2000 give 3000 ms plus a random part below 2000. Without a timing
    // table the delay stays 0.
    delay = static_cast<uint32_t>(NonNegative(blink_timing_[0])) + RandomBelow(blink_timing_[1]);
  }
  host_->SetWindowTimer(BlinkTimer(slot), delay);
  blink_active_[slot] = 1;
}

// Does not check slot, so callers must pass one inside the table. The flag is cleared before the
// host test, so the slot counts as stopped even without a host.
void AnimeSystem::KillBlinkTimers(int slot) {
  blink_active_[slot] = 0;
  if (!host_) return;
  host_->KillWindowTimer(BlinkTimer(slot));
  host_->KillWindowTimer(BlinkTimer(slot) + 1);
}

void AnimeSystem::StopMepachi(int slot) {
  if (slot == -1) {
    for (int i = 0; i < kBlinkSlotCount; ++i) KillBlinkTimers(i);
    return;
  }
  if (slot >= 0 && slot < kBlinkSlotCount) KillBlinkTimers(slot);
}

bool AnimeSystem::BlinkActive(int slot) const {
  return slot >= 0 && slot < kBlinkSlotCount && blink_active_[slot] == 1;
}

// ---- Mouth slots: only their rest frame is ever drawn.

int AnimeSystem::StartMouth(int slot, const char* name, Surface* sheet, int32_t layer_x,
                            const char* group) {
  if (slot < 0 || slot >= kMouthSlotCount || !name || !*name || !host_) return 0;
  FaceValues v;
  // A non-null group selects both the group lookup here and the group column for FillSlot below.
  const bool found = group ? host_->FindKutiInGroup(name, group, &v) : host_->FindKuti(name, &v);
  if (!found) {
    mouth_active_[slot] = 0;
    return 0;
  }
  FillSlot(&mouth_[slot], v, sheet, layer_x, group ? kGroupMouthColumn : kFaceColumn);
  mouth_next_[slot] = platform::TimeGetTime() + static_cast<uint32_t>(mouth_interval_);
  mouth_active_[slot] = 1;
  return 1;
}

int AnimeSystem::StartKuti(int slot, const char* name, Surface* sheet, int32_t layer_x) {
  return StartMouth(slot, name, sheet, layer_x, nullptr);
}

int AnimeSystem::StartGroupKuti(int slot, const char* name, Surface* sheet, int32_t layer_x,
                                const char* group) {
  // A null group is replaced because StartMouth takes null to mean the lookup without a group.
  return StartMouth(slot, name, sheet, layer_x, group ? group : "");
}

void AnimeSystem::StopKutiAll() {
  if (!host_ || !host_->MouthAnimationOn()) return;
  // The rest frame is drawn while the flags still tell which mouths were active; they are cleared
  // only afterwards. With the mouth switch off neither happens.
  for (int i = 0; i < kMouthSlotCount; ++i)
    if (mouth_active_[i]) DrawSlot(mouth_[i], 0, false);
  for (int32_t& active : mouth_active_) active = 0;
}

bool AnimeSystem::MouthActive(int slot) const {
  return slot >= 0 && slot < kMouthSlotCount && mouth_active_[slot] == 1;
}

// ---- Full-face slots.

void AnimeSystem::StartFullAnime(int slot, const char* name, Surface* sheet, int32_t layer_x) {
  if (slot < 0 || slot >= kFullFaceSlotCount || !name || !*name || !host_) return;
  FaceValues v;
  // A record without frames cannot cycle; it leaves the slot as it was.
  if (!host_->FindFullAnime(slot, name, &v) || v.Value(10) <= 0) return;
  FaceSlot& s = full_[slot];
  FillSlot(&s, v, sheet, layer_x, kFullFaceColumn);
  const uint32_t now = platform::TimeGetTime();
  full_next_[slot] = now + static_cast<uint32_t>(s.frame_interval);
  // The first cycle waits only for a random part; the fixed pause applies between cycles.
  s.cycle_start = now + RandomBelow(s.random_pause);
  full_active_[slot] = 1;
}

void AnimeSystem::StopFullAnimeAll() {
  for (int32_t& active : full_active_) active = 0;
}

void AnimeSystem::UpdateFullAnime() {
  if (!host_ || host_->PlayFullAnimationOn() != 1 || host_->FullAnimationOn() != 1) return;
  const uint32_t now = platform::TimeGetTime();
  for (int i = 0; i < kFullFaceSlotCount; ++i) {
    FaceSlot& s = full_[i];
    if (!full_active_[i] || !Due(now, s.cycle_start)) continue;
    if (Due(now, full_next_[i])) {
      ++s.frame;
      // With 4 frames, stepping on from frame 3 gives 4, which ends the cycle. The next one starts
      // after pause plus a random part, and its first step falls one interval later.
      if (s.frame >= s.frame_count) {
        s.cycle_start = now + static_cast<uint32_t>(s.pause) + RandomBelow(s.random_pause);
        full_next_[i] = s.cycle_start + static_cast<uint32_t>(s.frame_interval);
      } else {
        full_next_[i] = now + static_cast<uint32_t>(s.frame_interval);
      }
      // Turns 4 of 4 back into 0. Frame 0 is still drawn in this pass, and then the slot is
      // skipped until cycle_start.
      s.frame %= s.frame_count;
    }
    DrawSlot(s, s.frame, true);
  }
}

bool AnimeSystem::FullAnimeActive(int slot) const {
  return slot >= 0 && slot < kFullFaceSlotCount && full_active_[slot] == 1;
}

const FaceSlot* AnimeSystem::FullSlot(int slot) const {
  return (slot >= 0 && slot < kFullFaceSlotCount) ? &full_[slot] : nullptr;
}

// ---- Drawing and pictures.

void AnimeSystem::DrawSlot(const FaceSlot& slot, int32_t frame, bool mask_follows_frame) const {
  DrawSurface* screen = host_ ? host_->Screen() : nullptr;
  if (!screen || !slot.sheet) return;
  // With b = 10 and d = 50, frame 2 starts at 10 + 2 * 50 = 110 and ends at 160.
  const int64_t top = int64_t{slot.b} + int64_t{frame} * slot.d;
  const SurfaceRect r{slot.a, Clamp32(top), Clamp32(int64_t{slot.a} + slot.c),
                      Clamp32(top + slot.d)};
  if (slot.mask_x == 0 && slot.mask_y == 0) {
    screen->Blt(slot.dest_x, slot.dest_y, slot.sheet, &r);
    return;
  }
  const int64_t mask_top =
      int64_t{slot.mask_y} + (mask_follows_frame ? int64_t{frame} * slot.d : 0);
  // The sheet is passed twice because it holds both the picture and its mask, at different places.
  screen->BltMaskedMulBlend(slot.dest_x, slot.dest_y, slot.sheet, &r, slot.sheet, slot.mask_x,
                            Clamp32(mask_top));
}

void AnimeSystem::ReleaseSheet(const Surface* sheet) {
  // Slots without a sheet hold null, so a null argument would match and stop them.
  if (!sheet) return;
  for (int i = 0; i < kBlinkSlotCount; ++i) {
    // The test is on the pointer and not on the active flag, since a stopped slot keeps its sheet.
    if (blink_[i].sheet != sheet) continue;
    if (blink_active_[i]) StopMepachi(i);
    blink_[i].sheet = nullptr;
  }
  for (int i = 0; i < kMouthSlotCount; ++i) {
    if (mouth_[i].sheet != sheet) continue;
    mouth_active_[i] = 0;
    mouth_[i].sheet = nullptr;
  }
  for (int i = 0; i < kFullFaceSlotCount; ++i) {
    if (full_[i].sheet != sheet) continue;
    full_active_[i] = 0;
    full_[i].sheet = nullptr;
  }
}
