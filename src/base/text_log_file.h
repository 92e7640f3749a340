// text_log_file.h: TextLogFile, a log that appends each line by reopening the
// file, so a crash never loses the lines already written.
#pragma once

#include "base/file.h"
#include "base/stored_path.h"

class TextLogFile : public File {
 public:
  TextLogFile() = default;
  ~TextLogFile() override;

  void ResetCounter() { counter_ = 0; }
  void SetFlag() { flag_ = 1; }
  StreamError SetPath(const char* text) { return path_.Set(text); }
  const char* Path() const { return path_.Get(); }
  // The text, then CR LF n times (once for n < 1). An empty text reports 2.
  StreamError AppendLine(const char* text, int n = 1);
  StreamError AppendNewlines(int n);

 private:
  StreamError AppendBytes(const char* text, int n);

  StoredPath path_;
  int flag_ = 0;
  int counter_ = 0;
};
