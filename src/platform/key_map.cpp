// key_map.cpp: one table of SDL keycode ranges and the virtual-key code of
// each range's first key.
#include "platform/key_map.h"

#include <SDL2/SDL_keycode.h>

namespace platform {

namespace {

// Turns an SDL keycode into a Windows virtual-key code by scanning a constant table of inclusive
// keycode ranges. The first range that holds the keycode decides the result: the keycode's offset
// from the start of the range is added to the range's virtual-key code. No state is kept between
// calls.
struct KeyRange {
  SDL_Keycode first;
  SDL_Keycode last;
  // Code of the first key only; the others count up from it, so both numberings must run without
  // gaps over the range.
  int vk;
};

// Keypad 0 has its own row because SDL numbers it after keypad 9, while its virtual-key code, 96,
// comes before keypad 1.
constexpr KeyRange kKeyRanges[] = {
    {SDLK_a, SDLK_z, 65},
    {SDLK_0, SDLK_9, 48},
    {SDLK_F1, SDLK_F12, 112},
    {SDLK_KP_1, SDLK_KP_9, 97},
    {SDLK_KP_0, SDLK_KP_0, 96},
    {SDLK_BACKSPACE, SDLK_BACKSPACE, 8},
    {SDLK_TAB, SDLK_TAB, 9},
    {SDLK_RETURN, SDLK_RETURN, 13},
    {SDLK_KP_ENTER, SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, SDLK_LSHIFT, 16},
    {SDLK_RSHIFT, SDLK_RSHIFT, 16},
    {SDLK_LCTRL, SDLK_LCTRL, 17},
    {SDLK_RCTRL, SDLK_RCTRL, 17},
    {SDLK_LALT, SDLK_LALT, 18},
    {SDLK_RALT, SDLK_RALT, 18},
    {SDLK_PAUSE, SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, SDLK_ESCAPE, 27},
    {SDLK_SPACE, SDLK_SPACE, 32},
    {SDLK_PAGEUP, SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, SDLK_PAGEDOWN, 34},
    {SDLK_END, SDLK_END, 35},
    {SDLK_HOME, SDLK_HOME, 36},
    {SDLK_LEFT, SDLK_LEFT, 37},
    {SDLK_UP, SDLK_UP, 38},
    {SDLK_RIGHT, SDLK_RIGHT, 39},
    {SDLK_DOWN, SDLK_DOWN, 40},
    {SDLK_INSERT, SDLK_INSERT, 45},
    {SDLK_DELETE, SDLK_DELETE, 46},
    {SDLK_KP_MULTIPLY, SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, SDLK_KP_DIVIDE, 111},
    {SDLK_SEMICOLON, SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, SDLK_EQUALS, 187},
    {SDLK_COMMA, SDLK_COMMA, 188},
    {SDLK_MINUS, SDLK_MINUS, 189},
    {SDLK_PERIOD, SDLK_PERIOD, 190},
    {SDLK_SLASH, SDLK_SLASH, 191},
    {SDLK_BACKQUOTE, SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, SDLK_RIGHTBRACKET, 221},
    {SDLK_QUOTE, SDLK_QUOTE, 222},
};

}  // namespace

// SDLK_c lies two past SDLK_a, so it gives 65 + 2 = 67.
int VirtualKeyFromSdl(int32_t sdl_keycode) {
  for (const KeyRange& r : kKeyRanges)
    if (sdl_keycode >= r.first && sdl_keycode <= r.last) return r.vk + (sdl_keycode - r.first);
  // MessageQueue::OnKey drops code 0.
  return 0;
}

}  // namespace platform
