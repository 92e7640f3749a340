// message_box.cpp: SDL's message box, or stderr without a display.
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/encoding.h"
#include "platform/headless.h"
#include "platform/message_queue.h"

namespace platform {

namespace {

// The record is for tests; a long run without a display keeps only the newest.
constexpr size_t kLogLimit = 1000;
std::mutex g_log_mutex;
std::vector<MessageBoxRecord> g_log;

bool EnvIs(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, value) == 0;
}

bool NoDisplay() {
  if (headless::Requested() || EnvIs("SDL_VIDEODRIVER", "dummy") ||
      MessageQueue::HeadlessInstalled())
    return true;
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return !(x && *x) && !(wl && *wl);
}

}  // namespace

int MessageBox(WindowHandle owner, const char* text, const char* caption, uint32_t style) {
  const std::string text_cp932 = text ? text : "";
  const std::string caption_cp932 = caption ? caption : "";
  {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    if (g_log.size() >= kLogLimit) g_log.erase(g_log.begin());
    g_log.push_back(MessageBoxRecord{text_cp932, caption_cp932, style});
  }
  const std::string text_utf8 = ToUtf8(text_cp932);
  const std::string caption_utf8 = ToUtf8(caption_cp932);
  // The box blocks the window thread, which keeps it modal to every window.
  if (NoDisplay() ||
      !MessageQueue::Instance().backend().ShowMessageBox(owner, style, caption_utf8, text_utf8))
    std::fprintf(stderr, "%s: %s\n", caption_utf8.c_str(), text_utf8.c_str());
  return kIdOk;
}

std::vector<MessageBoxRecord> MessageBoxLog() {
  std::lock_guard<std::mutex> lock(g_log_mutex);
  return g_log;
}

void ClearMessageBoxLog() {
  std::lock_guard<std::mutex> lock(g_log_mutex);
  g_log.clear();
}

}  // namespace platform
