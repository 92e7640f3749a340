// screen_scene.h: ScreenScene, what every screen adds to Scene: the phase that
// Run dispatches on, the hover, focus and drawn hit indices, the scene to
// return to, the per-frame input with the display keys, the hand-over to
// another screen, the way back to the game screen and the shared confirm box.
#pragma once

#include <functional>

#include "core/scene.h"
#include "screens/confirm_box.h"
#include "screens/screen_hosts.h"

class DrawSurface;

// Effect number of every freshly drawn menu page.
constexpr int kTransitionScreen = 20;
constexpr const char* kClickSound = "SE403";

// A menu screen's way to another screen: a HUD button and a letter key.
struct ScreenShortcut {
  int hit;
  int key;
  char letter;
  int scene;
  int save_load_mode;  // 0 save, 1 load; -1 for the other screens
  bool refused_while_replaying;
};

class ScreenScene : public Scene {
 public:
  ScreenScene(int own_index, ScreenHosts hosts);

  // The shared slot bodies.
  void EnterResetPhase() { phase_ = 0; }
  void StoreReturnScene(int index) { return_scene_ = index; }
  void StorePhase(int phase) { phase_ = phase; }

  void Enter() override { EnterResetPhase(); }
  void SetReturnScene(int index) override { StoreReturnScene(index); }
  // The per-frame input of the interactive phase.
  virtual void Input() = 0;

  int phase() const { return phase_; }
  int hover() const { return hover_; }
  int focus() const { return focus_; }
  int drawn() const { return drawn_; }
  int return_scene() const { return return_scene_; }
  int own_index() const { return own_index_; }

 protected:
  // What a screen does with the common input.
  struct InputActions {
    std::function<void(int hover)> redraw;    // the highlight for the new hover
    std::function<void()> activate;           // left button, Enter
    std::function<void()> back;               // right button, Esc
    std::function<void(int key)> move_focus;  // an arrow key (37..40)
    // Any other fired key (page keys, wheel) first goes here when set; true when
    // the screen acted on it.
    std::function<bool(int key)> own_key;
  };
  // One frame of input: a mouse move only follows the mouse; otherwise the
  // fired key acts.
  void StepInput(const InputActions& actions);
  // F and W on every screen: true when the key was one of them.
  bool DisplayKey(int key);
  // -1 for Page Up or the wheel turned up, 1 for Page Down or down, else 0.
  static int PageStep(int key);

  // Hands over to the target: snapshot first when asked, then the switch,
  // the save-and-load mode when given (0 save, 1 load) and this screen as the
  // target's return scene. Refused (false) when the table has no screen there.
  bool HandOver(int target, bool snapshot, int save_load_mode = -1);
  // Releases a letter's lower- and upper-case codes so a held key does not
  // repeat into the next screen.
  static void ReleaseShortcut(char upper_letter);
  // The shortcut's screen, after the snapshot when asked: refused while a
  // recollection replays where it says so (its key pair released); the
  // volume screen first starts a queued track. True when the screen took over.
  bool OpenShortcut(const ScreenShortcut& s, bool snapshot);
  bool Replaying() const { return hosts_.script->ReplayFlag() != 0; }
  static int32_t& LocalFlag(int n);
  void PlayClickSound() { hosts_.sound->PlayEffectSound(kClickSound, 0); }
  void Present();

  // The shared box. Game-like screens (game, map, action menu) snapshot the
  // screen first, may hide the wait cursor and clear the status-bar byte.
  void OpenConfirm(ConfirmRow row, ConfirmPlacement placement, int yes_index, int no_index,
                   int confirm_phase, bool game_like, bool hide_cursor);
  // The box's input: yes acts, no and back close.
  void ConfirmInput(const std::function<void()>& yes, const std::function<void()>& no);

  // The way back: the return scene becomes current, and when it is the game
  // screen its frame is recomposed and shown with transition 20. Snapshot
  // variant: first and source are the screen's own surfaces.
  void ReturnWithSnapshot(DrawSurface* first, DrawSurface* source, bool from_volume_screen);
  // Work-surface variant: drawn onto the interpreter's composed picture.
  void ReturnWithWorkSurface();
  // The screens that free their surfaces whenever they are not current.
  void UnloadIfLeft();

  // Draws every glyph step of the current page (bounded, whatever the text
  // system answers).
  void DrawWholePage(DrawSurface* target, int history_index);
  void ResetHover() { hover_ = focus_ = drawn_ = -1; }

  ScreenHosts hosts_;
  ConfirmBox confirm_;
  int phase_ = 0;
  int hover_ = -1;
  int focus_ = -1;
  int drawn_ = -1;
  int return_scene_ = 0;

 private:
  bool ReturnRecomposes(bool from_volume_screen) const;
  const int own_index_;
};
