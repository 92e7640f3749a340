// sound_file_reader.cpp: opening a sound file for reading only.
#include "sound/sound_file_reader.h"

SoundFileReader::~SoundFileReader() { Close(); }

StreamError SoundFileReader::OpenRead(const char* path) {
  Close();
  if (!path) return kStreamOpenFailed;
  return OpenWith(path, platform::OpenMode::kReadExisting) == kStreamOk ? kStreamOk
                                                                        : kStreamOpenFailed;
}
