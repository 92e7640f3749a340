// flag_window_host.h: FlagWindowHost, what the FLAG WINDOW needs of the rest
// of the program: the two flag tables it shows and sets, and its sound.
#pragma once

#include <cstdint>

class FlagWindowHost {
 public:
  virtual ~FlagWindowHost() = default;
  // FLAG_COUNT flags each: the current save record's and the system data's.
  virtual int32_t* LocalFlags() = 0;
  virtual int32_t* GlobalFlags() = 0;
  virtual void PlayFlagWindowSound() = 0;  // Application::PlayFlagWindowSound
};
