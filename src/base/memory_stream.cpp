// memory_stream.cpp: MemoryStream, whole-file loads and stores through a buffer.
#include "base/memory_stream.h"

#include <cstdlib>
#include <cstring>

// Keeps a heap block with its length_ and a cursor pos_ that reads, writes and skips move between
// 0 and length_. The inherited file handle serves only LoadFromFile, which opens, fills the block
// and closes again; SaveToFile hands the block to the platform's atomic write instead. Alloc and
// AllocZeroed return kStreamOk even when memory runs out, so callers must test Data() before using
// the block.
MemoryStream::~MemoryStream() { Free(); }

StreamError MemoryStream::Alloc(int n) {
  if (n == length_) return kStreamOk;
  Free();
  if (n <= 0) return kStreamOk;
  data_ = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(n)));
  if (data_) length_ = n;
  return kStreamOk;
}

StreamError MemoryStream::AllocZeroed(int n) {
  Free();
  if (n <= 0) return kStreamOk;
  data_ = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(n), 1));
  if (data_) length_ = n;
  return kStreamOk;
}

void MemoryStream::Free() {
  std::free(data_);
  data_ = nullptr;
  pos_ = 0;
  length_ = 0;
}

StreamError MemoryStream::Grow(int n) {
  if (n <= length_) return kStreamOk;
  // realloc leaves the old block valid when it fails, so data_ is replaced only after the check.
  // Growing from 8 to 12 bytes zeroes bytes 8 to 11.
  auto* grown = static_cast<uint8_t*>(std::realloc(data_, static_cast<size_t>(n)));
  if (!grown) return kStreamOutOfMemory;
  std::memset(grown + length_, 0, static_cast<size_t>(n - length_));
  data_ = grown;
  length_ = n;
  return kStreamOk;
}

StreamError MemoryStream::Fill(int byte) {
  if (!data_) return kStreamNoData;
  std::memset(data_, byte, static_cast<size_t>(length_));
  return kStreamOk;
}

StreamError MemoryStream::SaveToFile(const char* path, int n) {
  if (!data_) return kStreamNoData;
  if (!path) return kStreamNullArgument;
  // With the position at 40 in a 100-byte buffer, n = 0 stores 40 bytes and n = 150 stores 100.
  int count = n == 0 ? pos_ : n;
  if (count > length_) count = length_;
  // Nothing to store is refused before the old file is touched.
  if (count <= 0) return kStreamZeroLength;
  switch (platform::WriteFileAtomic(path, data_, static_cast<size_t>(count))) {
    case platform::AtomicWriteResult::kOk: return kStreamOk;
    case platform::AtomicWriteResult::kOpenFailed: return kStreamOpenFailed;
    case platform::AtomicWriteResult::kWriteFailed: break;
  }
  return kStreamIoFailed;
}

StreamError MemoryStream::LoadFromFile(const char* path, int n) {
  StreamError e = OpenRead(path);
  if (e != kStreamOk) return e;
  if (n == 0) {
    const uint32_t size = File::Size();
    // A size beyond int becomes -1, so Alloc leaves no buffer and File::Read answers
    // kStreamNullArgument. An empty file ends the same way, which PackArchive::WriteNext relies
    // on.
    n = size > 0x7FFFFFFFu ? -1 : static_cast<int>(size);
  }
  Alloc(n);
  // The File:: prefix matters: the plain names would move or read within the buffer, not the file.
  e = File::Seek(0);
  if (e == kStreamOk) {
    uint32_t moved = 0;
    e = File::Read(data_, static_cast<uint32_t>(length_), &moved);
    // A file shorter than asked for is a failed load, not a partial success.
    if (e == kStreamOk && moved != static_cast<uint32_t>(length_)) e = kStreamIoFailed;
  }
  const StreamError closed = Close();
  return e != kStreamOk ? e : closed;
}

StreamError MemoryStream::Seek(uint32_t pos) {
  if (!data_) return kStreamNoData;
  if (pos < static_cast<uint32_t>(length_)) {
    pos_ = static_cast<int>(pos);
    return kStreamOk;
  }
  pos_ = length_;
  return kStreamPastEnd;
}

StreamError MemoryStream::SeekEnd() {
  if (!data_) return kStreamNoData;
  pos_ = length_ - 1;
  return kStreamOk;
}

StreamError MemoryStream::Skip(int delta) {
  if (!data_) return kStreamNoData;
  if (delta == 0) return kStreamOk;
  // The sum is widened because pos_ plus a large delta can overflow int.
  const long long target = static_cast<long long>(pos_) + delta;
  // Landing exactly on the end also counts as past it: at 8 of 10 bytes, Skip(2) sets 10 and
  // returns kStreamPastEnd.
  if (delta > 0 && target >= length_) {
    pos_ = length_;
    return kStreamPastEnd;
  }
  if (delta < 0 && target < 0) {
    pos_ = 0;
    return kStreamPastEnd;
  }
  pos_ = static_cast<int>(target);
  return kStreamOk;
}

StreamError MemoryStream::Write(const void* buffer, int n, int* count) {
  if (!data_) return kStreamNoData;
  if (!buffer) return kStreamNullArgument;
  if (n <= 0) return kStreamZeroLength;
  // At 7 of 10 bytes a request for 5 becomes 3. At the end it becomes 0 and still returns
  // kStreamOk, so callers that need all the bytes must check count.
  if (n > length_ - pos_) n = length_ - pos_;
  if (n > 0) std::memmove(data_ + pos_, buffer, static_cast<size_t>(n));
  pos_ += n;
  if (count) *count = n;
  return kStreamOk;
}

StreamError MemoryStream::Read(void* buffer, int n, int* count) {
  if (!data_) return kStreamNoData;
  if (!buffer) return kStreamNullArgument;
  if (n <= 0) return kStreamZeroLength;
  if (n > length_ - pos_) n = length_ - pos_;
  if (n > 0) std::memmove(buffer, data_ + pos_, static_cast<size_t>(n));
  pos_ += n;
  if (count) *count = n;
  return kStreamOk;
}
