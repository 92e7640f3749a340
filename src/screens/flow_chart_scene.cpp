// flow_chart_scene.cpp: the flow chart's page, its nodes, covers, blinking
// current node and previews, and the way back to the game screen.
#include "screens/flow_chart_scene.h"

#include <cstdio>
#include <iterator>
#include <new>

#include "graphics/draw_surface.h"
#include "platform/clock.h"
#include "screens/screens_globals.h"
#include "script/flow_row.h"

namespace {

// Shows the story's flow chart, where global flags decide which nodes and labels are visible. Run
// goes from loading through composing to input. The page is composed once per visit and then
// serves as the clean background: each input step copies it back to the screen and draws the
// preview, the lit marker and the blinking current node on top. A node's row index is also its hit
// area, so the hover leads straight back to its table row. Leaving sets the phase back to loading,
// and the next visit composes the page afresh.
constexpr int kKeyUp = 38, kKeyDown = 40;

// The sheet "p_flow".
constexpr const char* kSheetName = "p_flow";
constexpr SurfaceRect kPage{0, 0, 1024, 768};
constexpr SurfaceRect kMarker{0, 803, 13, 816};
constexpr SurfaceRect kLitMarker{13, 803, 26, 816};
constexpr int kMarkerSize = 13;
constexpr SurfaceRect kInfoArea{609, 30, 1005, 136};
constexpr SurfaceRect kLitReturn{176, 768, 352, 803};
constexpr int kReturnX = 829, kReturnY = 715, kReturnWidth = 176, kReturnHeight = 35;
constexpr int kCoverX = 352, kCoverTop = 768, kCoverWidth = 104, kCoverHeight = 20;

// The part of the screen the hover drawing restores each frame.
constexpr SurfaceRect kHoverArea{53, 0, 1024, 768};
constexpr SurfaceRect kPreviewRect{0, 0, 624, 100};
constexpr int kPreviewX = 362, kPreviewY = 25;

// The labels covered until their global flag is set; cover k is row k of the sheet.
struct Cover {
  int flag;
  int x, y;
};
// The position in this list selects the sheet row, so entries cannot be reordered without changing
// the sheet. The fifth, for flag 25, has k = 4 and is cut from y 768 + 80 = 848 to 868.
constexpr Cover kCovers[] = {
    {20, 513, 176}, {21, 513, 236}, {22, 513, 296}, {23, 513, 356}, {25, 513, 440},
    {35, 513, 500}, {26, 513, 560}, {27, 789, 176}, {30, 789, 260}, {28, 789, 320},
    {29, 789, 380}, {31, 789, 464}, {37, 789, 524},
};

// Node 173 has a second preview for the time before the flag that tells the
// two branches apart is set.
constexpr int32_t kTwoPreviewFlag = 173;
constexpr int kBranchFlag = 27;

int32_t GlobalFlag(int32_t n) {
  // A number outside the flag array reads as 0, so a row with such a flag counts as not reached
  // and nothing is read past the array.
  return n >= 0 && n < FLAG_COUNT ? g_system_data.payload().global_flags[n] : 0;
}

// A marker of the row's node: the shape is the node's mask on the sheet.
void DrawMarker(DrawSurface* target, DrawSurface* sheet, const FlowRow& row,
                const SurfaceRect& picture) {
  target->BltMasked(row.x, row.y, sheet, &picture, sheet, row.marker_x, row.marker_y);
}

}  // namespace

Scene* NewFlowChartScene() { return new (std::nothrow) FlowChartScene(); }

FlowChartScene::FlowChartScene() : FlowChartScene(EngineScreenHosts()) {}

FlowChartScene::FlowChartScene(ScreenHosts hosts) : ScreenScene(SCENE_FLOW_CHART, hosts) {}

FlowChartScene::~FlowChartScene() { Unload(); }

int32_t FlowChartScene::NodeFlag(const FlowRow& row) { return GlobalFlag(row.flag); }

