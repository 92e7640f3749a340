// game_scene_reading.cpp: typing the page and the input of the reading
// modes: click to read, auto, skip and the wait mark inside a page.
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "screens/game_scene.h"
#include "screens/screens_globals.h"

namespace {

// Types the page and answers input while the player reads, with Input choosing the plain, auto or
// skip handler by mode_. With no key down, the plain and auto handlers type queued glyphs whenever
// step_deadline_ is due; a key goes to DisplayKey first, then to a key table, and one that neither
// takes moves the text on. Advance is their shared way forward: it completes a half-typed page,
// and only a further call runs the script. auto_deadline_ and auto_armed_ time the pause after a
// finished page in auto mode.
constexpr int kKeyEnter = 13;
constexpr int kKeyC = 67;
constexpr int kKeyP = 80;
constexpr uint32_t kAutoUnitMs = 40;  // the auto-speed setting counts in these

// Deadlines are compared by their signed distance, so a wrapping clock
// never holds a wait for 49 days; 0 is always due.
bool Reached(uint32_t deadline) {
  // With a deadline of 0x10 and a clock of 0xFFFFFFF0 the difference is -32, so the wait still
  // holds across the wrap. This works for waits shorter than 2^31 ms.
  return deadline == 0 || static_cast<int32_t>(platform::TimeGetTime() - deadline) >= 0;
}

}  // namespace

// The flag marks actions that wait for a ready page; DispatchKey swallows such a key when it comes
// too early. The KeyNothing rows matter too: without them those keys would count as unknown and
// turn the page.
const GameScene::KeyAction GameScene::kReadingKeys[] = {
    {KEY_LBUTTON, true, &GameScene::KeyClick},
    {KEY_RBUTTON, false, &GameScene::KeyNothing},
    {32, false, &GameScene::KeyNothing},
    {KEY_CONTROL, true, &GameScene::KeyControl},
    {27, false, &GameScene::KeyQuitBox},
    {38, false, &GameScene::KeyLog},
    {KEY_WHEEL_UP, false, &GameScene::KeyLog},
    {40, false, &GameScene::KeyAdvance},
    {KEY_WHEEL_DOWN, false, &GameScene::KeyAdvance},
    {65, true, &GameScene::KeyStartAuto},
    {kKeyC, true, &GameScene::KeyConfig},
    {68, false, &GameScene::KeyPlayData},
    {72, false, &GameScene::KeyHToggle},
    {74, false, &GameScene::KeyNothing},
    {76, true, &GameScene::KeyLoad},
    {kKeyP, true, &GameScene::KeySkip},
    {81, false, &GameScene::KeyTitleBox},
    {82, false, &GameScene::KeyVoice},
    {83, true, &GameScene::KeySave},
    {86, true, &GameScene::KeyVolume},
    {89, false, &GameScene::KeyFlowChart},
    {KEY_DRAG, false, &GameScene::KeyNothing},
    {0, false, nullptr},
};

// No row here waits for a ready page. Keys without a row, such as 27 or 83, fall through to
// AutoAdvance, which moves the text on and ends auto mode.
const GameScene::KeyAction GameScene::kAutoKeys[] = {
    {KEY_LBUTTON, false, &GameScene::AutoClick},
    {kKeyEnter, false, &GameScene::AutoClick},
    {KEY_CONTROL, false, &GameScene::AutoStop},
    {65, false, &GameScene::AutoStop},
    {KEY_RBUTTON, false, &GameScene::KeyNothing},
    {32, false, &GameScene::KeyNothing},
    {kKeyC, false, &GameScene::AutoConfig},
    {68, false, &GameScene::KeyPlayData},
    {kKeyP, false, &GameScene::KeySkip},
    {89, false, &GameScene::KeyFlowChart},
    {KEY_WHEEL_UP, false, &GameScene::AutoWheel},
    {KEY_WHEEL_DOWN, false, &GameScene::AutoWheel},
    {0, false, nullptr},
};

// The search ends at the null action, so index -1 (nothing hit) and the absent 7 match no row and
// ActOnHud treats them as a click on the text.
const GameScene::HudAction GameScene::kHudClicks[] = {
    {0, &GameScene::HudTitleBox}, {1, &GameScene::KeyVolume},    {2, &GameScene::HudConfig},
    {3, &GameScene::KeyPlayData}, {4, &GameScene::HudFlowChart}, {5, &GameScene::KeyLoad},
    {6, &GameScene::KeySave},     {8, &GameScene::HudSkip},      {9, &GameScene::HudAuto},
    {10, &GameScene::KeyVoice},   {11, &GameScene::HudLog},      {-1, nullptr},
};

