// particle_effect.cpp: the weather's life cycle, the particle types (snow and
// petals) and putting the clean picture back.
#include "graphics/particle_effect.h"

#include "graphics/draw_surface.h"
#include "graphics/renderer.h"
#include "graphics/weather_streaks.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

// Animates weather over the screen while background_ keeps a clean copy of the picture beneath.
// Start takes that copy, Update moves and spawns particles or draws streaks when a step is due,
// DrawSprites paints the particles, and Draw puts the clean picture back. Draw has to run before
// the next Update, which moves the positions that the erasing relies on and copies the message
// area from the screen. The row for type_ in kWeatherRows selects what runs.
constexpr int32_t kPictureWidth = 1024;
constexpr int32_t kPictureHeight = 768;
constexpr int32_t kRefreshOnly = -1;

// The main window's frame timer: it wakes the loop faster while weather runs.
constexpr uint32_t kFrameTimer = 0;
constexpr uint32_t kRunningPeriodMs = 10;
constexpr uint32_t kIdlePeriodMs = 25;

constexpr const char* kSnowSheet = "ef_snow";
constexpr const char* kLargePetalSheet = "p_rosel";
constexpr const char* kSmallPetalSheet = "p_roses";

// Particles live in the 800 x 600 area at the top left of the picture.
constexpr float kAreaRight = 800;
constexpr float kAreaBottom = 600;
constexpr float kLeftEdge = -15;  // types that end flakes drifting out to the left
// One small sprite above the top edge, so flakes and small petals slide in; a large petal shows
// its lowest 8 rows at once.
constexpr float kSpawnY = -16;
constexpr int kSpawnColumns = 800;
constexpr float kSteerDx = 0.1f;

constexpr int32_t kFlakeSize = 16;
constexpr int32_t kSmallPetalSize = 16;
constexpr int32_t kLargePetalSize = 24;
constexpr float kFastFlakeDy = 15;  // type 5 draws faster flakes with the other look

// Speeds are in pixels per step, drawn in tenths: dx is (draw % dx_range + dx_offset) * 0.1 and dy
// is (draw % dy_range) * 0.1 + dy_base. With non-negative draws, light snow gets dx from -0.5 to
// 0.4 and dy from 1.0 to 2.9. The spawn chance applies to each empty slot at each step, so 1 means
// 1 in 256 and 32 means 1 in 8.
struct SnowRow {
  int count;
  bool dies_left;  // x < -15 ends the flake
  bool steers;     // x below steer_below turns it right again
  float steer_below;
  int spawn_below;  // (rand() & 255) below this makes a flake
  int dx_range, dx_offset;
  int dy_range;
  double dy_base;
  int32_t look;  // -1: by speed when drawn
};
constexpr SnowRow kLightSnow{64, false, true, 0, 1, 10, -5, 20, 1.0, 1};
constexpr SnowRow kSnowDrift{64, true, true, 1, 1, 10, -5, 20, 0.7, 0};
constexpr SnowRow kHeavySnow{256, true, false, 0, 32, 30, 0, 70, 10.0, -1};

// A frame period divided by its frames per column gives the number of sheet columns, 14 in both
// rows: 112 / 8, 28 / 2 and 14 / 1. Change the two together, or the column runs past the strip or
// never reaches its end.
struct PetalRow {
  int count;
  float steer_below;
  int spawn_below;
  int dx_range, dx_offset;
  int dy_range;
  double dy_base;
  bool small_own_speed;                // small petals draw a speed of their own, else fall 1 faster
  int32_t small_frames, large_frames;  // frame counter periods
  int32_t small_per_column, large_per_column;
};
constexpr PetalRow kPetals{64, 1, 1, 50, -25, 20, 5.0, true, 112, 28, 8, 2};
constexpr PetalRow kPetalStorm{256, 0, 16, 30, -15, 30, 8.0, false, 14, 14, 1, 1};

