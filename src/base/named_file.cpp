// named_file.cpp: NamedFile, positioned whole-call reads and writes.
#include "base/named_file.h"

// Wraps each transfer in its own open, seek and close on the stored path, so no handle stays open
// between calls. Close runs even after a failed step, and the first error is the one returned.
NamedFile::~NamedFile() = default;

StreamError NamedFile::WriteAt(const void* buffer, uint32_t offset, uint32_t size) {
  if (!Path()) return kStreamOpenFailed;
  if (!buffer) return kStreamNullArgument;
  StreamError e = OpenWrite(Path());
  if (e == kStreamOk) e = Seek(offset);
  if (e == kStreamOk) e = Write(buffer, size);
  const StreamError closed = Close();
  return e != kStreamOk ? e : closed;
}

StreamError NamedFile::ReadAt(void* buffer, uint32_t offset, uint32_t size) {
  if (!Path()) return kStreamOpenFailed;
  if (!buffer) return kStreamNullArgument;
  StreamError e = OpenRead(Path());
  if (e == kStreamOk) e = Seek(offset);
  if (e == kStreamOk) {
    uint32_t moved = 0;
    e = Read(buffer, size, &moved);
    // A read at the end that moves nothing is kStreamOk, so only the count shows it.
    if (e == kStreamOk && moved != size) e = kStreamIoFailed;
  }
  const StreamError closed = Close();
  return e != kStreamOk ? e : closed;
}
