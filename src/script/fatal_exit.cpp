// fatal_exit.cpp: the fatal path and the engine's message box.
#include "script/fatal_exit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/message_box.h"
#include "platform/sj_literal.h"

void ShowEngineMessageBox(const char* text, const char* caption, int style) {
  platform::MessageBox(0, text ? text : "", caption ? caption : "", static_cast<uint32_t>(style));
}

namespace {
void (*g_fatal_cleanup)() = nullptr;
}  // namespace

void SetFatalCleanup(void (*cleanup)()) { g_fatal_cleanup = cleanup; }

void FatalExit(const char* text, const char* caption, int style) {
  if (text) ShowEngineMessageBox(text, caption, style);
  if (void (*cleanup)() = g_fatal_cleanup) {
    g_fatal_cleanup = nullptr;  // a failure inside the cleanup must not loop
    cleanup();
  }
  std::fflush(nullptr);
  std::_Exit(1);
}

void FatalOutOfMemory(const char* caption) {
  FatalExit(u8"メモリ確保に失敗しました"_sj, caption, static_cast<int>(platform::kMbIconWarning));
}
