// input_state.h: InputState, where input reaches the screens: the current
// input code, the held-key repeat filter, the 550 hit areas and the hit mask.
#pragma once

#include <cstdint>

#include "core/hit_area.h"
#include "core/key_repeat_timer.h"
#include "platform/window.h"

class DrawSurface;

constexpr int HIT_AREA_COUNT = 550;
constexpr uint32_t KEY_REPEAT_DELAY_MS = 400;
constexpr uint32_t KEY_REPEAT_RATE_MS = 150;
constexpr int KEY_CONTROL = 17;

constexpr int KEY_LBUTTON = 1;
constexpr int KEY_RBUTTON = 2;
constexpr int KEY_MBUTTON = 4;
constexpr int KEY_WHEEL_UP = 275;
constexpr int KEY_WHEEL_DOWN = 276;
constexpr int KEY_DRAG = 277;

constexpr int kMaskWidth = 1024;
constexpr int kMaskHeight = 768;

class InputState {
 public:
  InputState();
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;
  virtual ~InputState() = default;

  // Indices outside 0..549 are ignored.
  void SetHitArea(int index, int x, int y, int width, int height);
  void DisableHitAreas();
  void Repeat(int code, int pressed);
  void Update();
  int IsKey(int code) const { return code_ == code ? 1 : 0; }
  int GetKey() const;
  int HasKey() const;
  void ClearKey();
  void KeyUp(int code);
  int NthEnabledArea(int n) const;
  int MouseMoved(platform::WindowHandle window) const;
  int HitTest(platform::WindowHandle window);
  void CreateMask();
  void ReleaseMask();
  int LoadMask(const char* name);
  int MaskHitTest(platform::WindowHandle window);

  // The window procedure stores codes here.
  void SetCode(int code) { code_ = code; }
  int code() const { return code_; }
  HitArea& area(int index) { return areas_[index]; }
  const HitArea& area(int index) const { return areas_[index]; }
  KeyRepeatTimer& repeat_timer() { return repeat_timer_; }
  DrawSurface* mask() const { return mask_; }
  void SetMaskOn(uint8_t on) { mask_on_ = on; }
  uint8_t mask_on() const { return mask_on_; }
  int last_mouse_x() const { return last_mouse_x_; }
  int last_mouse_y() const { return last_mouse_y_; }

 private:
  // The mask's area number at a point inside it, or -1.
  int MaskValueAt(int x, int y) const;

  KeyRepeatTimer repeat_timer_;
  int code_ = 0;
  HitArea areas_[HIT_AREA_COUNT];
  int last_mouse_x_ = 0;
  int last_mouse_y_ = 0;
  DrawSurface* mask_ = nullptr;
  uint8_t mask_on_ = 0;
};
