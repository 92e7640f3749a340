// file.cpp: File over the platform's files piece.
#include "base/file.h"

// Moves bytes between callers and one platform handle, turning each outcome into a StreamError.
// The four open calls share OpenWith, which closes first, so one object holds at most one handle,
// and a null path still closes the old file. Read and Write advance position_ by the bytes
// actually moved, even when the call fails. A transfer that moves nothing raises end_; Seek, Close
// and a successful open lower it.
File::~File() { Close(); }

StreamError File::OpenWith(const char* path, platform::OpenMode mode) {
  Close();
  if (!path) return kStreamNullArgument;
  handle_ = platform::OpenFile(path, mode);
  if (!handle_) return kStreamOpenFailed;
  position_ = 0;
  end_ = 0;
  return kStreamOk;
}

StreamError File::OpenCreate(const char* path) {
  return OpenWith(path, platform::OpenMode::kCreateReadWrite);
}
StreamError File::OpenAlways(const char* path) {
  return OpenWith(path, platform::OpenMode::kAlwaysReadWrite);
}
StreamError File::OpenRead(const char* path) {
  return OpenWith(path, platform::OpenMode::kReadExisting);
}
StreamError File::OpenWrite(const char* path) {
  return OpenWith(path, platform::OpenMode::kWriteTruncate);
}

StreamError File::Close() {
  if (handle_) {
    platform::CloseFile(handle_);
    handle_ = nullptr;
    position_ = 0;
    end_ = 0;
  }
  return kStreamOk;
}

StreamError File::Read(void* buffer, uint32_t n, uint32_t* moved) {
  if (moved) *moved = 0;
  if (!handle_) return kStreamNotOpen;
  if (!buffer) return kStreamNullArgument;
  if (n == 0) return kStreamZeroLength;
  uint32_t got = 0;
  if (!platform::ReadFile(handle_, buffer, n, &got)) return kStreamIoFailed;
  position_ += got;
  if (got == 0) end_ = 1;
  if (moved) {
    *moved = got;
    return kStreamOk;
  }
  // With 10 bytes left and n = 16, got is 10 and the result is kStreamIoFailed; the next call gets
  // 0, raises end_ and returns kStreamOk.
  return (got == 0 || got == n) ? kStreamOk : kStreamIoFailed;
}

StreamError File::Write(const void* buffer, uint32_t n) {
  if (!handle_) return kStreamNotOpen;
  if (!buffer) return kStreamNullArgument;
  if (n == 0) return kStreamZeroLength;
  uint32_t put = 0;
  const bool ok = platform::WriteFile(handle_, buffer, n, &put);
  position_ += put;
  if (put == 0) end_ = 1;
  return (ok && put == n) ? kStreamOk : kStreamIoFailed;
}

StreamError File::Seek(uint32_t offset) {
  if (!handle_) return kStreamNotOpen;
  // The end flag drops even if the seek then fails, while position_ changes only after the
  // platform has moved.
  end_ = 0;
  if (!platform::SeekFile(handle_, offset)) return kStreamSeekFailed;
  position_ = offset;
  return kStreamOk;
}

StreamError File::SeekEnd() {
  if (!handle_) return kStreamNotOpen;
  position_ = Size();
  return platform::SeekFileEnd(handle_) ? kStreamOk : kStreamSeekFailed;
}

uint32_t File::Size() {
  if (!handle_) return kStreamNotOpen;
  const int64_t size = platform::FileSize(handle_);
  // No format here comes near 4 GiB; larger sizes are clamped.
  if (size < 0) return 0;
  return size > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}
