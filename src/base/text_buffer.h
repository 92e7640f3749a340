// text_buffer.h: TextBuffer, a MemoryStream used as a page of CR LF text lines.
// One byte of the buffer always stays free.
#pragma once

#include "base/memory_stream.h"

class TextBuffer : public MemoryStream {
 public:
  TextBuffer() = default;

  StreamError CountLines();
  StreamError Create(int n);           // n zero bytes
  StreamError Save(const char* path);  // the bytes before the position
  StreamError Load(const char* path);
  StreamError Seek(uint32_t pos) override;
  StreamError WriteLine(const char* text);
  StreamError WriteString(const char* text);
  StreamError WriteNewlines(int n);
  StreamError PadToColumn(int col);
  // The next line (without CR LF), at most max bytes into buffer (max + 1);
  // null without data or buffer.
  char* ReadLine(char* buffer, int max);
  int LineCount();
  int Column() const;

 private:
  StreamError Put(const char* bytes, int n);
  int line_count_ = -1;
};
