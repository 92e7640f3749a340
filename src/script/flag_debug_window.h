// flag_debug_window.h: FlagDebugWindow, the FLAG WINDOW of the debug modes:
// pages of 50 local and 50 global flags, the last changed flag of each kind
// on white, the edit rows that set a flag, and the sound labels. It writes
// into the dialog it is given (flag_debug_dialog.h); without one it keeps its
// state and shows nothing.
#pragma once

#include <cstdint>

#include "platform/dialog.h"
#include "platform/window.h"
#include "script/system_data_layout.h"

class FlagWindowHost;

class FlagDebugWindow {
 public:
  static constexpr int kFlagsPerPage = 50;
  static constexpr int kRowsPerColumn = 10;
  static constexpr int kColumns = 5;
  // Enough pages for every flag.
  static constexpr int kLastPage = FLAG_COUNT / kFlagsPerPage - 1;
  static constexpr int kSoundLabelCount = 13;

  FlagDebugWindow() = default;
  FlagDebugWindow(const FlagDebugWindow&) = delete;
  FlagDebugWindow& operator=(const FlagDebugWindow&) = delete;
  virtual ~FlagDebugWindow();

  void SetHost(FlagWindowHost* host) { host_ = host; }

  // Pages 0, no highlight, height switch 0, no flag changed, a white brush.
  void Init(platform::WindowHandle dialog);
  void DeleteBrush();

  // The page's names and values; the last changed flag of that kind is on
  // white when it is on the page, and no other flag is.
  void ShowLocalPage();
  void ShowGlobalPage();
  // The page's names and values, the highlight as it is.
  void RefreshLocalPage();
  void RefreshGlobalPage();
  void Refresh();

  // An instruction changed a flag: the sound, the mark, both pages.
  void OnFlagChanged(uint8_t tag, int number);
  // Sound label index (0 to 12) shows " " and the text; other indexes nothing.
  void SetLabel(int index, const char* text);

  // tag '?' is global, anything else local; numbers outside the flags read 0.
  int32_t GetFlag(uint8_t tag, int number) const;
  // Writes the flag and refreshes its half (the system data is not saved).
  // False, changing nothing, for a number outside the flags.
  bool SetFlag(uint8_t tag, int number, int32_t value);

  // The flag whose value field is under the client point, its tag ('>' or
  // '?') in *tag; -1 when the point is on no value column.
  int HitTest(platform::Point client, uint8_t* tag) const;

  void LocalPageUp();
  void LocalPageDown();
  void GlobalPageUp();
  void GlobalPageDown();

  // The white brush for the highlighted value texts, else 0.
  platform::BrushHandle OnCtlColorStatic(int control) const;

  // The dialog's own steps: the edit row of a clicked flag, its SET (false
  // when the row's number or value is no number or outside the flags; the
  // row then stays open), and the height button.
  void OpenEditRow(uint8_t tag, int number);
  bool ApplyEditRow(uint8_t tag);
  void ToggleHeight();

  platform::WindowHandle dialog() const { return dialog_; }
  int local_page() const { return local_page_; }
  int global_page() const { return global_page_; }
  // Control ids of the highlighted value texts, 0 for none.
  int highlighted_local() const { return highlighted_local_; }
  int highlighted_global() const { return highlighted_global_; }
  int height_switch() const { return height_switch_; }

 private:
  void ShowPage(bool global, bool mark);
  int32_t* Flags(uint8_t tag) const;

  FlagWindowHost* host_ = nullptr;
  int32_t local_page_ = 0;
  int32_t global_page_ = 0;
  platform::WindowHandle dialog_ = 0;
  platform::BrushHandle brush_ = 0;
  int highlighted_local_ = 0;
  int highlighted_global_ = 0;
  int32_t height_switch_ = 0;
  int16_t last_local_ = -1;
  int16_t last_global_ = -1;
};
