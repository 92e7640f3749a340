// screen_scene.cpp: the behaviour every screen shares.
#include "screens/screen_scene.h"

#include "core/display_mode.h"
#include "graphics/draw_surface.h"
#include "graphics/renderer.h"
#include "screens/screens_globals.h"

namespace {

// Gives every menu screen its common behaviour: one frame of mouse and key input, the hand-over to
// another screen, the yes/no box and two ways back to the scene that opened it. A screen passes
// its reactions to StepInput as callbacks, and hover_, focus_ and drawn_ carry the state between
// frames. HandOver stores this screen's index in the target, which is how the target later finds
// its way back. OpenConfirm puts phase_ on the caller's confirm phase, where the screen's Run has
// to call ConfirmInput each frame.
constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
constexpr int kKeyF = 70;
constexpr int kKeyW = 87;
constexpr int kKeyLeft = 37;
constexpr int kKeyDown = 40;
constexpr int kFullWidth = 1024;
constexpr int kFullHeight = 768;
constexpr SurfaceRect kWholeScreen{0, 0, 1024, 768};
// Far more steps than a page has glyphs.
constexpr int kGlyphStepLimit = 100000;

}  // namespace

ScreenScene::ScreenScene(int own_index, ScreenHosts hosts) : hosts_(hosts), own_index_(own_index) {}

void ScreenScene::StepInput(const InputActions& actions) {
  const platform::WindowHandle window = g_app.window();
  g_input.Update();
  if (g_input.MouseMoved(window)) {
    drawn_ = hover_;
    hover_ = focus_ = g_input.HitTest(window);
    if (hover_ != drawn_) actions.redraw(hover_);
    return;
  }
  // The order of these tests is the priority: own_key never sees Enter, Esc, the two mouse
  // buttons, F or W. It does see the arrow keys, and answering true for one keeps move_focus from
  // running.
  const int key = g_input.GetKey();
  if (key == KEY_LBUTTON || key == kKeyEnter) {
    actions.activate();
  } else if (key == KEY_RBUTTON || key == kKeyEsc) {
    actions.back();
  } else if (DisplayKey(key)) {
  } else if (key != 0 && actions.own_key && actions.own_key(key)) {
  } else if (key >= kKeyLeft && key <= kKeyDown) {
    // The callback changes only focus_; hover_ follows it here, so Enter acts on the item the
    // keyboard chose.
    actions.move_focus(key);
    hover_ = focus_;
    actions.redraw(hover_);
  } else if (focus_ >= 0) {
    drawn_ = focus_;  // the keyboard's choice stays until the mouse moves
  } else {
    // Without a keyboard choice the pointer is tested even when it rests, so a highlight comes
    // back after ResetHover.
    const int was = hover_;
    hover_ = focus_ = g_input.HitTest(window);
    if (hover_ != was) actions.redraw(hover_);
  }
}

int ScreenScene::PageStep(int key) {
  constexpr int kKeyPageUp = 33, kKeyPageDown = 34;
  if (key == kKeyPageUp || key == KEY_WHEEL_UP) return -1;
  return key == kKeyPageDown || key == KEY_WHEEL_DOWN ? 1 : 0;
}

bool ScreenScene::DisplayKey(int key) {
  if (key == kKeyF) {
    // The byte follows the display: a switch that failed stores nothing.
    if (g_full_screen_active == 1 || EnterFullScreen(kFullWidth, kFullHeight) == 1)
      g_system_data.payload().full_screen = 1;
    // Runs after a failed switch too, and the key still counts as handled.
    g_app.CenterWindow();
    return true;
  }
  if (key == kKeyW) {
    g_system_data.payload().full_screen = 0;
    RestoreDisplayMode();
    g_app.CenterWindow();
    return true;
  }
  return false;
}

bool ScreenScene::HandOver(int target, bool snapshot, int save_load_mode) {
  // Switching to an index without a screen would leave no frame to run.
  Scene* next = g_app.GetScene(target);
  if (!next) return false;
  // Taken while this screen is still the current scene.
  if (snapshot) g_app.SnapshotScreen();
  g_app.SetScene(target);
  if (save_load_mode >= 0) next->SetSaveLoadMode(save_load_mode);
  next->SetReturnScene(own_index_);
  return true;
}

bool ScreenScene::OpenShortcut(const ScreenShortcut& s, bool snapshot) {
  if (s.refused_while_replaying && Replaying()) {
    ReleaseShortcut(s.letter);
    return false;
  }
  if (s.scene == SCENE_VOLUME) hosts_.sound->BgmService(1);
  const bool handed_over = HandOver(s.scene, snapshot, s.save_load_mode);
  // Cleared even when HandOver refused, so the same key press does not try again.
  g_input.ClearKey();
  return handed_over;
}

