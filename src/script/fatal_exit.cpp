// fatal_exit.cpp: the fatal path and the engine's message box.
#include "script/fatal_exit.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/encoding.h"

void ShowEngineMessageBox(const char* text, const char* caption, int /*style*/) {
  // Until a modal box exists on this platform, the text goes to stderr, which is
  // where a headless run shows boxes anyway.
  const std::string line = platform::ToUtf8(caption ? caption : "") + ": " + platform::ToUtf8(text ? text : "");
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

void FatalExit(const char* text, const char* caption, int style) {
  if (text) ShowEngineMessageBox(text, caption, style);
  std::exit(1);
}
