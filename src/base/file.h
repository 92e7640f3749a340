// file.h: File, the thin wrapper of an open platform file with the position this
// object moved through and an end flag. Results are StreamError codes.
#pragma once

#include <cstdint>

#include "base/stream_error.h"
#include "platform/files.h"

class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  virtual ~File();

  // Each closes first; 13 when the file cannot be opened, else 0 at position 0.
  virtual StreamError OpenCreate(const char* path);  // read/write, truncated
  virtual StreamError OpenAlways(const char* path);  // read/write, kept or created
  virtual StreamError OpenRead(const char* path);    // read, must exist
  virtual StreamError OpenWrite(const char* path);   // write, truncated
  StreamError Close();

  // 12 not open, 3 null buffer, 2 for n = 0, 14 when the system call fails.
  // Without `moved`, a read that stops short of n after moving some bytes is 14;
  // moving no bytes at the end is 0 with the end flag set. With `moved`, a short
  // read is 0 and the count tells. A write that moves fewer than n bytes is 14.
  StreamError Read(void* buffer, uint32_t n, uint32_t* moved = nullptr);
  StreamError Write(const void* buffer, uint32_t n);

  uint32_t IsEof() const { return end_; }
  uint32_t Tell() const { return position_; }
  virtual StreamError Seek(uint32_t offset);
  virtual StreamError SeekEnd();
  // The file's size, or 12 when not open.
  uint32_t Size();
  bool IsOpen() const { return handle_ != nullptr; }

 protected:
  StreamError OpenWith(const char* path, platform::OpenMode mode);

  platform::FileHandle* handle_ = nullptr;
  uint32_t position_ = 0;
  uint32_t end_ = 0;
};
