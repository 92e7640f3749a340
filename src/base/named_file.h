// named_file.h: NamedFile, a File that keeps its path and reads or writes a block
// at an offset in one call (opening and closing the file around it).
#pragma once

#include <cstdint>

#include "base/file.h"
#include "base/stored_path.h"

class NamedFile : public File {
 public:
  NamedFile() = default;
  ~NamedFile() override;

  // 3 for null, 4 when out of memory.
  StreamError SetPath(const char* text) { return path_.Set(text); }
  // Null until set.
  const char* Path() const { return path_.Get(); }

  // Recreates the file empty, then writes size bytes at offset.
  StreamError WriteAt(const void* buffer, uint32_t offset, uint32_t size);
  // Reads exactly size bytes at offset; a file too short for them is 14.
  StreamError ReadAt(void* buffer, uint32_t offset, uint32_t size);

 private:
  StoredPath path_;
};
