// stored_path.h: StoredPath, the path a file object keeps between calls (null
// until set); NamedFile and TextLogFile reopen their file by it.
#pragma once

#include <string>

#include "base/stream_error.h"

class StoredPath {
 public:
  // 3 for null, 4 when out of memory (the path is then unset).
  StreamError Set(const char* text);
  const char* Get() const { return has_path_ ? path_.c_str() : nullptr; }

 private:
  std::string path_;
  bool has_path_ = false;
};
