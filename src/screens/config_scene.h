// config_scene.h: ConfigScene, scene 11, the configuration screen: window or
// full screen, the effect mode, the two skip switches, the text and auto
// speeds, the message font from the installed faces with a preview, restoring
// the defaults, initialising all saved data, and the way on to the volume
// screen. Every change goes into the system data at once.
#pragma once

#include <cstdint>

#include "screens/screen_scene.h"
#include "screens/screen_surface.h"

class DrawSurface;

enum ConfigScenePhase : int {
  CONFIG_PHASE_LOAD = 0,
  CONFIG_PHASE_DRAW = 1,
  CONFIG_PHASE_INPUT = 2,
  CONFIG_PHASE_DEFAULTS_BOX = 4,
  CONFIG_PHASE_INITIALISE_BOX = 6,
};

// Hit-area indices of the page and the box.
enum ConfigHit : int {
  CONFIG_HIT_WINDOW = 0,
  CONFIG_HIT_FULL_SCREEN = 1,
  CONFIG_HIT_EFFECT_FULL = 3,
  CONFIG_HIT_EFFECT_NONE = 4,
  CONFIG_HIT_SKIP_UNREAD_OFF = 5,
  CONFIG_HIT_SKIP_UNREAD_ON = 6,
  CONFIG_HIT_SKIP_AFTER_ON = 7,
  CONFIG_HIT_SKIP_AFTER_OFF = 8,
  CONFIG_HIT_TEXT_SPEED_FIRST = 12,  // 12..15: 200, 100, 10, 1
  CONFIG_HIT_AUTO_SPEED_FIRST = 17,  // 17..20: 50, 30, 10, 1
  CONFIG_HIT_DEFAULTS = 36,
  CONFIG_HIT_INITIALISE = 37,
  CONFIG_HIT_RETURN = 38,
  CONFIG_HIT_VOLUME = 39,
  CONFIG_HIT_FONT_ROW_FIRST = 43,  // 43..46
  CONFIG_HIT_LIST_UP = 49,
  CONFIG_HIT_LIST_DOWN = 50,
  CONFIG_HIT_BOX_NO = 53,
  CONFIG_HIT_BOX_YES = 54,
};

constexpr int kConfigFontRows = 4;

class ConfigScene : public ScreenScene {
 public:
  ConfigScene();
  explicit ConfigScene(ScreenHosts hosts);
  ~ConfigScene() override;

  void Unload() override;
  int Run() override;
  void Input() override;
  // The screen filled black, the hit areas registered again and the page
  // drawn unlit, with the open box over it.
  void Redraw();

  // The face shown in font row `row` for the list top: a floor modulo, so
  // negative tops count from the end; -1 for an empty list.
  static int FontRowFace(int top, int row, int count);
  int font_top() const { return font_top_; }
  // The volume screen holds the game's sounds for this visit.
  bool snapshot_taken() const { return snapshot_taken_; }

 private:
  void Load();
  // Phase 1: the game's sounds remembered once per visit, the list on the
  // saved face, then the page rebuilt.
  void BeginVisit();
  // Hit areas, the page composed and shown with transition 20; interactive.
  void Rebuild();
  void SetupHitAreas();
  void DrawPage(DrawSurface* target, int hover);
  void DrawFontList(DrawSurface* target);
  void DrawPreview(DrawSurface* target);
  // The name rendered in its own face, drawn white onto the target.
  void DrawFaceName(DrawSurface* target, const char* face, int height, int x, int y, int clip_w,
                    int clip_h);
  void DrawHover(DrawSurface* target, int hover);

  // Acts on a hit index; true when the page should be drawn again.
  bool Activate(int index);
  bool ApplyDisplay(uint32_t full_screen);
  void MoveFocus(int key);
  bool OwnKey(int key);
  void ScrollList(int delta);

  void ChooseFace(int row);
  // The face into the system data and the message window, and the newest
  // message laid out again in it.
  void ApplyFace(const char* face);
  // The index of the installed face that names the saved face, or -1.
  int SavedFaceIndex() const;
  void RestoreDefaults();
  void InitialiseAll();
  // The defaults of the settings, the display and the face; play time,
  // count and global flags are kept unless progress goes too.
  void ApplyDefaults(bool keep_progress);
  void OpenBox(ConfirmRow row, int phase);
  void CloseBox() { Rebuild(); }
  void Return();
  void OpenVolume();

  ScreenSurface transition_source_;
  ScreenSurface work_;
  ScreenSurface sheet_;
  ScreenSurface message_scratch_;
  ScreenSurface preview_;
  ScreenSurface white_;
  ConfirmRow box_row_ = CONFIRM_ROW_DEFAULTS;
  int font_top_ = 0;
  bool snapshot_taken_ = false;
};

// The scene table's entry for scene 11.
Scene* NewConfigScene();