std::string FlowChartScene::PreviewName(int32_t flag) {
  char name[32];
  const bool early = flag == kTwoPreviewFlag && GlobalFlag(kBranchFlag) == 0;
  // Flag 7 gives "p_flow007". Flag 173 gives "p_flow173b" while flag 27 is 0 and "p_flow173"
  // afterwards.
  std::snprintf(name, sizeof name, early ? "p_flow%03db" : "p_flow%03d", static_cast<int>(flag));
  return name;
}

bool FlowChartScene::IsRow(int index) const {
  return index >= 0 && index < g_define_table.FlowRowCount();
}

void FlowChartScene::Load() {
  page_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
  preview_.Ensure(SURFACE_KIND_HEAP);
  if (!sheet_ && sheet_.Ensure(SURFACE_KIND_HEAP)) g_app.LoadImage(sheet_.get(), kSheetName);
}

void FlowChartScene::Unload() {
  page_.Release();
  sheet_.Release();
  preview_.Release();
  // The name has to go with the surface. If it stayed, LoadPreview would take the picture as still
  // loaded and leave the new surface empty.
  preview_name_.clear();
}

void FlowChartScene::DrawNodes() {
  DrawSurface* page = page_.get();
  // Clears the areas of the previous screen first, so that only reached nodes and the return
  // button respond.
  g_input.DisableHitAreas();
  for (int i = 0; i < g_define_table.FlowRowCount(); ++i) {
    const FlowRow& row = g_define_table.GetFlowRow(i);
    // An unreached node gets neither marker nor hit area, so it cannot be hovered and its preview
    // stays hidden.
    if (NodeFlag(row) <= 0) continue;
    DrawMarker(page, sheet_.get(), row, kMarker);
    g_input.SetHitArea(i, row.x, row.y, kMarkerSize, kMarkerSize);
  }
  g_input.SetHitArea(kFlowReturn, kReturnX, kReturnY, kReturnWidth, kReturnHeight);
  for (int k = 0; k < static_cast<int>(std::size(kCovers)); ++k) {
    if (GlobalFlag(kCovers[k].flag) != 0) continue;
    const SurfaceRect cover{kCoverX, kCoverTop + kCoverHeight * k, kCoverX + kCoverWidth,
                            kCoverTop + kCoverHeight * (k + 1)};
    page->Blt(kCovers[k].x, kCovers[k].y, sheet_.get(), &cover);
  }
}

void FlowChartScene::LoadPreview(const FlowRow& row) {
  const std::string name = PreviewName(row.flag);
  // DrawHover calls this on every step while a node is hovered; the comparison keeps the file from
  // being read each time.
  if (name == preview_name_) return;
  // Remembered before the load is tried, so a failed load is not repeated on the next step either.
  preview_name_ = name;
  if (missing_previews_.count(name)) {
    preview_.get()->Destroy();  // nothing to show, and nothing to say again
    return;
  }
  ++preview_loads_;
  if (g_app.LoadImage(preview_.get(), name.c_str()) == 0) missing_previews_.insert(name);
}

void FlowChartScene::DrawHover() {
  DrawSurface* screen = g_app.screen();
  if (!screen) return;
  // Restoring the page removes the preview, lit marker and blink of the step before.
  screen->Blt(kHoverArea.x0, kHoverArea.y0, page_.get(), &kHoverArea);
  if (IsRow(hover_)) {
    const FlowRow& row = g_define_table.GetFlowRow(hover_);
    if (NodeFlag(row) != 0) {
      LoadPreview(row);
      screen->Blt(kPreviewX, kPreviewY, preview_.get(), &kPreviewRect);
      DrawMarker(screen, sheet_.get(), row, kLitMarker);
    }
  } else {
    screen->Blt(kInfoArea.x0, kInfoArea.y0, sheet_.get(), &kInfoArea);
  }
  if (hover_ == kFlowReturn) screen->Blt(kReturnX, kReturnY, sheet_.get(), &kLitReturn);
}

