// flag_debug_dialog.h: the FLAG WINDOW's dialog: its control ids, its layout
// in client pixels and FlagDebugDlgProc, whose creation parameter is the
// FlagDebugWindow it works on.
#pragma once

#include <cstdint>

#include "platform/dialog.h"
#include "platform/window.h"

// Entry i (0 to 49) of a page: column i / 10, row i % 10.
constexpr int FlagLocalNameId(int i) { return 1001 + 2 * i; }
constexpr int FlagLocalValueId(int i) { return 1002 + 2 * i; }
constexpr int FlagGlobalNameId(int i) { return 1103 + 2 * i; }
constexpr int FlagGlobalValueId(int i) { return 1104 + 2 * i; }
constexpr int FlagSoundLabelId(int index) { return 1213 + index; }

constexpr int kFlagLocalPrevious = 1101;
constexpr int kFlagLocalNext = 1102;
constexpr int kFlagGlobalPrevious = 1203;
constexpr int kFlagGlobalNext = 1204;
constexpr int kFlagHeightToggle = 1205;

// An edit row: the flag's name, its value edit and its SET button.
struct FlagEditRowIds {
  int name;
  int edit;
  int set;
};
constexpr FlagEditRowIds kFlagLocalRow{1206, 1207, 1210};
constexpr FlagEditRowIds kFlagGlobalRow{1208, 1209, 1211};

// Value fields: column c from x 41 + 75c, 34 wide; rows 18 apart from y 5
// (local) and 201 (global). The click areas of the columns.
constexpr int kFlagValueLeft = 41;
constexpr int kFlagValueWidth = 34;
constexpr int kFlagColumnPitch = 75;
constexpr int kFlagRowPitch = 18;
constexpr int kFlagLocalRowTop = 5;
constexpr int kFlagGlobalRowTop = 201;
constexpr platform::Rect FlagLocalColumn(int c) {
  return platform::Rect{kFlagValueLeft + kFlagColumnPitch * c, 4,
                        kFlagValueLeft + kFlagValueWidth + kFlagColumnPitch * c, 185};
}
constexpr platform::Rect FlagGlobalColumn(int c) {
  return platform::Rect{kFlagValueLeft + kFlagColumnPitch * c, 201,
                        kFlagValueLeft + kFlagValueWidth + kFlagColumnPitch * c, 381};
}

// The whole client area; the window opens at half the height (the local half).
constexpr int kFlagWindowWidth = 699;
constexpr int kFlagWindowHeight = 394;

constexpr char kFlagWindowSettingName[] = "FlagDebugWindowSetting.ini";

const platform::DialogTemplate& FlagDebugDialog();
intptr_t FlagDebugDlgProc(platform::WindowHandle dialog, uint32_t message, uintptr_t wparam,
                          intptr_t lparam);