// A row sets exactly one of streaks, snow and petals. erase_squares fits sprite types only, since
// EraseSquares knows nothing of where streaks were drawn.
struct WeatherRow {
  int32_t type;
  uint32_t period_ms;
  StreakDrawer streaks;
  const SnowRow* snow;
  const PetalRow* petals;
  bool erase_squares;  // Draw puts back only the squares the sprites covered
  bool masked_petals;  // small petals get the clean picture back through the mask
};
constexpr WeatherRow kWeatherRows[] = {
    {1, 10, DrawRain, nullptr, nullptr, false, false},
    {2, 10, DrawDrizzle, nullptr, nullptr, false, false},
    {3, 20, nullptr, &kLightSnow, nullptr, true, false},
    {4, 20, nullptr, &kSnowDrift, nullptr, true, false},
    {5, 20, nullptr, &kHeavySnow, nullptr, false, false},
    {6, 16, nullptr, nullptr, &kPetals, true, false},
    {7, 16, nullptr, nullptr, &kPetalStorm, false, false},
    {8, 10, DrawSlantRainRight, nullptr, nullptr, false, false},
    {9, 10, DrawSlantRainLeft, nullptr, nullptr, false, false},
    {10, 10, DrawWindDrizzle, nullptr, nullptr, false, false},
    {11, 10, DrawRisingDrizzle, nullptr, nullptr, false, false},
    {20, 10, DrawSparkles, nullptr, nullptr, false, false},
    {21, 16, nullptr, nullptr, &kPetals, false, true},
};

// Types without a row (12 to 19 and any other) move and draw nothing.
const WeatherRow* RowFor(int32_t type) {
  for (const WeatherRow& row : kWeatherRows)
    if (row.type == type) return &row;
  return nullptr;
}

int Rand() { return platform::Random(); }
float Tenths(int range, int offset) { return static_cast<float>((Rand() % range + offset) * 0.1); }
float Speed(int range, double base) { return static_cast<float>((Rand() % range) * 0.1 + base); }
bool Spawns(int below) { return (Rand() & 255) < below; }
// The signed difference survives the clock's wrap: at = 0xFFFFFFF0 and now = 5 give 21, so the
// step is due, where a plain now >= at would say no. It holds while the two times are less than
// 2^31 ms apart.
bool Due(uint32_t now, uint32_t at) { return static_cast<int32_t>(now - at) >= 0; }

// Cuts toward zero, so -0.9 becomes 0. Drawing and erasing both go through here, which keeps their
// squares on the same pixels.
int32_t Pixel(float v) { return static_cast<int32_t>(v); }

}  // namespace

// ---- Life cycle.

int ParticleEffect::Create() {
  Renderer* renderer = host_ ? host_->PictureRenderer() : nullptr;
  // An existing background_ means the surfaces are already there; creating them again would lose
  // the old pointers.
  if (!renderer || background_) return 1;
  background_ = renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
  // Without its pixels the background is dropped again, and Update and Draw then return early on
  // the null pointer.
  if (background_ && background_->Create(kPictureWidth, kPictureHeight) != 0) {
    renderer->DestroySurface(background_);
    background_ = nullptr;
  }
  // A sheet that does not load stays without pixels: its sprites draw nothing.
  Surface** sheets[] = {&snow_sheet_, &large_petal_sheet_, &small_petal_sheet_};
  const char* names[] = {kSnowSheet, kLargePetalSheet, kSmallPetalSheet};
  for (int i = 0; i < 3; ++i) {
    *sheets[i] = renderer->CreateSurface(SURFACE_KIND_HEAP);
    if (*sheets[i]) host_->LoadPicture(*sheets[i], names[i]);
  }
  mask_picture_ = renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
  mask_loaded_ = 0;
  return 1;
}

// Clearing background_ lets Create pass its guard again, and type 0 keeps Update and Draw idle
// until the next Start.
void ParticleEffect::Release() {
  Renderer* renderer = host_ ? host_->PictureRenderer() : nullptr;
  Surface* surfaces[] = {background_, snow_sheet_, large_petal_sheet_, small_petal_sheet_,
                         mask_picture_};
  for (Surface* s : surfaces)
    if (renderer && s) renderer->DestroySurface(s);
  background_ = nullptr;
  snow_sheet_ = large_petal_sheet_ = small_petal_sheet_ = nullptr;
  mask_picture_ = nullptr;
  type_ = 0;
}

// Copies the whole screen into the clean picture. Sprites still on the screen would become part of
// it and come back with each erase.
void ParticleEffect::Refresh() {
  DrawSurface* screen = host_ ? host_->Screen() : nullptr;
  if (screen && background_) background_->Blt(0, 0, screen, nullptr);
}

void ParticleEffect::Start(int32_t type) {
  Refresh();
  // The clean copy has been retaken by now; the running type and its particles stay as they are.
  if (type == kRefreshOnly) return;
  type_ = type;
  stop_requested_ = 0;
  ClearParticles();
  // Due at once; a zero time could read as far in the future once the clock wraps.
  next_update_ = platform::TimeGetTime();
  if (!host_) return;
  host_->KillWindowTimer(kFrameTimer);
  host_->SetWindowTimer(kFrameTimer, kRunningPeriodMs);
}

