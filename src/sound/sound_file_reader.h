// sound_file_reader.h: the read-only file through which pack members and
// streamed sound files are read. A missing file is a failure; nothing is created.
#pragma once

#include "base/file.h"

class SoundFileReader : public File {
 public:
  ~SoundFileReader() override;
  StreamError OpenRead(const char* path) override;  // 13 on failure, else 0
};
