// memory_stream.h: MemoryStream, a heap buffer with a position. Files are loaded
// into one whole, worked on in memory and stored back in one piece.
#pragma once

#include <cstdint>

#include "base/file.h"

class MemoryStream : public File {
 public:
  MemoryStream() = default;
  ~MemoryStream() override;

  // n equal to the length keeps contents and position; otherwise the buffer is
  // replaced by n undefined bytes (none for n <= 0, or when allocation fails).
  StreamError Alloc(int n);
  // The same with n zero bytes; the system's zeroed pages are not cleared again.
  StreamError AllocZeroed(int n);
  void Free();
  // n past the length lengthens the buffer, keeping its contents and position,
  // with zero bytes after them; 4 when that allocation fails (nothing changes).
  StreamError Grow(int n);
  StreamError Fill(int byte);
  // Stores n bytes (the bytes before the position for n = 0) as the whole file,
  // through a temporary file renamed over the old one.
  StreamError SaveToFile(const char* path, int n);
  // Loads n bytes (the whole file for n = 0); the position is not reset.
  StreamError LoadFromFile(const char* path, int n);

  // 15 without data; a position at or past the length sets it to the length, 16.
  StreamError Seek(uint32_t pos) override;
  // The position of the last byte, length - 1 (not one past it).
  StreamError SeekEnd() override;
  int Tell() const { return pos_; }
  StreamError Skip(int delta);
  // Cut to the bytes left after the position; the count moved goes to *count.
  StreamError Write(const void* buffer, int n, int* count = nullptr);
  StreamError Read(void* buffer, int n, int* count = nullptr);
  int Length() const { return length_; }
  uint8_t* Data() { return data_; }
  const uint8_t* Data() const { return data_; }

 protected:
  uint8_t* data_ = nullptr;
  int pos_ = 0;
  int length_ = 0;
};