// Puts the clean picture on the screen and presents it, so no sprite stays visible, then returns
// the timer to its idle period. A second call ends at the type test and leaves the screen alone.
void ParticleEffect::Stop() {
  if (type_ == 0) return;
  type_ = 0;
  DrawSurface* screen = host_ ? host_->Screen() : nullptr;
  if (screen && background_) screen->Blt(0, 0, background_, nullptr);
  if (Renderer* renderer = host_ ? host_->PictureRenderer() : nullptr) renderer->Present(nullptr);
  next_update_ = 0;
  ClearParticles();
  stop_requested_ = 0;
  if (host_) host_->SetWindowTimer(kFrameTimer, kIdlePeriodMs);
  mask_loaded_ = 0;
}

int ParticleEffect::LoadImage(const char* name) {
  if (!host_ || !mask_picture_ || !name) return 0;
  const int result = host_->LoadPicture(mask_picture_, name);
  mask_loaded_ = 1;
  return result;
}

void ParticleEffect::ClearParticles() {
  for (SnowFlake& f : flakes_) f = SnowFlake{};
  for (Petal& p : petals_) p = Petal{};
}

// ---- Frames.

void ParticleEffect::Update() {
  DrawSurface* screen = host_ ? host_->Screen() : nullptr;
  if (type_ == 0 || !screen || !background_) return;
  // The clean picture carries the message text as it is now.
  const SurfaceRect area = host_->MessageArea();
  background_->Blt(area.x0, area.y0, screen, &area);

  const uint32_t now = platform::TimeGetTime();
  const WeatherRow* row = RowFor(type_);
  // Tested only after the message area is copied, so text that changes between two steps is kept
  // when Draw restores the picture.
  if (!row || !Due(now, next_update_)) return;
  if (row->streaks) row->streaks(StreakCanvas{screen, background_, mask_picture_});
  if (row->snow) UpdateSnow();
  if (row->petals) UpdatePetals();
  // Counted from now, not from the missed due time, so a late frame causes no burst of steps: due
  // at 100, run at 150 with period 20, the next is due at 170.
  next_update_ = now + row->period_ms;
}

// Needs a type whose row has snow, which Update has checked. A slot either moves its flake or may
// spawn one; a slot freed in this step can spawn from the next step on. The row's count must fit
// within flakes_.
void ParticleEffect::UpdateSnow() {
  const SnowRow& t = *RowFor(type_)->snow;
  for (int i = 0; i < t.count; ++i) {
    SnowFlake& f = flakes_[i];
    if (f.active) {
      f.x += f.dx;
      f.y += f.dy;
      if (f.y >= kAreaBottom || f.x >= kAreaRight || (t.dies_left && f.x < kLeftEdge))
        f.active = 0;
      else if (t.steers && f.x < t.steer_below)
        f.dx = kSteerDx;
      continue;
    }
    // A requested stop only ends the spawning. The flakes in the air fall on until DrawSprites
    // finds none left and calls Stop.
    if (stop_requested_ || !Spawns(t.spawn_below)) continue;
    f.y = kSpawnY;
    f.x = static_cast<float>(Rand() % kSpawnColumns);
    f.dx = Tenths(t.dx_range, t.dx_offset);
    f.dy = Speed(t.dy_range, t.dy_base);
    // A row look of -1 is stored as 0 and not used for drawing: DrawFlakes then picks the look
    // from dy.
    f.look = t.look < 0 ? 0 : t.look;
    f.active = 1;
  }
}

void ParticleEffect::UpdatePetals() {
  const PetalRow& t = *RowFor(type_)->petals;
  for (int i = 0; i < t.count; ++i) {
    Petal& p = petals_[i];
    if (p.active) {
      p.x += p.dx;
      p.y += p.dy;
      // Wraps at the petal's own period. The starting frame, 0 to 13, lies below each of the
      // periods in both rows.
      p.frame = (p.frame + 1) % (p.small ? t.small_frames : t.large_frames);
      if (p.y >= kAreaBottom || p.x >= kAreaRight)
        p.active = 0;
      else if (p.x < t.steer_below)
        p.dx = kSteerDx;
      continue;
    }
    if (stop_requested_ || !Spawns(t.spawn_below)) continue;
    p.y = kSpawnY;
    p.x = static_cast<float>(Rand() % kSpawnColumns);
    p.dx = Tenths(t.dx_range, t.dx_offset);
    p.dy = Speed(t.dy_range, t.dy_base);
    p.frame = Rand() % 14;
    p.small = (Rand() & 3) == 0 ? 1 : 0;
    // In kPetals a small petal draws again and falls at 1.0 to 1.9 where a large one falls at 5.0
    // to 6.9. In kPetalStorm it keeps the shared draw and gains 1, so 9.0 to 11.9 against 8.0 to
    // 10.9.
    if (p.small && t.small_own_speed) {
      p.dx = Tenths(6, -3);
      p.dy = Speed(10, 1.0);
    } else if (p.small) {
      p.dy += 1;
    }
    p.active = 1;
  }
}

