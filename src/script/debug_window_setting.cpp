// debug_window_setting.cpp: DebugWindowSetting's strict reader and its writer.
#include "script/debug_window_setting.h"

#include <algorithm>
#include <cstdio>

#include "base/file.h"
#include "base/text_buffer.h"
#include "platform/files.h"
#include "platform/window_placement.h"

namespace {

// Keeps a window's top left corner in a small text file as two decimal numbers, x then y, parted
// by white space. Position reads the file through Read and Parse and clamps the result to the
// desktop; SavePosition takes the window's rectangle and writes the corner with Write. Reading is
// strict, and a file that fails any check leaves the caller's point untouched, which is how the
// fallback survives.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void SkipSpace(const char* text, size_t n, size_t* i) {
  while (*i < n && IsSpace(text[*i])) ++*i;
}

bool ReadNumber(const char* text, size_t n, size_t* i, int* value) {
  const bool negative = *i < n && text[*i] == '-';
  if (negative) ++*i;
  const size_t first = *i;
  long v = 0;
  while (*i < n && text[*i] >= '0' && text[*i] <= '9') {
    v = v * 10 + (text[*i] - '0');
    // Checked after every digit, so a long run of digits is refused before the value can grow far
    // past the limit.
    if (v > DebugWindowSetting::kCoordinateLimit) return false;
    ++*i;
  }
  // A lone minus sign or an empty rest has no digits and is refused.
  if (*i == first) return false;
  *value = static_cast<int>(negative ? -v : v);
  return true;
}

}  // namespace

bool DebugWindowSetting::Parse(const char* text, size_t n, platform::Point* at) {
  if (!text || !at || n > static_cast<size_t>(kMaxFileBytes)) return false;
  size_t i = 0;
  platform::Point p;
  SkipSpace(text, n, &i);
  if (!ReadNumber(text, n, &i, &p.x)) return false;
  const size_t gap = i;
  SkipSpace(text, n, &i);
  // White space between the numbers is required: "12-5" fails here, although -5 alone would read
  // as a number.
  if (i == gap || !ReadNumber(text, n, &i, &p.y)) return false;
  SkipSpace(text, n, &i);
  if (i != n) return false;
  *at = p;
  return true;
}

bool DebugWindowSetting::Read(const std::string& path, platform::Point* at) {
  File file;
  if (file.OpenRead(path.c_str()) != kStreamOk) return false;
  const uint32_t size = file.Size();
  char text[kMaxFileBytes];
  uint32_t moved = 0;
  // The size is checked before the read because the buffer holds just kMaxFileBytes; a short read
  // is refused too.
  if (size == 0 || size > static_cast<uint32_t>(kMaxFileBytes) ||
      file.Read(text, size, &moved) != kStreamOk || moved != size)
    return false;
  return Parse(text, moved, at);
}

bool DebugWindowSetting::Write(const std::string& path, platform::Point at) {
  char left[16], top[16];
  std::snprintf(left, sizeof left, "%d", at.x);
  std::snprintf(top, sizeof top, "%d", at.y);
  TextBuffer page;
  return page.Create(kMaxFileBytes) == kStreamOk && page.WriteLine(left) == kStreamOk &&
         page.WriteString(top) == kStreamOk && page.Save(path.c_str()) == kStreamOk;
}

std::string DebugWindowSetting::PathOf(const char* name) {
  return platform::ProgramFolder() + name;
}

platform::Point DebugWindowSetting::Clamp(platform::Point at, int width, int height,
                                          const platform::Rect& desktop) {
  // The low edge is applied last and wins when the window is larger than the desktop. On 0 to
  // 1920, a width of 400 at 1800 moves to 1520, while a width of 2000 at 100 gives -80 and then 0.
  const auto fit = [](int v, int size, int low, int high) {
    return std::max(low, std::min(v, high - size));
  };
  return platform::Point{fit(at.x, width, desktop.left, desktop.right),
                         fit(at.y, height, desktop.top, desktop.bottom)};
}

platform::Point DebugWindowSetting::Position(const char* name, platform::Point fallback, int width,
                                             int height) {
  platform::Point at = fallback;
  // The result can be ignored, since a failed read leaves the fallback in place, and that is
  // clamped as well.
  Read(PathOf(name), &at);
  return Clamp(at, width, height, platform::GetDesktopRect());
}

bool DebugWindowSetting::SavePosition(platform::WindowHandle window, const char* name) {
  platform::Rect r;
  return platform::GetWindowRect(window, &r) && Write(PathOf(name), platform::Point{r.left, r.top});
}
