// text_buffer.cpp: TextBuffer, CR LF lines written into and read from a page.
#include "base/text_buffer.h"

#include <cstring>

// Counts only the carriage returns before the position, so the result describes what has been
// written up to there, not the whole buffer.
StreamError TextBuffer::CountLines() {
  if (!data_) return kStreamNoData;
  int lines = 0;
  for (int i = 0; i < pos_ && i < length_; ++i)
    if (data_[i] == '\r') ++lines;
  line_count_ = lines;
  return kStreamOk;
}

StreamError TextBuffer::Create(int n) {
  Alloc(n);
  line_count_ = -1;
  // With n of 0 or less, having no buffer is the expected outcome, so only a positive size reports
  // out of memory.
  if (!data_) return n > 0 ? kStreamOutOfMemory : kStreamOk;
  pos_ = 0;
  return Fill(0);
}

StreamError TextBuffer::Save(const char* path) { return SaveToFile(path, pos_); }

StreamError TextBuffer::Load(const char* path) {
  line_count_ = -1;
  return LoadFromFile(path, 0);
}

StreamError TextBuffer::Seek(uint32_t pos) {
  // The cached count belongs to the old position; -1 makes LineCount count again.
  line_count_ = -1;
  return MemoryStream::Seek(pos);
}

// Stores n bytes at the position, keeping the last byte of the buffer free.
StreamError TextBuffer::Put(const char* bytes, int n) {
  // Summed in 64 bits so a large n cannot wrap. With length 10 and position 7, 2 bytes fit (9 <
  // 10) but 3 are refused.
  if (static_cast<long long>(pos_) + n >= length_) return kStreamPastEnd;
  std::memcpy(data_ + pos_, bytes, static_cast<size_t>(n));
  // A known count is kept up to date here; an unknown one stays -1 until LineCount needs it.
  if (line_count_ != -1)
    for (int i = 0; i < n; ++i)
      if (bytes[i] == '\r') ++line_count_;
  pos_ += n;
  return kStreamOk;
}

StreamError TextBuffer::WriteString(const char* text) {
  if (!data_) return kStreamNoData;
  if (!text) return kStreamNullArgument;
  const size_t n = std::strlen(text);
  if (n >= static_cast<size_t>(length_)) return kStreamPastEnd;
  return Put(text, static_cast<int>(n));
}

StreamError TextBuffer::WriteLine(const char* text) {
  const StreamError e = WriteString(text);
  if (e != kStreamOk) return e;
  return Put("\r\n", 2);
}

StreamError TextBuffer::WriteNewlines(int n) {
  if (!data_) return kStreamNoData;
  if (n <= 0) return kStreamOk;
  // The whole run is checked first, so either all n pairs are written or none, and the results of
  // Put can be ignored.
  if (static_cast<long long>(pos_) + 2LL * n >= length_) return kStreamPastEnd;
  for (int i = 0; i < n; ++i) Put("\r\n", 2);
  return kStreamOk;
}

StreamError TextBuffer::PadToColumn(int col) {
  if (!data_) return kStreamNoData;
  const int c = Column();
  if (col == c) return kStreamOk;
  if (c < col) {
    if (static_cast<long long>(pos_) + (col - c) >= length_) return kStreamPastEnd;
    std::memset(data_ + pos_, ' ', static_cast<size_t>(col - c));
    pos_ += col - c;
    return kStreamOk;
  }
  // Going left only moves the position: from column 12 to 8 it steps back 4 bytes, which stay in
  // the buffer until overwritten.
  const int back = c - col;
  pos_ -= back > pos_ ? pos_ : back;
  return kStreamOk;
}

char* TextBuffer::ReadLine(char* buffer, int max) {
  if (!data_ || !buffer) return nullptr;
  int n = 0;
  while (pos_ < length_ && data_[pos_] != '\r') {
    // Bytes beyond max are dropped but still passed over, so the next call starts on the next
    // line.
    if (n < max) buffer[n++] = static_cast<char>(data_[pos_]);
    ++pos_;
  }
  if (pos_ < length_ && data_[pos_] == '\r') {
    ++pos_;
    if (pos_ < length_ && data_[pos_] == '\n') ++pos_;
  }
  buffer[n] = '\0';
  return buffer;
}

int TextBuffer::LineCount() {
  if (!data_) return kStreamNoData;
  if (line_count_ == -1) CountLines();
  return line_count_;
}

int TextBuffer::Column() const {
  if (!data_) return kStreamNoData;
  int i = pos_ < length_ ? pos_ : length_;
  int col = 0;
  // Counts bytes back to the last line feed: after "ab\r\ncde" the column is 3.
  while (i > 0 && data_[i - 1] != '\n') {
    --i;
    ++col;
  }
  return col;
}
