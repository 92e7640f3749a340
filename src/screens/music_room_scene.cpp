// music_room_scene.cpp: the music room's rows, buttons, keys and music.
#include "screens/music_room_scene.h"

#include <new>

#include "graphics/draw_surface.h"
#include "screens/screens_globals.h"
#include "screens/sheet_draw.h"

namespace {

// Load goes straight on into the drawing step within one call, and the main phase then handles
// input until Leave goes back to load.
enum MusicRoomPhase : int {
  MUSIC_ROOM_LOAD = 0,
  MUSIC_ROOM_DRAW = 1,
  MUSIC_ROOM_MAIN = 3,
};

constexpr const char* kPageSheet = "p_music";
constexpr const char* kRowSheet = "p_music2";
constexpr SurfaceRect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};
constexpr int kKeyUp = 38, kKeyDown = 40;
constexpr int kKeyPageUp = 33, kKeyPageDown = 34;

// Rows: 880 x 28 strips every 30 pixels; on "p_music2" the row's plain,
// hovered and playing looks side by side.
constexpr int kRowY = 124, kRowStep = 30, kRowWidth = 880, kRowHeight = 28;
// The offsets are multiples of the row width, so a change of kRowWidth moves them too.
constexpr int kHoverStripX = 880, kPlayingStripX = 1760;
// The area is where the button sits on the screen and where it is hit. The lit look must have the
// same size, as for the return button: 176 by 35 in both.
struct Button {
  SurfaceRect area;
  SurfaceRect lit;  // on "p_music"
};
constexpr Button kReturnButton{SheetRect(829, 715, 176, 35), {176, 768, 352, 803}};
constexpr Button kStopButton{SheetRect(789, 24, 216, 40), {216, 803, 432, 843}};

// Strips touch on the sheet, 28 pixels apart, while the rows on the screen are 30 apart. The
// hovered look of row 3 is read from y 84 to 112.
SurfaceRect RowStrip(int x, int row) {
  return SheetRect(x, kRowHeight * row, kRowWidth, kRowHeight);
}
// Keeps -1 and the button indices 30 and 31 out of the row arithmetic and the track array.
bool IsRow(int index) { return index >= 0 && index < kMusicRoomRowCount; }

}  // namespace

Scene* NewMusicRoomScene() { return new (std::nothrow) MusicRoomScene(); }

MusicRoomScene::MusicRoomScene() : MusicRoomScene(EngineScreenHosts()) {}

MusicRoomScene::MusicRoomScene(ScreenHosts hosts) : ScreenScene(SCENE_MUSIC_ROOM, hosts) {}

MusicRoomScene::~MusicRoomScene() { Unload(); }

void MusicRoomScene::Unload() {
  compose_.Release();
  page_.Release();
  rows_.Release();
}

void MusicRoomScene::Load() {
  compose_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
  if (page_.Ensure(SURFACE_KIND_HEAP)) g_app.LoadImage(page_.get(), kPageSheet);
  if (rows_.Ensure(SURFACE_KIND_HEAP)) g_app.LoadImage(rows_.get(), kRowSheet);
  // The composed picture is the plain page, with no row lit, and serves as the transition's
  // target.
  SheetCopy(compose_.get(), 0, 0, page_.get(), kWholeScreen);
  // Rows count from 0 and tracks from 1, so row 0 plays track 1.
  for (int i = 0; i < kMusicRoomRowCount; ++i) tracks_[i] = i + 1;
}

// Row 3 is hit at y 214. The hit index of a row is the row itself, which Activate uses to look up
// the track.
void MusicRoomScene::SetupHitAreas() {
  g_input.DisableHitAreas();
  for (int i = 0; i < kMusicRoomRowCount; ++i)
    g_input.SetHitArea(i, 0, kRowY + kRowStep * i, kRowWidth, kRowHeight);
  for (const auto& [index, button] :
       {std::pair{kMusicRoomReturn, kReturnButton}, std::pair{kMusicRoomStop, kStopButton}}) {
    const SurfaceRect& a = button.area;
    // Button areas are kept as two corners, but a hit area takes a width and a height.
    g_input.SetHitArea(index, a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0);
  }
}