void FlowChartScene::DrawBlink() {
  const uint32_t now = platform::TimeGetTime();
  // The signed difference stays right when the 32-bit clock wraps. With a deadline of 0xFFFFFFF0
  // and a time of 0x10 it is 32, so the deadline has passed, where a plain comparison would say it
  // had not.
  if (static_cast<int32_t>(now - blink_deadline_) >= 0) {
    blink_state_ = 1 - blink_state_;
    // Counted from now and not from the old deadline, so a long pause causes one change and not a
    // burst of them.
    blink_deadline_ = now + kFlowBlinkMs;
  }
  if (!IsRow(selected_row_) || !g_app.screen()) return;
  const FlowRow& row = g_define_table.GetFlowRow(selected_row_);
  if (blink_state_ == 0) {
    const SurfaceRect under{row.x, row.y, row.x + kMarkerSize, row.y + kMarkerSize};
    // Taken from the sheet and not from the page, because the page already carries the unlit
    // marker. The node thus alternates between the bare chart and the lit marker. Drawn after the
    // hover, this also overrides a lit marker on the same node.
    g_app.screen()->Blt(row.x, row.y, sheet_.get(), &under);
  } else {
    DrawMarker(g_app.screen(), sheet_.get(), row, kLitMarker);
  }
}

int FlowChartScene::Run() {
  switch (phase_) {
    case FLOW_PHASE_LOAD:
      Load();
      // Falls through, so the page is composed in the same call as the loading.
      phase_ = FLOW_PHASE_DRAW;
      [[fallthrough]];
    case FLOW_PHASE_DRAW: {
      if (!page_ || !sheet_ || !preview_) break;  // no renderer: nothing to show
      page_.get()->Blt(0, 0, sheet_.get(), &kPage);
      DrawNodes();
      hosts_.picture->PlayTransition(page_.get(), kTransitionScreen, &kPage);
      ResetHover();
      phase_ = FLOW_PHASE_INPUT;
      const int32_t current = g_save_store.current().play.local_flags[kFlowCurrentNodeFlag];
      // The first row whose flag equals the current node's wins. If none matches, the index stays
      // -1 and DrawBlink draws nothing.
      selected_row_ = -1;
      for (int i = 0; i < g_define_table.FlowRowCount() && selected_row_ < 0; ++i)
        if (g_define_table.GetFlowRow(i).flag == current) selected_row_ = i;
      blink_state_ = 0;
      blink_deadline_ = platform::TimeGetTime() + kFlowBlinkMs;
      break;
    }
    case FLOW_PHASE_INPUT:
      Input();
      // Input may have gone back to the game; drawing the hover then would paint the chart over
      // the new scene's picture.
      if (g_app.current_scene() == SCENE_FLOW_CHART) {
        DrawHover();
        DrawBlink();
      }
      break;
    default: break;
  }
  UnloadIfLeft();
  Present();
  return 0;
}

void FlowChartScene::Input() {
  InputActions actions;
  actions.redraw = [](int) {};  // the hover is drawn every frame
  actions.activate = [this] {
    // Nodes only show a preview under the hover. Activating one does nothing, since the return
    // button is the only target.
    if (hover_ != kFlowReturn) return;
    PlayClickSound();
    Return();
  };
  actions.back = [this] { Return(); };
  actions.move_focus = [this](int key) {
    // Up and Down only take the focus as the hover; Left and Right are no
    // keys of this screen.
    if (key == kKeyUp || key == kKeyDown || focus_ >= 0)
      drawn_ = focus_;
    else
      focus_ = g_input.HitTest(g_app.window());
  };
  StepInput(actions);
}

void FlowChartScene::Return() {
  ReturnWithWorkSurface();
  // The flags and the current node can change before the next visit, so it must go through loading
  // and composing again.
  phase_ = FLOW_PHASE_LOAD;
}