// ---- Typing.

bool GameScene::WaitElapsed() const { return Reached(step_deadline_); }

// A non-zero step_override_ replaces the player's speed: speed 30 with override 10 waits 10 ms,
// with override 0 it waits 30. A value of 1 in either means no typing at all, so the rest of the
// page appears at once.
void GameScene::StartWait() {
  const uint32_t speed = g_system_data.payload().text_speed;
  if (speed == 1 || step_override_ == 1) {
    DrawRestOfPage();
    return;
  }
  const uint32_t step = step_override_ != 0 ? static_cast<uint32_t>(step_override_) : speed;
  step_deadline_ = platform::TimeGetTime() + step;
}

void GameScene::DrawRestOfPage() {
  DrawWholePage(Screen(), 0);
  PresentTextRect();
}

void GameScene::Advance() {
  if (!hosts_.text->PageReady()) return;
  // A non-zero result means the page was still being typed, so this call must not go on to the
  // script.
  if (hosts_.text->DrawQueuedGlyphs(Screen(), 0) != 0) {
    step_deadline_ = 0;
    DrawRestOfPage();  // the first click completes the page
    return;
  }
  hosts_.sound->StopVoice();
  RunScript();
}

void GameScene::StartAuto() {
  mode_ = GAME_MODE_AUTO;
  // A deadline left armed from an earlier auto run belongs to another page.
  auto_armed_ = 0;
  // If the page is already complete, auto mode moves on at once instead of first waiting out the
  // delay.
  if (hosts_.text->DrawQueuedGlyphs(Screen(), 0) == 0) {
    Present();
    RunScript();
  }
}

void GameScene::StartAutoTimer() {
  // An auto_speed of 50 gives 50 * 40 = 2000 ms.
  auto_deadline_ = platform::TimeGetTime() + g_system_data.payload().auto_speed * kAutoUnitMs;
  auto_armed_ = 1;
}

// Answers true once per arming: it disarms itself, so that AutoInput arms a fresh delay for the
// next page.
bool GameScene::AutoTimerElapsed() {
  if (!auto_armed_ || static_cast<int32_t>(platform::TimeGetTime() - auto_deadline_) < 0)
    return false;
  auto_armed_ = 0;
  return true;
}

// ---- Input of the reading modes.

void GameScene::FollowMouse() {
  // Taken before the hit test below changes hover_, so drawn_ keeps the previous active index.
  drawn_ = ActiveIndex();
  g_input.Update();
  hover_ = g_input.HitTest(g_app.window());
  if (hover_ >= 0) focus_ = -1;
}

bool GameScene::DispatchKey(const KeyAction* table, int key) {
  for (const KeyAction* k = table; k->act; ++k) {
    if (k->key != key) continue;
    // A key refused because the page is not ready still counts as handled; otherwise the caller
    // would advance the text with it.
    if (!k->when_ready || hosts_.text->PageReady()) (this->*(k->act))();
    return true;
  }
  return false;
}

void GameScene::Input() {
  if (mode_ == GAME_MODE_AUTO)
    AutoInput();
  else if (mode_ == GAME_MODE_SKIP)
    SkipInput();
  else
    ReadingInput();
}

void GameScene::ReadingInput() {
  FollowMouse();
  const int key = g_input.GetKey();
  if (key == 0) {
    if (WaitElapsed() && hosts_.text->DrawQueuedGlyphs(Screen(), 0) != 0) StartWait();
  } else if (!DisplayKey(key) && !DispatchKey(kReadingKeys, key)) {
    KeyAdvance();
  }
  if (hover_ < 0 && focus_ >= 0) hover_ = focus_;
}

void GameScene::AutoInput() {
  FollowMouse();
  const int key = g_input.GetKey();
  if (key == 0) {
    if (!WaitElapsed()) return;
    if (hosts_.text->DrawQueuedGlyphs(Screen(), 0) != 0) {
      StartWait();
      return;
    }
    // The delay runs from the end of the page; the next page also waits for
    // the voice to end.
    if (!auto_armed_) StartAutoTimer();
    // The voice is tested first because AutoTimerElapsed disarms the timer when it succeeds. The
    // other way round, a delay that ended during the voice would be used up and start again.
    if (hosts_.sound->VoicePlaying() == 0 && AutoTimerElapsed()) RunScript();
  } else if (!DisplayKey(key) && !DispatchKey(kAutoKeys, key)) {
    AutoAdvance();
  }
}

