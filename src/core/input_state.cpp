// input_state.cpp: input codes, the repeat filter, hit areas and the hit mask.
#include "core/input_state.h"

#include "core/globals.h"
#include "graphics/draw_surface.h"
#include "graphics/renderer.h"
#include "platform/window.h"

InputState::InputState() {
  for (HitArea& a : areas_) a = HitArea{0, 0, 0, 0, 0, 0};
}

void InputState::SetHitArea(int index, int x, int y, int width, int height) {
  if (index < 0 || index >= HIT_AREA_COUNT) return;
  areas_[index] = HitArea{x, y, width, height, 1, 0};
}

void InputState::DisableHitAreas() {
  for (HitArea& a : areas_) a.enabled = 0;
}

void InputState::Repeat(int code, int pressed) {
  if (!pressed) {
    repeat_timer_.StopIfKey(code);
    return;
  }
  switch (repeat_timer_.Poll(code)) {
    case 0:
      repeat_timer_.Start(code, KEY_REPEAT_DELAY_MS);
      code_ = code;
      break;
    case 1:
      // Held keys stay silent through their delay; Ctrl (skipping) fires every frame.
      code_ = code == KEY_CONTROL ? KEY_CONTROL : 0;
      break;
    default:
      repeat_timer_.Start(code, KEY_REPEAT_RATE_MS);
      code_ = code;
      break;
  }
}

void InputState::Update() {
  repeat_timer_.Tick();
  if (code_ != 0) Repeat(code_, 1);
}

int InputState::GetKey() const {
  const platform::WindowHandle main = g_app.window();
  return main != 0 && platform::GetActiveWindow() == main ? code_ : 0;
}

int InputState::HasKey() const {
  const platform::WindowHandle main = g_app.window();
  return main != 0 && platform::GetActiveWindow() == main && code_ != 0 ? 1 : 0;
}

namespace {

// Mouse codes have no release that reaches the timer for every press (wheel
// notches none at all), so each press or notch fires on its own.
bool IsMouseCode(int code) {
  return code == KEY_LBUTTON || code == KEY_RBUTTON || code == KEY_MBUTTON ||
         code == KEY_WHEEL_UP || code == KEY_WHEEL_DOWN || code == KEY_DRAG;
}

}  // namespace

void InputState::ClearKey() {
  // A held key keeps its timer until it is released: screens clear each key
  // they handle, and a stopped timer would let every one of the platform's
  // own repeats through as a fresh press.
  if (IsMouseCode(code_)) repeat_timer_.StopIfKey(code_);
  code_ = 0;
}

void InputState::KeyUp(int code) {
  repeat_timer_.StopIfKey(code);
  code_ = 0;
}

int InputState::NthEnabledArea(int n) const {
  if (n < 0) return -1;
  for (int i = 0; i < HIT_AREA_COUNT; i++) {
    if (areas_[i].enabled != 1) continue;
    if (n-- == 0) return i;
  }
  return -1;
}

int InputState::MouseMoved(platform::WindowHandle window) const {
  platform::Point p;
  if (!platform::GetCursorPos(window, &p)) return 0;
  return p.x != last_mouse_x_ || p.y != last_mouse_y_ ? 1 : 0;
}

int InputState::HitTest(platform::WindowHandle window) {
  platform::Point p;
  if (platform::GetCursorPos(window, &p)) {
    last_mouse_x_ = p.x;
    last_mouse_y_ = p.y;
  }
  for (int i = 0; i < HIT_AREA_COUNT; i++) {
    if (areas_[i].Contains(last_mouse_x_, last_mouse_y_)) return i;
  }
  const int m = MaskHitTest(window);
  return m >= 0 ? m : -1;
}

int InputState::MaskHitTest(platform::WindowHandle window) {
  if (!mask_on_) return -1;
  platform::Point p;
  if (platform::GetCursorPos(window, &p)) {
    last_mouse_x_ = p.x;
    last_mouse_y_ = p.y;
  }
  if (last_mouse_x_ < 0 || last_mouse_x_ >= kMaskWidth || last_mouse_y_ < 0 ||
      last_mouse_y_ >= kMaskHeight)
    return -1;
  return MaskValueAt(last_mouse_x_, last_mouse_y_);
}

int InputState::MaskValueAt(int x, int y) const {
  // A mask that failed to load (or loaded smaller) has nothing to say there.
  if (!mask_ || x >= mask_->Width() || y >= mask_->Height()) return -1;
  const void* bits = mask_->Lock();
  if (!bits) return -1;
  int green = 0;
  const int64_t at = static_cast<int64_t>(y) * mask_->Pitch() + x;
  if (mask_->PixelFormat() == PIXEL_FORMAT_XRGB32) {
    green = (static_cast<const uint32_t*>(bits)[at] >> 8) & 0xFF;
  } else if (mask_->PixelFormat() == PIXEL_FORMAT_RGB555) {
    // Five bits of green, widened the way the present widens them.
    const int g = (static_cast<const uint16_t*>(bits)[at] >> 5) & 31;
    green = (g << 3) | (g >> 2);
  }
  mask_->Unlock();
  return green != 0 ? green : -1;
}

void InputState::CreateMask() {
  Renderer* r = g_app.renderer();
  if (r && !mask_) mask_ = r->CreateDrawSurface(SURFACE_KIND_HEAP);
  mask_on_ = 0;
}

void InputState::ReleaseMask() {
  if (Renderer* r = g_app.renderer(); r && mask_) r->DestroySurface(mask_);
  mask_ = nullptr;
}

int InputState::LoadMask(const char* name) { return g_app.LoadImage(mask_, name); }
