// message_box.h: the modal message box, with CP932 text and caption. Without a
// display (QUILVE_HEADLESS=1, the dummy video driver, or no display at all)
// the caption and text go to stderr and nothing blocks. Every box shown is
// also recorded, so tests can see what the player would have been told.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

// Style bits of the box, by their Windows values.
constexpr uint32_t kMbOk = 0x00;
constexpr uint32_t kMbIconError = 0x10;
constexpr uint32_t kMbIconWarning = 0x30;  // also the exclamation icon
constexpr uint32_t kMbIconInformation = 0x40;
constexpr int kIdOk = 1;

// Shows the box over the owner (0: none) and returns kIdOk once it is closed.
int MessageBox(WindowHandle owner, const char* text, const char* caption, uint32_t style);

struct MessageBoxRecord {
  std::string text;     // CP932, as given
  std::string caption;  // CP932, as given
  uint32_t style = 0;
};

// The boxes shown since the last clear, oldest first (at most the newest 1000).
std::vector<MessageBoxRecord> MessageBoxLog();
void ClearMessageBoxLog();

}  // namespace platform
