// key_map_test.cpp: SDL key symbols to virtual-key codes. The platform's own
// test, so it names SDL's key symbols.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "platform/key_map.h"

namespace {

// Runs a table of SDL key symbols through VirtualKeyFromSdl and compares the codes. Letters give
// their upper-case character code (SDLK_a is 65), left and right Ctrl or Shift share one code, and
// so do the two Enter keys, whereas keypad digits stay apart from the main row: SDLK_0 is 48,
// SDLK_KP_0 is 96. Symbols without a mapping, such as SDLK_F13, give 0.
TEST(KeyMap, SdlSymbolsBecomeVirtualKeys) {
  struct Case {
    SDL_Keycode sym;
    int vk;
  } cases[] = {
      {SDLK_a, 65},        {SDLK_f, 70},        {SDLK_w, 87},      {SDLK_z, 90},
      {SDLK_0, 48},        {SDLK_9, 57},        {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13},
      {SDLK_ESCAPE, 27},   {SDLK_SPACE, 32},    {SDLK_LCTRL, 17},  {SDLK_RCTRL, 17},
      {SDLK_LSHIFT, 16},   {SDLK_RSHIFT, 16},   {SDLK_LALT, 18},   {SDLK_LEFT, 37},
      {SDLK_UP, 38},       {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},   {SDLK_PAGEUP, 33},
      {SDLK_PAGEDOWN, 34}, {SDLK_HOME, 36},     {SDLK_END, 35},    {SDLK_F1, 112},
      {SDLK_F4, 115},      {SDLK_F12, 123},     {SDLK_KP_0, 96},   {SDLK_KP_1, 97},
      {SDLK_KP_9, 105},    {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},     {SDLK_DELETE, 46},
      {SDLK_INSERT, 45},   {SDLK_UNKNOWN, 0},   {SDLK_F13, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::VirtualKeyFromSdl(c.sym), c.vk) << c.sym;
}

}  // namespace