void GameScene::SkipInput() {
  FollowMouse();
  if (hosts_.text->PageReady()) {
    hosts_.text->BeginPage(nullptr, 0);
    DrawWholePage(Screen(), 0);
    DrawMenuButtons(Screen(), hover_, -1, 1, 0);
    const SurfaceRect area = hosts_.text->MessageArea();
    if (Renderer* r = g_app.renderer()) r->Present(&area);
    RunScript();
  }
  // Tested after RunScript, so unread text that the script has just reached stops the skipping in
  // the same call.
  if (hosts_.script->UnreadFlag() == 1) mode_ = GAME_MODE_READ;
  // A key pressed while a wait is pending is read but does not end skip mode.
  if (mode_ == GAME_MODE_SKIP && g_input.GetKey() != 0 && !g_app.WaitPending())
    mode_ = GAME_MODE_READ;
}

void GameScene::PageWaitInput() {
  g_input.Update();
  const int key = g_input.GetKey();
  if (key == 0) return;
  if (key == kKeyC || key == kKeyP) {
    if (!hosts_.text->PageReady()) return;
    if (key == kKeyC)
      OpenConfig();
    else
      KeySkip();
    // Returns before the lines below, which would put the mode set by KeySkip back to reading.
    return;
  }
  if (DisplayKey(key)) return;
  mode_ = GAME_MODE_READ;
  hosts_.picture->EraseCursor(nullptr);  // the text system types the rest of the page
}

void GameScene::ActOnHud(int index) {
  for (const HudAction* h = kHudClicks; h->act; ++h) {
    if (h->index == index) {
      (this->*(h->act))();
      return;
    }
  }
  KeyAdvance();
}

// ---- Reading keys.

void GameScene::KeyAdvance() {
  Advance();
  g_input.ClearKey();
}

void GameScene::KeyClick() { ActOnHud(ActiveIndex()); }

// Does not use Advance, which would spend one call on completing the page and need another to move
// on.
void GameScene::KeyControl() {
  // Ctrl fires every frame while held: one page per frame.
  DrawRestOfPage();
  hosts_.sound->StopVoice();
  RunScript();
  g_input.ClearKey();
}

void GameScene::KeyQuitBox() {
  OpenQuitBox();
  g_input.ClearKey();
}

void GameScene::KeyTitleBox() {
  OpenTitleBox();
  g_input.ClearKey();
}

void GameScene::KeyLog() {
  phase_ = GAME_PHASE_LOG_SET_UP;
  g_app.SnapshotScreen();
  g_input.ClearKey();
}

void GameScene::KeyHToggle() {
  uint8_t& toggle = g_system_data.payload().h_key_toggle;
  toggle = toggle == 0 ? 1 : 0;
}

void GameScene::KeySkip() {
  // Makes any glyph wait due, so an old deadline cannot hold up typing after skip mode ends.
  step_deadline_ = 0;
  mode_ = GAME_MODE_SKIP;
}

void GameScene::KeyVoice() {
  hosts_.text->PlayLineVoice(0);
  g_input.ClearKey();
}

// ---- Auto keys.

void GameScene::AutoClick() {
  // 8 and 9 are the skip and auto entries of kHudClicks. The other buttons do not act in auto
  // mode: a click on them moves the text on, like a click on the page.
  const int index = ActiveIndex();
  if (index == 8) {
    mode_ = GAME_MODE_SKIP;
  } else if (index == 9) {
    mode_ = GAME_MODE_READ;
  } else {
    AutoAdvance();
  }
}

void GameScene::AutoConfig() {
  mode_ = GAME_MODE_READ;
  OpenConfig();
  g_input.ClearKey();
}

void GameScene::AutoWheel() {
  mode_ = GAME_MODE_READ;
  g_input.ClearKey();
}

void GameScene::AutoAdvance() {
  Advance();
  // Set last, so reading mode holds whatever the script run did, and also when Advance only
  // completed the page.
  mode_ = GAME_MODE_READ;
}

// ---- HUD buttons that differ from their keys.

void GameScene::HudTitleBox() {
  PlayClickSound();
  OpenTitleBox();
}

void GameScene::HudConfig() {
  PlayClickSound();
  OpenConfig();
}

void GameScene::HudFlowChart() {
  PlayClickSound();
  OpenFlowChart();
}

void GameScene::HudSkip() {
  PlayClickSound();
  mode_ = GAME_MODE_SKIP;
}

void GameScene::HudAuto() {
  PlayClickSound();
  StartAuto();
}

void GameScene::HudLog() {
  phase_ = GAME_PHASE_LOG_SET_UP;
  g_app.SnapshotScreen();
}
