// key_map.h: SDL key symbols to Windows virtual-key codes, the codes that key
// messages carry and the input state stores.
#pragma once

#include <cstdint>

namespace platform {

// The virtual-key code of an SDL keycode (SDL_Keycode), 0 for a key the engine has no code for.
int VirtualKeyFromSdl(int32_t sdl_keycode);

}  // namespace platform
