// stored_path.cpp: StoredPath.
#include "base/stored_path.h"

#include <new>

// Copies the caller's text; a null argument is refused and leaves the path set earlier in place.
StreamError StoredPath::Set(const char* text) {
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
