// flow_chart_scene.h: FlowChartScene, scene 3, the story's flow chart opened
// from the game, map and action-menu screens: the page of "p_flow" with a
// marker on every node the player has reached, covers over the labels not yet
// reached, the current node blinking and the hovered node's preview.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "screens/screen_hosts.h"
#include "screens/screen_scene.h"
#include "screens/screen_surface.h"

class DrawSurface;
class Scene;
struct FlowRow;

constexpr int kFlowReturn = 501;
constexpr int kFlowBlinkMs = 200;
// The local flag that holds the flag number of the current node.
constexpr int kFlowCurrentNodeFlag = 100;

enum FlowChartPhase : int {
  FLOW_PHASE_LOAD = 0,
  FLOW_PHASE_DRAW = 1,
  FLOW_PHASE_INPUT = 2,
};

class FlowChartScene : public ScreenScene {
 public:
  FlowChartScene();
  explicit FlowChartScene(ScreenHosts hosts);
  ~FlowChartScene() override;

  void Unload() override;
  int Run() override;
  void Input() override;

  // The global flag of a row's node; flag numbers outside the table read 0.
  static int32_t NodeFlag(const FlowRow& row);
  // The preview picture of a node's flag number.
  static std::string PreviewName(int32_t flag);

  int selected_row() const { return selected_row_; }
  int blink_state() const { return blink_state_; }
  bool loaded() const { return static_cast<bool>(page_); }
  int preview_loads() const { return preview_loads_; }

 private:
  void Load();
  void DrawNodes();
  void DrawHover();
  void DrawBlink();
  void LoadPreview(const FlowRow& row);
  void Return();
  bool IsRow(int index) const;

  ScreenSurface page_;
  ScreenSurface sheet_;
  ScreenSurface preview_;
  int selected_row_ = -1;
  uint32_t blink_deadline_ = 0;
  int blink_state_ = 0;
  // The picture the preview holds, and the names that were missing, so a
  // preview is read once per hover and a missing one reported once.
  std::string preview_name_;
  int preview_loads_ = 0;
  std::set<std::string> missing_previews_;
};

// The scene table's entry for scene 3.
Scene* NewFlowChartScene();