// Load leaves phase_ alone, so the test after it still holds and the setup follows in the same
// call.
int MusicRoomScene::Run() {
  if (phase_ == MUSIC_ROOM_LOAD) Load();
  if (phase_ == MUSIC_ROOM_LOAD || phase_ == MUSIC_ROOM_DRAW) {
    SetupHitAreas();
    hosts_.picture->PlayTransition(compose_.get(), kTransitionScreen, &kWholeScreen);
    hover_ = -1;
    // No row is marked on entry, even if one was playing when the room was last left.
    playing_row_ = -1;
    phase_ = MUSIC_ROOM_MAIN;
    hosts_.sound->StopBgm(1);  // the title's music ends as the room opens
  } else if (phase_ == MUSIC_ROOM_MAIN) {
    Input();
  }
  UnloadIfLeft();
  Present();
  return 0;
}

// The focus runs in a ring: rows 0 to 19, the return button, the stop button, then row 0 again.
// The special cases bridge the gap between row 19 and index 30.
int MusicRoomScene::FocusAfter(int key, int focus) {
  if (key == kKeyUp) {
    if (focus == 0) return kMusicRoomStop;
    if (focus == kMusicRoomStop) return kMusicRoomReturn;
    if (focus == kMusicRoomReturn) return kMusicRoomRowCount - 1;
    // With no focus yet, Up starts at the return button.
    return focus < 0 ? kMusicRoomReturn : focus - 1;
  }
  if (key == kKeyDown) {
    if (focus == kMusicRoomRowCount - 1) return kMusicRoomReturn;
    if (focus == kMusicRoomReturn) return kMusicRoomStop;
    if (focus == kMusicRoomStop) return 0;
    // With no focus, -1 + 1 gives row 0, so Down starts at the top.
    return focus + 1;
  }
  return focus;
}

void MusicRoomScene::Input() {
  InputActions actions;
  actions.redraw = [this](int hover) { DrawHover(g_app.screen(), hover); };
  actions.activate = [this] {
    Activate();
    // Draws again because a choice may have changed the playing row, whose old mark would
    // otherwise stay on the screen.
    DrawHover(g_app.screen(), hover_);
  };
  actions.back = [this] { Leave(); };
  actions.move_focus = [this](int key) {
    // Has to be stored before focus_ changes, or the previous position is lost.
    drawn_ = focus_;
    focus_ = FocusAfter(key, focus_);
  };
  // The page keys and the wheel have no use here.
  actions.own_key = [](int key) {
    return key == kKeyPageUp || key == kKeyPageDown || key == KEY_WHEEL_UP || key == KEY_WHEEL_DOWN;
  };
  StepInput(actions);
}

// The whole page is painted first, which wipes the old hover. The playing row comes last, so a row
// that is both hovered and playing shows the playing look.
void MusicRoomScene::DrawHover(DrawSurface* target, int hover) {
  SheetCopy(target, 0, 0, page_.get(), kWholeScreen);
  if (IsRow(hover)) {
    SheetCopy(target, 0, kRowY + kRowStep * hover, rows_.get(), RowStrip(kHoverStripX, hover));
  } else if (hover == kMusicRoomReturn) {
    SheetCopy(target, kReturnButton.area.x0, kReturnButton.area.y0, page_.get(), kReturnButton.lit);
  } else if (hover == kMusicRoomStop) {
    SheetCopy(target, kStopButton.area.x0, kStopButton.area.y0, page_.get(), kStopButton.lit);
  }
  DrawPlaying(target);
}

void MusicRoomScene::DrawPlaying(DrawSurface* target) {
  if (!IsRow(playing_row_)) return;
  SheetCopy(target, 0, kRowY + kRowStep * playing_row_, rows_.get(),
            RowStrip(kPlayingStripX, playing_row_));
}

void MusicRoomScene::Activate() {
  if (IsRow(hover_)) {
    if (hover_ == playing_row_) return;  // the track already plays: no restart
    PlayClickSound();
    // The fade is asked for before the new track, so it applies to the old one.
    hosts_.sound->FadeBgm(1);
    // Set before DrawPlaying, which reads it to find the row to mark.
    playing_row_ = hover_;
    // Queued behind the one-second fade of the track before.
    hosts_.sound->PlayBgm(tracks_[hover_], 1, 0);
    DrawPlaying(g_app.screen());
  } else if (hover_ == kMusicRoomReturn) {
    PlayClickSound();
    Leave();
  } else if (hover_ == kMusicRoomStop) {
    PlayClickSound();
    hosts_.sound->FadeBgm(1);
    // With no row marked as playing, the same track can be chosen again after a stop.
    playing_row_ = -1;
  }
}

// Going back to the load phase makes the next visit set everything up again.
void MusicRoomScene::Leave() {
  g_app.SetScene(SCENE_TITLE);
  hosts_.sound->StopBgm(1);
  phase_ = MUSIC_ROOM_LOAD;
  g_input.ClearKey();
}
