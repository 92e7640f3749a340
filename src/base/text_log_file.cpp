// text_log_file.cpp: TextLogFile, lines appended by reopening the file each time.
#include "base/text_log_file.h"

#include <cstring>

TextLogFile::~TextLogFile() = default;

StreamError TextLogFile::AppendBytes(const char* text, int n) {
  if (!Path()) return kStreamOpenFailed;
  StreamError e = OpenAlways(Path());
  if (e != kStreamOk) return e;
  e = SeekEnd();
  // AppendNewlines passes null, which skips the text and leaves only the line ends.
  if (e == kStreamOk && text) e = Write(text, static_cast<uint32_t>(std::strlen(text)));
  const int lines = n < 1 ? 1 : n;
  for (int i = 0; i < lines && e == kStreamOk; ++i) e = Write("\r\n", 2);
  // The file is closed even after a failed write, and the earlier error takes precedence over the
  // one from Close.
  const StreamError closed = Close();
  return e != kStreamOk ? e : closed;
}

StreamError TextLogFile::AppendLine(const char* text, int n) {
  if (!text) return kStreamNullArgument;
  return AppendBytes(text, n);
}

// A count below 1 still writes one line end.
StreamError TextLogFile::AppendNewlines(int n) { return AppendBytes(nullptr, n); }
