// scenario_debug_dialog.cpp: the running-scenario window's controls and
// SceDebugDlgProc.
#include "script/scenario_debug_dialog.h"

#include <algorithm>
#include <vector>

#include "platform/sj_literal.h"
#include "platform/window_placement.h"
#include "script/debug_window_setting.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::Rect;

// Lays out the running-scenario window and handles its messages. The layout constants place the
// controls and also set the smallest size Shrink allows, so moving a line or the button changes
// both. SceneDialog builds the control list once, ScenarioDebugDialog hands out its template, and
// SceDebugDlgProc places the window, shrinks it and saves its position.
constexpr int kLineLeft = 18, kLineRight = 634;
constexpr int kLineTop = 34, kLinePitch = 15, kLineHeight = 14;
constexpr Rect kShrinkButton{kLineLeft, 6, kLineLeft + 140, 28};
constexpr int kMargin = 6;
// 158 for the button's right edge plus 6 gives 164.
constexpr int kMinWidth = kShrinkButton.right + kMargin;
// The marked line starts at 34 + 15 * 12 = 214; with its height of 14 and the margin this gives
// 234.
constexpr int kMinHeight = kLineTop + kLinePitch * kSceneMarkedLine + kLineHeight + kMargin;
constexpr float kShrinkFactor = 0.6666667f;

// The template points into the controls vector, so the list must not change after construction,
// and a copied object would still point at the first one's list.
struct SceneDialog {
  std::vector<ControlTemplate> controls;
  platform::DialogTemplate dialog{};

  SceneDialog() {
    // Tops run from 34 to 409, so the last line ends at 423, inside the height of 430. The ids run
    // from 1211 to 1236, just below the button's 1237.
    for (int k = 0; k < kSceneLineCount; ++k) {
      const int top = kLineTop + kLinePitch * k;
      controls.push_back({ControlKind::kStatic, kSceneFirstLineId + k,
                          Rect{kLineLeft, top, kLineRight, top + kLineHeight},
                          u8"スタティック"_sj});
    }
    const int marked = kLineTop + kLinePitch * kSceneMarkedLine;
    controls.push_back({ControlKind::kStatic, platform::kNoControlId,
                        Rect{3, marked, kLineLeft, marked + kLineHeight}, u8"＊"_sj});
    controls.push_back(
        {ControlKind::kButton, kSceneShrinkButton, kShrinkButton, u8"ウィンドウを小さくする"_sj});
    // Filled in last, because a further push_back could move the array that controls.data() points
    // to.
    dialog = platform::DialogTemplate{u8"実行中のシナリオ表示"_sj,
                                      kSceneWindowWidth,
                                      kSceneWindowHeight,
                                      u8"ＭＳ ゴシック"_sj,
                                      -11,
                                      controls.data(),
                                      controls.size()};
  }
};

// Works from the present size, so each press shrinks the window further until the minimum is
// reached. The position 0, 0 is ignored because of kSwpNoMove.
void Shrink(platform::WindowHandle dialog) {
  Rect r;
  if (!platform::GetWindowRect(dialog, &r)) return;
  const platform::Point size = ShrunkSceneWindowSize(r.right - r.left, r.bottom - r.top);
  platform::SetWindowPos(
      dialog, 0, 0, size.x, size.y,
      platform::kSwpNoMove | platform::kSwpShowWindow | platform::kSwpNoActivate);
}

}  // namespace

platform::Point ShrunkSceneWindowSize(int width, int height) {
  const auto shrink = [](int side, int minimum) {
    const int shrunk = static_cast<int>(static_cast<float>(side) * kShrinkFactor);
    // Taking the smaller of side and minimum keeps a small window from growing. A width of 640
    // gives 426, 200 gives 133 and is raised to 164, and 150 stays 150.
    return std::max(shrunk, std::min(side, minimum));
  };
  return platform::Point{shrink(width, kMinWidth), shrink(height, kMinHeight)};
}

const platform::DialogTemplate& ScenarioDebugDialog() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const SceneDialog dialog;
  return dialog.dialog;
}

intptr_t SceDebugDlgProc(platform::WindowHandle dialog, uint32_t message, uintptr_t wparam,
                         intptr_t) {
  switch (message) {
    case platform::kWmInitDialog: {
      const platform::Point at = DebugWindowSetting::Position(
          kSceneWindowSettingName, kSceneWindowDefault, kSceneWindowWidth, kSceneWindowHeight);
      // Shown beside the game, which keeps the input focus.
      platform::SetWindowPos(
          dialog, at.x, at.y, 0, 0,
          platform::kSwpNoSize | platform::kSwpShowWindow | platform::kSwpNoActivate);
      return 1;
    }
    case platform::kWmCommand:
      // The low 16 bits hold the control's id; the upper ones carry the notification code.
      if ((wparam & 0xFFFF) == kSceneShrinkButton)
        Shrink(dialog);
      else if ((wparam & 0xFFFF) == platform::kIdCancel)
        platform::EndDialog(dialog);
      return 1;
    case platform::kWmClose:
    case platform::kWmDestroy:
      // Saved before EndDialog, while the window still has a position to read.
      DebugWindowSetting::SavePosition(dialog, kSceneWindowSettingName);
      platform::EndDialog(dialog);
      return 1;
    default: return 0;
  }
}
