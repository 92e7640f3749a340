// play_data_scene.cpp: the play-data screen's phases, hit areas, input and
// the way back; the play time and the completion it shows.
#include "screens/play_data_scene.h"

#include <new>
#include <string>

#include "graphics/draw_surface.h"
#include "platform/clock.h"
#include "screens/screens_globals.h"
#include "screens/sheet_draw.h"

namespace {

// Loading runs on into the drawing phases, which build the page and hand over to the main phase.
// The main phase then repeats every frame until the player goes back.
enum PlayDataPhase : int {
  PLAY_DATA_LOAD = 0,
  PLAY_DATA_DRAW = 1,
  PLAY_DATA_REDRAW = 2,
  PLAY_DATA_MAIN = 3,
};

constexpr const char* kPageSheet = "p_playdata";
constexpr const char* kMedalSheet = "medal";
constexpr const char* kCaptionSheet = "p_playdata2";
constexpr char kProfilePrefix[] = "p_profile";
constexpr SurfaceRect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

constexpr uint32_t kSecondsPerHour = 3600;
constexpr uint32_t kHourLimit = 100;
constexpr PlayTime kLongestPlayTime{99, 59, 59};
// Completion counts global flags 2 to 7.
constexpr int kFirstCompletionFlag = 2;
constexpr int kCompletionFlagCount = 6;
constexpr int kFirstNameFlag = 12;

struct Area {
  int index;
  SurfaceRect rect;
};

// Medals, the back and close buttons and the areas that only show a caption.
constexpr Area kFixedAreas[] = {
    {1, SheetRect(351, 451, 96, 96)},    {2, SheetRect(447, 451, 96, 96)},
    {3, SheetRect(543, 451, 96, 96)},    {4, SheetRect(639, 451, 96, 96)},
    {5, SheetRect(735, 451, 96, 96)},    {6, SheetRect(831, 451, 96, 96)},
    {41, SheetRect(829, 659, 88, 40)},   {42, SheetRect(829, 715, 176, 36)},
    {43, SheetRect(356, 156, 224, 228)}, {44, SheetRect(614, 223, 48, 14)},
    {45, SheetRect(676, 223, 56, 14)},   {46, SheetRect(612, 244, 200, 14)},
    {47, SheetRect(614, 265, 48, 14)},   {48, SheetRect(614, 286, 104, 14)},
    {49, SheetRect(614, 307, 152, 14)},  {50, SheetRect(614, 328, 128, 14)},
    {51, SheetRect(614, 349, 128, 14)},  {52, SheetRect(614, 370, 168, 14)},
    {53, SheetRect(612, 156, 200, 228)}, {54, SheetRect(844, 156, 136, 191)},
    {55, SheetRect(356, 414, 568, 128)}, {56, SheetRect(356, 573, 560, 126)},
};
// Name entry k: the unlocked and the locked area differ in width.
constexpr int kNameX = 844, kNameY = 198, kNameStep = 30, kNameHeight = 21;
constexpr int kUnlockedNameWidth[kPlayDataNameCount] = {88, 136, 120, 106, 106};
constexpr int kLockedNameWidth[kPlayDataNameCount] = {88, 136, 136, 106, 106};
constexpr int kIconSize = 40;

}  // namespace

// Thirteen icons to a row, 43 apart, which leaves 3 pixels between neighbours. Icon 14 is column 1
// of row 1, at 399, 659. Drawing and hit areas both use this, so they cannot drift apart.
SurfaceRect PlayDataScene::IconPlace(int i) {
  return SheetRect(356 + 43 * (i % 13), 616 + 43 * (i / 13), kIconSize, kIconSize);
}

// Gives null when memory runs out, so the caller has to check.
Scene* NewPlayDataScene() { return new (std::nothrow) PlayDataScene(); }

PlayDataScene::PlayDataScene() : PlayDataScene(EngineScreenHosts()) {}

