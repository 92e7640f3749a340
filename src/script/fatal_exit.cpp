// fatal_exit.cpp: the fatal path and the engine's message box.
#include "script/fatal_exit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/message_box.h"

void ShowEngineMessageBox(const char* text, const char* caption, int style) {
  platform::MessageBox(0, text ? text : "", caption ? caption : "", static_cast<uint32_t>(style));
}

void FatalExit(const char* text, const char* caption, int style) {
  if (text) ShowEngineMessageBox(text, caption, style);
  std::fflush(nullptr);
  std::exit(1);
}