void ParticleEffect::DrawSprites() {
  const WeatherRow* row = RowFor(type_);
  int drawn = 0;
  if (row && host_ && host_->Screen()) {
    if (row->snow) drawn = DrawFlakes();
    if (row->petals) drawn = DrawPetals();
  }
  // Streak types and types without a row count no sprites, so a requested stop ends them at the
  // next call.
  if (stop_requested_ && drawn == 0) Stop();
}

int ParticleEffect::DrawFlakes() {
  DrawSurface* screen = host_->Screen();
  const SnowRow& t = *RowFor(type_)->snow;
  int drawn = 0;
  for (int i = 0; i < t.count; ++i) {
    const SnowFlake& f = flakes_[i];
    if (!f.active) continue;
    // Heavy snow draws dy from 10.0 to 16.9, so flakes at 15.0 and above, 20 of the 70 possible
    // draws, take look 1.
    const int32_t look = t.look >= 0 ? f.look : (f.dy >= kFastFlakeDy ? 1 : 0);
    const int32_t top = look * kFlakeSize;
    // The sheet has one 16-pixel row per look, with the mask at x = 0 and the picture at x = 16.
    // Look 1 reads its picture from (16, 16) to (32, 32) and its mask from (0, 16).
    const SurfaceRect r{kFlakeSize, top, 2 * kFlakeSize, top + kFlakeSize};
    screen->BltMasked(Pixel(f.x), Pixel(f.y), snow_sheet_, &r, snow_sheet_, 0, top);
    ++drawn;
  }
  return drawn;
}

int ParticleEffect::DrawPetals() {
  DrawSurface* screen = host_->Screen();
  const WeatherRow& row = *RowFor(type_);
  const PetalRow& t = *row.petals;
  int drawn = 0;
  for (int i = 0; i < t.count; ++i) {
    const Petal& p = petals_[i];
    if (!p.active) continue;
    const int32_t size = p.small ? kSmallPetalSize : kLargePetalSize;
    // For a small petal in kPetals, frame 50 gives column 50 / 8 = 6, at x = 96. The mask lies
    // directly below the picture, at y = size.
    const int32_t column = (p.frame / (p.small ? t.small_per_column : t.large_per_column)) * size;
    Surface* sheet = p.small ? small_petal_sheet_ : large_petal_sheet_;
    const SurfaceRect r{column, 0, column + size, size};
    const int32_t x = Pixel(p.x), y = Pixel(p.y);
    screen->BltMasked(x, y, sheet, &r, sheet, column, size);
    // Has to follow the petal's own blit, as it lays the clean picture over parts of that petal.
    // Background and mask are both read at the petal's screen position, so the mask picture lines
    // up with the screen.
    if (row.masked_petals && p.small) {
      const SurfaceRect square{x, y, x + size, y + size};
      screen->BltMasked(x, y, background_, &square, mask_picture_, x, y);
    }
    ++drawn;
  }
  return drawn;
}

void ParticleEffect::Draw() {
  DrawSurface* screen = host_ ? host_->Screen() : nullptr;
  if (type_ == 0 || !screen || !background_) return;
  const WeatherRow* row = RowFor(type_);
  if (row && row->erase_squares) {
    EraseSquares();
    return;
  }
  screen->Blt(0, 0, background_, nullptr);
}

// Reads the current particle positions, so it covers the sprites only if no Update has moved them
// since DrawSprites. Needs a row for type_ and a screen, both checked by Draw.
void ParticleEffect::EraseSquares() {
  DrawSurface* screen = host_->Screen();
  const WeatherRow& row = *RowFor(type_);
  auto put_back = [&](float fx, float fy, int32_t size) {
    const int32_t x = Pixel(fx), y = Pixel(fy);
    const SurfaceRect r{x, y, x + size, y + size};
    screen->Blt(x, y, background_, &r);
  };
  if (row.snow) {
    for (int i = 0; i < row.snow->count; ++i)
      if (flakes_[i].active) put_back(flakes_[i].x, flakes_[i].y, kFlakeSize);
  }
  if (row.petals) {
    for (int i = 0; i < row.petals->count; ++i)
      if (petals_[i].active)
        put_back(petals_[i].x, petals_[i].y, petals_[i].small ? kSmallPetalSize : kLargePetalSize);
  }
}