PlayDataScene::PlayDataScene(ScreenHosts hosts) : ScreenScene(SCENE_PLAY_DATA, hosts) {}

PlayDataScene::~PlayDataScene() { Unload(); }

// The profile surface is emptied, so the record of its page is cleared too; otherwise LoadProfile
// would report a picture that is gone. The record of missing pictures is kept.
void PlayDataScene::Unload() {
  for (ScreenSurface* s : {&compose_, &work_, &page_, &medal_, &caption_, &profile_}) s->Release();
  confirm_.Unload();
  profile_loaded_ = -1;
}

// The unsigned difference stays right when the millisecond clock wraps past zero between start and
// now. A total of 3725 seconds gives 1 hour, 2 minutes and 5 seconds.
PlayTime PlayDataScene::PlayTimeOf(uint32_t saved_seconds, uint32_t start_ms, uint32_t now_ms) {
  // In 64 bits: a saved total near the top of its range must not wrap to a short time.
  const uint64_t seconds = uint64_t{saved_seconds} + (now_ms - start_ms) / 1000;
  // Has to come before the cast: below 100 hours the total is under 360000 seconds and fits in 32
  // bits. From 100 hours on, the display stays at 99:59:59.
  if (seconds / kSecondsPerHour >= kHourLimit) return kLongestPlayTime;
  const auto s = static_cast<uint32_t>(seconds);
  return {s / kSecondsPerHour, s / 60 % 60, s % 60};
}

// The division rounds down, so five of the six flags give 83 and 100 appears only when all six are
// reached.
int PlayDataScene::Completion(const int32_t* global_flags) {
  int reached = 0;
  for (int i = 0; i < kCompletionFlagCount; ++i)
    reached += global_flags[kFirstCompletionFlag + i] >= 1;
  return 100 * reached / kCompletionFlagCount;
}

void PlayDataScene::Load() {
  // The page sheet stands for the whole set: while it exists, nothing is loaded again. The profile
  // surface is only created here, and its picture comes later through LoadProfile.
  if (!page_) {
    compose_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
    work_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
    profile_.Ensure(SURFACE_KIND_HEAP);
    confirm_.Load();  // the sheet is kept ready; this page opens no box
    const std::pair<ScreenSurface*, const char*> sheets[] = {
        {&page_, kPageSheet}, {&medal_, kMedalSheet}, {&caption_, kCaptionSheet}};
    for (const auto& [surface, name] : sheets) {
      if (surface->Ensure(SURFACE_KIND_HEAP)) g_app.LoadImage(surface->get(), name);
    }
  }
  SheetCopy(compose_.get(), 0, 0, page_.get(), kWholeScreen);
}

void PlayDataScene::SetupHitAreas() {
  // Old areas go first, because a name or icon whose flag has changed would otherwise keep the
  // area of its former state.
  g_input.DisableHitAreas();
  for (const Area& a : kFixedAreas)
    g_input.SetHitArea(a.index, a.rect.x0, a.rect.y0, a.rect.x1 - a.rect.x0, a.rect.y1 - a.rect.y0);
  const int32_t* global = g_system_data.payload().global_flags;
  for (int k = 0; k < kPlayDataNameCount; ++k) {
    // A locked name gets an index of its own. Activate handles only the unlocked range, so a
    // locked one can show a caption but cannot be chosen.
    const bool unlocked = global[kFirstNameFlag + k] >= 1;
    const int y = kNameY + kNameStep * k;
    if (unlocked)
      g_input.SetHitArea(kPlayDataFirstName + k, kNameX, y, kUnlockedNameWidth[k], kNameHeight);
    else
      g_input.SetHitArea(kPlayDataFirstLockedName + k, kNameX, y, kLockedNameWidth[k], kNameHeight);
  }
  for (int i = 0; i < kPlayDataIconCount; ++i) {
    if (global[kPlayDataIconFlags[i]] <= 0)
      continue;  // unlit, or lit by a negative value: not clickable
    const SurfaceRect r = IconPlace(i);
    g_input.SetHitArea(kPlayDataFirstIcon + i, r.x0, r.y0, kIconSize, kIconSize);
  }
}

