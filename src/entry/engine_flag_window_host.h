// engine_flag_window_host.h: EngineFlagWindowHost, the FLAG WINDOW's flags and
// sound on the engine's global objects.
#pragma once

#include "script/flag_window_host.h"

class EngineFlagWindowHost : public FlagWindowHost {
 public:
  int32_t* LocalFlags() override;
  int32_t* GlobalFlags() override;
  void PlayFlagWindowSound() override;
};
