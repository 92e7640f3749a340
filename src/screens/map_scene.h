// map_scene.h: MapScene, scene 15, the town map on which the player picks the
// next event: a picture for the time of day, eleven areas that light up with
// their help, up to fifteen markers placed by local flags, the HUD's menu
// buttons and a 30-second gauge. A marker or an exit stores its result in
// local flag 234 and returns to the game screen.
#pragma once

#include <cstdint>

#include "graphics/surface_rect.h"
#include "screens/map_layout.h"
#include "screens/screen_hosts.h"
#include "screens/screen_scene.h"
#include "screens/screen_surface.h"

class DrawSurface;

// Local flags of the map.
constexpr int FLAG_MAP_MARKER_STATE_FIRST = 20;  // marker m's state: flag 20 + m
constexpr int FLAG_MAP_MARKER_FIRST = 217;       // marker m's area type: flag 217 + m
constexpr int FLAG_MAP_RESULT = 234;
constexpr int FLAG_TIME_OF_DAY = 403;
constexpr int FLAG_MAP_GAUGE_BASE = 404;

// Results besides the markers' own.
constexpr int kMapResultLeave = 16;  // the leave button, and the time running out
constexpr int kMapResultSecondExit = 18;
constexpr uint32_t kMapTimeLimitMs = 30000;

enum MapPhase : int {
  MAP_PHASE_LOAD = 0,
  MAP_PHASE_BUILD = 1,
  MAP_PHASE_BACK = 2,  // back from another screen
  MAP_PHASE_MAIN = 5,
  MAP_PHASE_TITLE_BOX = 6,
};

enum MapHit : int {
  MAP_HIT_HELP = 13,
  MAP_HIT_LEAVE = 14,
  MAP_HIT_SECOND_EXIT = 15,
  MAP_HIT_SAVE = 16,  // then load, flow chart, play data, configuration, volume
  MAP_HIT_TITLE = 22,
  MAP_HIT_MARKER_FIRST = 23,
  MAP_HIT_YES = 39,
  MAP_HIT_NO = 40,
};

class MapScene : public ScreenScene {
 public:
  MapScene();
  explicit MapScene(ScreenHosts hosts);
  ~MapScene() override;

  void Unload() override;
  int Run() override;
  // The save screen sets phase 0 this way after a load made from the map.
  void SetMode(int phase) override { StorePhase(phase); }
  void Input() override;

  struct PlacedMarker {
    int x = 0, y = 0;
    bool visible = false;
  };
  const PlacedMarker& marker(int m) const { return markers_[m]; }
  // The map sheet loaded last, null before the first.
  const char* sheet_name() const { return sheet_name_; }
  bool paused() const { return paused_ != 0; }
  uint32_t paused_total() const { return paused_total_; }
  int gauge_base() const { return gauge_base_; }

  // The gauge's sheet rectangle after elapsed ms: its right edge starts at a
  // multiple of 1024 by the gauge base and grows 1024 over the limit.
  static SurfaceRect GaugeRect(int32_t gauge_base, uint32_t elapsed);
  // The sheet for a time of day, null for values that keep the one loaded.
  static const char* SheetForTime(int32_t time_of_day);

 private:
  static const ScreenShortcut kShortcuts[];

  void Load();
  void Build();
  void RunMain();
  void RunBack();
  void SetupHitAreas();
  void SwitchMaskOn();
  // A hit test's answer as the map counts it: a registered area under the
  // cursor, or a mask value that names one of the eleven areas.
  int Sanitise(int hit) const;
  // False when the time ran out, which ends the visit.
  bool TimeGauge();
  void Activate();
  bool OwnKey(int key);
  void ToggleHelp();
  void BeginPause();
  void Unpause();
  void OpenScreen(const ScreenShortcut& s);
  void OpenTitleBox();
  void TitleYes();
  void TitleNo();
  void Finish(int result);
  void Return();

  void Draw(DrawSurface* target, int hover);
  void DrawHelp(DrawSurface* target, int column, int row);
  void DrawMarker(DrawSurface* target, int m, bool lit);

  ScreenSurface compose_;
  ScreenSurface map_sheet_;
  ScreenSurface help_sheet_;
  const char* sheet_name_ = nullptr;
  int gauge_base_ = 0;
  uint32_t start_ = 0;
  uint32_t paused_total_ = 0;
  uint32_t pause_start_ = 0;
  int paused_ = 0;
  SurfaceRect gauge_{0, 0, 0, 0};
  PlacedMarker markers_[map_layout::kMarkerCount];
};

// The scene table's entry for scene 15.
Scene* NewMapScene();
