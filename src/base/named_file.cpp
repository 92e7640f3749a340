// named_file.cpp: NamedFile, positioned whole-call reads and writes.
#include "base/named_file.h"

#include <new>

NamedFile::~NamedFile() = default;

StreamError NamedFile::SetPath(const char* text) {
  if (!text) return kStreamNullArgument;
  try {
    path_ = text;
  } catch (const std::bad_alloc&) {
    path_.clear();
    has_path_ = false;
    return kStreamOutOfMemory;
  }
  has_path_ = true;
  return kStreamOk;
}

StreamError NamedFile::WriteAt(const void* buffer, uint32_t offset, uint32_t size) {
  if (!has_path_) return kStreamOpenFailed;
  if (!buffer) return kStreamNullArgument;
  StreamError e = OpenWrite(path_.c_str());
  if (e == kStreamOk) e = Seek(offset);
  if (e == kStreamOk) e = Write(buffer, size);
  const StreamError closed = Close();
  return e != kStreamOk ? e : closed;
}

StreamError NamedFile::ReadAt(void* buffer, uint32_t offset, uint32_t size) {
  if (!has_path_) return kStreamOpenFailed;
  if (!buffer) return kStreamNullArgument;
  StreamError e = OpenRead(path_.c_str());
  if (e == kStreamOk) e = Seek(offset);
  if (e == kStreamOk) {
    uint32_t moved = 0;
    e = Read(buffer, size, &moved);
    if (e == kStreamOk && moved != size) e = kStreamIoFailed;
  }
  const StreamError closed = Close();
  return e != kStreamOk ? e : closed;
}