int32_t& ScreenScene::LocalFlag(int n) { return g_save_store.current().play.local_flags[n]; }

void ScreenScene::ReleaseShortcut(char upper_letter) {
  // Needs an upper-case letter: 'C' (67) releases 99 and then 67.
  g_input.KeyUp(upper_letter - 'A' + 'a');
  g_input.KeyUp(upper_letter);
}

void ScreenScene::Present() {
  if (Renderer* r = g_app.renderer()) r->Present(nullptr);
}

void ScreenScene::OpenConfirm(ConfirmRow row, ConfirmPlacement placement, int yes_index,
                              int no_index, int confirm_phase, bool game_like, bool hide_cursor) {
  if (game_like) {
    g_app.SnapshotScreen();
    if (hide_cursor) hosts_.picture->HideCursor();
  }
  confirm_.Load();
  confirm_.Open(g_app.screen(), row, placement, yes_index, no_index);
  phase_ = confirm_phase;
  if (game_like) SetStatusBarShown(0);
  // The indices so far belong to the page, not to the box's two buttons.
  ResetHover();
  g_input.ClearKey();
}

void ScreenScene::ConfirmInput(const std::function<void()>& yes, const std::function<void()>& no) {
  InputActions box;
  box.redraw = [this](int hover) { confirm_.DrawConfirmButtons(g_app.screen(), hover); };
  box.activate = [&] {
    if (hover_ == confirm_.yes_index())
      yes();
    else if (hover_ == confirm_.no_index())
      no();
  };
  box.back = no;
  // Only moves the focus; StepInput copies it to hover_ and redraws afterwards.
  box.move_focus = [this](int) {
    drawn_ = focus_;
    focus_ = confirm_.Toggle(focus_);
  };
  StepInput(box);
}

bool ScreenScene::ReturnRecomposes(bool from_volume_screen) const {
  if (return_scene_ == SCENE_TITLE || return_scene_ == SCENE_MAP ||
      return_scene_ == SCENE_PART_MENU)
    return false;
  return !(from_volume_screen && return_scene_ == SCENE_CONFIG);
}

void ScreenScene::DrawWholePage(DrawSurface* target, int history_index) {
  for (int i = 0; i < kGlyphStepLimit && hosts_.text->DrawQueuedGlyphs(target, history_index) != 0;
       ++i) {}
}

// Both surfaces are overwritten when the game picture is recomposed: first takes the frame and the
// text, source becomes the picture the transition shows.
void ScreenScene::ReturnWithSnapshot(DrawSurface* first, DrawSurface* source,
                                     bool from_volume_screen) {
  g_app.SetScene(return_scene_);
  if (ReturnRecomposes(from_volume_screen) && first && source) {
    if (DrawSurface* frame = g_app.RenderGameFrame()) first->Blt(0, 0, frame, &kWholeScreen);
    // With a choice menu open the frame is used as it is, without message text or status bar.
    if (g_choice_menu.IsOpen()) {
      source->Blt(0, 0, first, &kWholeScreen);
    } else {
      hosts_.text->RenderHistoryLine(0);
      hosts_.text->BeginPage(first, 0);
      DrawWholePage(first, 0);
      // Copied before ShowCursor draws on first, so the transition's picture holds no wait cursor.
      source->Blt(0, 0, first, &kWholeScreen);
      if (Scene* game = g_app.GetScene(SCENE_GAME)) {
        game->DrawStatusBar(0, source);
        game->DrawMenuButtons(source, -1, 0, 0, 0);
      }
      hosts_.picture->ShowCursor(first);
    }
    hosts_.picture->PlayTransition(source, kTransitionScreen, &kWholeScreen);
  }
  ResetHover();
  g_input.ClearKey();
}

void ScreenScene::ReturnWithWorkSurface() {
  g_app.SetScene(return_scene_);
  DrawSurface* work = hosts_.script->WorkSurface();
  // Without a work surface only the scene switch and the input reset happen.
  if (ReturnRecomposes(false) && work) {
    if (Scene* game = g_app.GetScene(SCENE_GAME)) {
      game->DrawStatusBar(0, work);
      game->DrawBottomPanel(0, nullptr, work, 0);
      game->DrawMenuButtons(work, -1, 0, 0, 0);
    }
    hosts_.text->RenderHistoryLine(0);
    hosts_.text->BeginPage(work, 0);
    DrawWholePage(work, 0);
    hosts_.picture->PlayTransition(work, kTransitionScreen, &kWholeScreen);
  }
  ResetHover();
  g_input.ClearKey();
}

void ScreenScene::UnloadIfLeft() {
  // Has an effect only after the scene switch; while this screen is current nothing is freed.
  if (g_app.current_scene() != own_index_) Unload();
}