int PlayDataScene::Run() {
  switch (phase_) {
    case PLAY_DATA_LOAD: Load(); [[fallthrough]];
    case PLAY_DATA_DRAW:
    case PLAY_DATA_REDRAW:
      SetupHitAreas();
      hover_ = -1;
      medal_animation_.Stop();
      profile_page_ = -1;
      SheetCopy(compose_.get(), 0, 0, page_.get(), kWholeScreen);
      Draw(compose_.get());
      // Completes the picture with the names and the general caption before the transition, so the
      // first frame of the main phase changes nothing but the clock and the hover.
      DrawProfile(compose_.get(), -1);
      hosts_.picture->PlayTransition(compose_.get(), kTransitionScreen, &kWholeScreen);
      phase_ = PLAY_DATA_MAIN;
      break;
    case PLAY_DATA_MAIN:
      DrawPlayTime(g_app.screen());
      Input();
      // Going back inside Input resets the phase, and then this page must not be drawn onto the
      // screen again.
      if (phase_ == PLAY_DATA_MAIN) DrawProfile(g_app.screen(), hover_);
      break;
    // An unknown phase draws nothing this time and starts from loading on the next call.
    default: phase_ = PLAY_DATA_LOAD; break;
  }
  Present();
  return 0;
}

void PlayDataScene::Input() {
  InputActions actions;
  actions.redraw = [](int) {};  // every frame draws the hover itself
  actions.activate = [this] { Activate(); };
  actions.back = [this] { Return(); };
  actions.move_focus = [this](int) { drawn_ = focus_; };
  StepInput(actions);
}

void PlayDataScene::Activate() {
  if (hover_ >= kPlayDataFirstName && hover_ < kPlayDataFirstName + kPlayDataNameCount) {
    // Stored directly in the current game's flags, where DrawNames picks it up in the same frame.
    g_save_store.current().play.local_flags[kPlayDataNameFlag] = hover_ - kPlayDataFirstName;
  } else if (hover_ >= kPlayDataFirstIcon && hover_ <= kPlayDataLastIcon) {
    profile_page_ = hover_ - kPlayDataFirstIcon + 1;
    // The result can be ignored, because DrawProfile compares profile_loaded_ with the open page
    // before drawing it.
    LoadProfile(profile_page_);
  } else if (hover_ == kPlayDataClose) {
    profile_page_ = -1;
  } else if (hover_ == kPlayDataBack) {
    Return();
  }
}

void PlayDataScene::Return() {
  ReturnWithSnapshot(work_.get(), compose_.get(), false);
  // The next visit starts at loading again and so rebuilds the hit areas and the picture from the
  // flags of that time.
  phase_ = PLAY_DATA_LOAD;
}

// Called every frame while an icon is hovered, so a picture already in the surface returns at once
// and one that failed to load is not tried again.
bool PlayDataScene::LoadProfile(int page) {
  if (page < 1 || page > kPlayDataIconCount) return false;
  if (profile_loaded_ == page) return true;
  // Page 1 is bit 0. The mask has 32 bits, so the number of icons must not grow beyond 32.
  const uint32_t bit = 1u << (page - 1);
  // A surface that cannot be created does not mark the page as missing, so a later call tries
  // again.
  if ((profile_missing_ & bit) != 0 || !profile_.Ensure(SURFACE_KIND_HEAP)) return false;
  const std::string name = NumberedSheet(kProfilePrefix, page);
  if (g_app.LoadImage(profile_.get(), name.c_str())) {
    profile_loaded_ = page;
    return true;
  }
  // The surface lost its old picture: it holds none now.
  profile_loaded_ = -1;
  profile_missing_ |= bit;
  return false;
}
