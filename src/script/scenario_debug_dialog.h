// scenario_debug_dialog.h: the running-scenario window's dialog: 26 source
// lines around the running instruction, the marker beside the running line,
// the button that makes the window smaller, and SceDebugDlgProc.
#pragma once

#include <cstdint>

#include "platform/dialog.h"
#include "platform/window.h"

constexpr int kSceneFirstLineId = 1211;
constexpr int kSceneLineCount = 26;
constexpr int kSceneMarkedLine = 12;  // beside the marker: the running instruction's line
constexpr int kSceneShrinkButton = 1237;

constexpr int kSceneWindowWidth = 640;
constexpr int kSceneWindowHeight = 430;
// Without a usable settings file.
constexpr platform::Point kSceneWindowDefault{800, 10};

constexpr char kSceneWindowSettingName[] = "SceDebugWindowSetting.ini";

// Two thirds of each side (times the single-precision 0.6666667, truncated),
// never below the size that still shows the button and the marked line.
platform::Point ShrunkSceneWindowSize(int width, int height);

const platform::DialogTemplate& ScenarioDebugDialog();
intptr_t SceDebugDlgProc(platform::WindowHandle dialog, uint32_t message, uintptr_t wparam,
                         intptr_t lparam);
