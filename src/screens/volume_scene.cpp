// volume_scene.cpp: the volume screen's phases, hit areas, input, the box and
// the ways out.
#include "screens/volume_scene.h"

#include <algorithm>
#include <new>

#include "graphics/draw_surface.h"
#include "screens/screens_globals.h"
#include "screens/volume_layout.h"

using namespace volume_layout;

namespace {

// Runs the volume screen as a chain of phases: loading, entering a visit, building the page, then
// input, slider drags and the confirm box. Changes go straight into the current sound settings,
// while mute_copies_, voice_switches_ and master_mute_copy_ mirror the switches for the input
// code. InitFromSettings has to run again whenever the settings change behind those copies, as the
// preset does. A row's test counts as audible when its test flag is 1 and its mute copy is 0. Both
// ways out leave the phase at entering, so the next visit can skip loading.
constexpr const char* kSheetName = "p_volume";
constexpr const char* kCaptionSheetName = "p_volume2";
constexpr const char* kPleaseWaitName = "p_PleaseWait";
constexpr int kTransitionPleaseWait = 10;
constexpr SurfaceRect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

constexpr int kKeyEnter = 13, kKeyEsc = 27, kKeyPageUp = 33, kKeyPageDown = 34;
constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyC = 67;
// Up and Down leave these where they are (the test buttons, the mutes and the
// first speakers' switches).
constexpr int kStayFirst = 18, kStayLast = 50;

SoundSettings& Settings() { return g_system_data.payload().sound_current; }

bool IsSlider(int index) { return index >= VOLUME_HIT_SLIDER_FIRST && index < kVolumeRows; }
bool IsPageKey(int key) {
  return key == kKeyPageUp || key == kKeyPageDown || key == KEY_WHEEL_UP || key == KEY_WHEEL_DOWN;
}

}  // namespace

// Gives null instead of throwing when memory runs out.
Scene* NewVolumeScene() { return new (std::nothrow) VolumeScene(); }

VolumeScene::VolumeScene() : VolumeScene(EngineScreenHosts()) {}

VolumeScene::VolumeScene(ScreenHosts hosts) : ScreenScene(SCENE_VOLUME, hosts) {}

// The ScreenSurface members free nothing in their own destructors, so they are given back here.
VolumeScene::~VolumeScene() { Unload(); }

int VolumeScene::SliderValue(int x) {
  // The clamp keeps the offset within 0 to 401: x 240 gives 201 * 0.25 = 50.25 and so 50, and x
  // 440 gives 100.25 and so 100.
  x = std::clamp(x, kSliderMinX, kSliderMaxX);
  // In double precision, as the knob: 155 gives 28.999... and so 28.
  return std::min(100, static_cast<int>((x - kSliderMinX) * 0.0025 * 100));
}

int VolumeScene::KnobX(int value) {
  // Value 0 puts the knob at x 32, 50 at 232 and 100 at 432.
  return kKnobBaseX + static_cast<int>(value * 0.01 * kKnobTravel);
}

bool VolumeScene::SpeakerShown(int speaker) {
  if (speaker < 0 || speaker >= kVolumeSpeakers) return false;
  const int flag = kSpeakerFlags[speaker];
  // The comparison comes first because kAlwaysShown is -5 and must not be used as an index into
  // the flags.
  return flag == kAlwaysShown || g_system_data.payload().global_flags[flag] > 0;
}

SoundHandle VolumeScene::TestChannel(int test) {
  const int row = test - SOUND_TEST_FIRST + 1;
  if (row < 1 || row > kVolumeTests) return 0;
  // The music handle is asked for at each call; the table holds only a 0 in its place.
  return row == 1 ? g_app.music_handle() : kTestSounds[row - 1].channel;
}

void VolumeScene::Unload() {
  page_.Release();
  work_.Release();
  sheet_.Release();
  captions_.Release();
  please_wait_.Release();
  confirm_.Unload();
}

void VolumeScene::Load() {
  page_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
  if (work_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight))
    work_.get()->Fill(0, nullptr);
  const struct {
    ScreenSurface* surface;
    const char* name;
  } sheets[] = {
      {&sheet_, kSheetName}, {&captions_, kCaptionSheetName}, {&please_wait_, kPleaseWaitName}};
  // A sheet that already has its surface is not loaded again, and one whose surface could not be
  // made is skipped.
  for (const auto& s : sheets)
    if (!*s.surface && s.surface->Ensure(SURFACE_KIND_HEAP))
      g_app.LoadImage(s.surface->get(), s.name);
  // The page is a copy of the sheet's top left screen area; DragSlider restores the background
  // from it.
  if (page_ && sheet_) page_.get()->Blt(0, 0, sheet_.get(), &kWholeScreen);
  confirm_.Load();
}

int VolumeScene::Run() {
  switch (phase_) {
    // The first three phases run through in a single frame: EnterVisit sets the page phase and
    // BuildPage the input phase, so the next frame already takes input.
    case VOLUME_PHASE_LOAD:
      Load();
      phase_ = VOLUME_PHASE_ENTER;
      [[fallthrough]];
    case VOLUME_PHASE_ENTER: EnterVisit(); [[fallthrough]];
    case VOLUME_PHASE_PAGE: BuildPage(); break;
    case VOLUME_PHASE_INPUT: Input(); break;
    case VOLUME_PHASE_CONFIRM: VolumeConfirmInput(); break;
    // The pointer is not hit-tested during a drag, so hover_ stays on the grabbed slider even when
    // the pointer leaves its row.
    case VOLUME_PHASE_DRAG: {
      const int key = g_input.GetKey();
      if (key == KEY_LBUTTON || key == KEY_DRAG)
        DragSlider(hover_);
      else
        phase_ = VOLUME_PHASE_INPUT;
      break;
    }
    default: break;
  }
  Present();
  return 0;
}

void VolumeScene::EnterVisit() {
  // A snapshot already marked as taken is kept for this visit; clearing the mark makes the next
  // visit take its own.
  if (snapshot_taken_ != 1) TakeSnapshot();
  snapshot_taken_ = 0;
  InitFromSettings();
  StopAllSounds(true);
  if (DrawSurface* wait = please_wait_.get())
    hosts_.picture->PlayTransition(wait, kTransitionPleaseWait, &kWholeScreen);
  // The tests are started once, silently, and loop for the whole visit; the
  // test buttons only make them audible.
  SoundSettings& s = Settings();
  // The player's own setting is put back after the loop. Leaving the loop early would keep the
  // master mute on.
  const uint8_t master_mute = s.master_mute;
  s.master_mute = 1;
  // Begins with the second test, since BuildPage starts the music test.
  for (int test = SOUND_TEST_FIRST + 1; test < SOUND_TEST_FIRST + kVolumeTests; ++test) {
    PlayTest(test, true);
    StopTest(test);
    g_app.UpdateBgmStream();
  }
  s.master_mute = master_mute;
  ResetHover();
  g_input.ClearKey();
  phase_ = VOLUME_PHASE_PAGE;
}

// Runs on entry and again each time the confirm box closes, because the box leaves by setting the
// page phase.
void VolumeScene::BuildPage() {
  SetupHitAreas();
  ComposePortraits();
  if (DrawSurface* work = work_.get()) {
    DrawPage(work, -1);
    hosts_.picture->PlayTransition(work, kTransitionScreen, &kWholeScreen);
  }
  // The music test starts with the page; it is heard only while its button is on.
  PlayTest(SOUND_TEST_FIRST, true);
  // On a new visit the flags were just cleared, so the music test is stopped here. After a box
  // closed with No the flag may still be 1, and the test goes on audibly.
  if (test_flags_[0] == 1 && mute_copies_[0] == 0)
    PlayTest(SOUND_TEST_FIRST, false);
  else
    StopTest(SOUND_TEST_FIRST);
  hover_ = -1;
  phase_ = VOLUME_PHASE_INPUT;
}

// Draws the page straight to the screen with no transition and no highlight, and leaves the phase
// and the tests alone.
void VolumeScene::Redraw() {
  DrawSurface* screen = g_app.screen();
  if (!screen) return;
  screen->Fill(0, nullptr);
  SetupHitAreas();
  DrawPage(screen, -1);
}

void VolumeScene::InitFromSettings() {
  SoundSettings& s = Settings();
  // The arrays have no place for the master row, so row k sits at index k - 1; the master mute has
  // its own copy.
  for (int row = 1; row < kVolumeRows; ++row) mute_copies_[row - 1] = *RowMute(s, row);
  for (int c = 0; c < kVolumeSpeakers; ++c)
    voice_switches_[c] = g_system_data.payload().voice_off[c];
  std::fill(std::begin(test_flags_), std::end(test_flags_), 0);
  master_mute_copy_ = s.master_mute;
}

void VolumeScene::SetupHitAreas() {
  // Everything is switched off first, so a speaker that is not shown keeps no area from an earlier
  // page.
  g_input.DisableHitAreas();
  for (int r = 0; r < kVolumeRows; ++r)
    g_input.SetHitArea(VOLUME_HIT_SLIDER_FIRST + r, kSliderX, kSliderY + kRowPitch * r, kSliderW,
                       kSliderH);
  for (int k = 1; k < kVolumeRows; ++k) {
    g_input.SetHitArea(VOLUME_HIT_TEST_FIRST + k - 1, kTestX, ButtonRowY(k), kButtonW, kButtonH);
    g_input.SetHitArea(VOLUME_HIT_MUTE_FIRST + k - 1, kMuteX, ButtonRowY(k), kButtonW, kButtonH);
  }
  g_input.SetHitArea(VOLUME_HIT_MASTER_MUTE, kMuteX, ButtonRowY(0), kButtonW, kButtonH);
  // Speakers fill columns of seven: speaker 8 is in column 1, row 1, with its switch at x 573 +
  // 160 = 733 and y 184 + 53 = 237.
  for (int c = 0; c < kVolumeSpeakers; ++c)
    if (SpeakerShown(c))
      g_input.SetHitArea(VOLUME_HIT_SPEAKER_FIRST + c, SwitchX(c), SwitchY(c), kButtonW, kButtonH);
  for (const LitButton& b : kButtons) g_input.SetHitArea(b.index, b.x, b.y, b.w, b.h);
}

// Follows the pattern of StepInput, but adds the start of a drag and redraws the whole page
// instead of a single highlight.
void VolumeScene::Input() {
  const platform::WindowHandle window = g_app.window();
  DrawSurface* screen = g_app.screen();
  g_input.Update();
  if (g_input.MouseMoved(window)) {
    drawn_ = hover_;
    hover_ = focus_ = g_input.HitTest(window);
    const int key = g_input.GetKey();
    // A drag begins when the mouse moves with the button down over a slider; a click without
    // movement goes through OnButton.
    if (IsSlider(hover_) && (key == KEY_LBUTTON || key == KEY_DRAG)) phase_ = VOLUME_PHASE_DRAG;
    if (hover_ != drawn_ || IsSlider(hover_)) DrawPage(screen, hover_);
    return;
  }
  const int key = g_input.GetKey();
  if (key == KEY_LBUTTON || key == kKeyEnter) {
    // OnButton answers false for the buttons that open the box or leave the screen, so the page is
    // not drawn over what they showed.
    if (OnButton(hover_)) DrawPage(screen, hover_);
  } else if (key == KEY_RBUTTON || key == kKeyEsc) {
    Return();
  } else if (DisplayKey(key)) {
  } else if (IsPageKey(key)) {
    g_input.ClearKey();
    DrawPage(screen, hover_);
  } else if (key >= kKeyLeft && key <= kKeyDown) {
    MoveFocus(key);
    hover_ = focus_;
    DrawPage(screen, hover_);
  } else if (key == kKeyC) {
    OpenConfig();
  } else if (focus_ >= 0) {
    drawn_ = focus_;
  } else {
    const int was = hover_;
    hover_ = focus_ = g_input.HitTest(window);
    if (hover_ != was) DrawPage(screen, hover_);
  }
}

// Up and Down walk a ring: the sliders, the defaults button, the config button and back to the
// first slider. The return button joins it at defaults going up and at the first slider going
// down. With nothing hovered, both keys go to the first slider.
void VolumeScene::MoveFocus(int key) {
  const int at = hover_;
  if (key == kKeyLeft || key == kKeyRight) {
    if (IsSlider(at))
      StepSlider(at, key == kKeyLeft ? -1 : 1);
    else if (at == VOLUME_HIT_RETURN || at == VOLUME_HIT_CONFIG)
      focus_ = at == VOLUME_HIT_RETURN ? VOLUME_HIT_CONFIG : VOLUME_HIT_RETURN;
    else
      focus_ = at;
    return;
  }
  if (at >= kStayFirst && at <= kStayLast) {
    focus_ = at;
  } else if (key == kKeyUp) {
    // Tested before the general slider case, which would give -1 here.
    if (at == 0)
      focus_ = VOLUME_HIT_CONFIG;
    else if (IsSlider(at))
      focus_ = at - 1;
    else if (at == VOLUME_HIT_DEFAULTS)
      focus_ = kVolumeRows - 1;
    else if (at == VOLUME_HIT_RETURN || at == VOLUME_HIT_CONFIG)
      focus_ = VOLUME_HIT_DEFAULTS;
    else
      focus_ = 0;
  } else {
    if (IsSlider(at) && at < kVolumeRows - 1)
      focus_ = at + 1;
    else if (at == kVolumeRows - 1)
      focus_ = VOLUME_HIT_DEFAULTS;
    else if (at == VOLUME_HIT_DEFAULTS)
      focus_ = VOLUME_HIT_CONFIG;
    else
      focus_ = 0;
  }
}

int VolumeScene::CursorX() const {
  // When the system gives no pointer position, the last one the input layer saw is used.
  platform::Point p;
  if (platform::GetCursorPos(g_app.window(), &p)) return p.x;
  return g_input.last_mouse_x();
}

// True means that the page stays and has to be redrawn by the caller.
bool VolumeScene::OnButton(int index) {
  if (IsSlider(index)) {
    SetSlider(index, SliderValue(CursorX()));
    return true;
  }
  if (index >= VOLUME_HIT_TEST_FIRST && index < VOLUME_HIT_TEST_FIRST + kVolumeTests) {
    const int row = index - VOLUME_HIT_TEST_FIRST + 1;
    const int test = SOUND_TEST_FIRST + row - 1;
    int& flag = test_flags_[row - 1];
    flag = flag == 1 ? 0 : 1;
    // The flag changes even while the row is muted, and ToggleMute reads it later to start the
    // test when the mute is lifted.
    if (mute_copies_[row - 1] == 1 || flag == 0)
      StopTest(test);
    else
      PlayTest(test, false);
    return true;
  }
  if (index == VOLUME_HIT_MASTER_MUTE) {
    ToggleMasterMute();
    return true;
  }
  if (index >= VOLUME_HIT_MUTE_FIRST && index < VOLUME_HIT_MUTE_FIRST + kVolumeTests) {
    ToggleMute(index - VOLUME_HIT_MUTE_FIRST + 1);
    return true;
  }
  if (index >= VOLUME_HIT_SPEAKER_FIRST && index < VOLUME_HIT_SPEAKER_FIRST + kVolumeSpeakers) {
    ToggleSpeaker(index - VOLUME_HIT_SPEAKER_FIRST);
    return true;
  }
  switch (index) {
    case VOLUME_HIT_DEFAULTS: ShowConfirm(); break;
    case VOLUME_HIT_RETURN: Return(); break;
    case VOLUME_HIT_CONFIG: OpenConfig(); break;
    default: break;
  }
  return false;
}

// A click or Enter: stored, and the row's sound follows; the redraw draws the knob.
void VolumeScene::SetSlider(int row, int value) {
  SoundSettings& s = Settings();
  *RowVolume(s, row) = static_cast<uint8_t>(value);
  if (row == 0) {
    master_mute_copy_ = s.master_mute;
    ApplyAudibleRows();
  } else if (row <= 3) {
    // Rows 1 to 3 apply the volume to the running test, while the category rows go through
    // PlayTest. With the test off, the value is only stored.
    if (test_flags_[row - 1] == 1) ApplyRow(row, row == 3);
  } else if (test_flags_[row - 1] == 1) {
    PlayTest(SOUND_TEST_FIRST + row - 1, false);
  }
}

void VolumeScene::DragSlider(int row) {
  if (!IsSlider(row)) return;
  const int value = SliderValue(CursorX());
  SoundSettings& s = Settings();
  *RowVolume(s, row) = static_cast<uint8_t>(value);
  if (DrawSurface* screen = g_app.screen()) {
    // The whole knob's height: a strip one row short of it leaves a line of the old knob.
    const int y = kKnobY + kRowPitch * row;
    // Row 2 gives y 148 + 140 = 288 to 320. The right edge, 451, is where the 19 pixel wide knob
    // ends at value 100 (432 + 19).
    const SurfaceRect strip{kStripX0, y, kStripX1, y + (kKnob.y1 - kKnob.y0)};
    if (page_) screen->Blt(kStripX0, y, page_.get(), &strip);
    if (DrawSurface* sheet = sheet_.get())
      screen->BltMasked(KnobX(value), y, sheet, &kKnobLit, sheet, kKnobLitMaskX, kKnobLit.y0);
  }
  // Only a test that is switched on and not muted follows the drag; otherwise the new volume is
  // just stored.
  if (row == 0)
    ApplyAudibleRows();
  else if (test_flags_[row - 1] == 1 && mute_copies_[row - 1] == 0)
    ApplyRow(row, false);
}

void VolumeScene::StepSlider(int row, int delta) {
  SoundSettings& s = Settings();
  // The sum below is computed as int, so a step down from 0 gives -1 and is held at 0 instead of
  // wrapping to 255.
  uint8_t* volume = RowVolume(s, row);
  *volume = static_cast<uint8_t>(std::clamp(*volume + delta, 0, 100));
  if (row == 0) {
    ApplyAudibleRows();
  } else if (test_flags_[row - 1] == 1) {
    // The music row and the category rows are left alone while muted; the voice and effect rows
    // are applied regardless of their mute copy.
    const bool own_mute_rule = row == 1 || row >= 4;
    if (!own_mute_rule || mute_copies_[row - 1] == 0) ApplyRow(row, row == 3);
  }
}

void VolumeScene::ToggleMasterMute() {
  master_mute_copy_ = master_mute_copy_ == 1 ? 0 : 1;
  SoundSettings& s = Settings();
  // Written before the loop so that the PlayTest calls run under the new state.
  s.master_mute = static_cast<uint8_t>(master_mute_copy_);
  for (int row = 1; row < kVolumeRows; ++row) {
    // Muted, every test is touched and stays silent; unmuted, the audible ones start again.
    if (master_mute_copy_ == 1 || (test_flags_[row - 1] == 1 && mute_copies_[row - 1] == 0))
      PlayTest(SOUND_TEST_FIRST + row - 1, false);
  }
}

void VolumeScene::ToggleMute(int row) {
  int& copy = mute_copies_[row - 1];
  copy = copy == 1 ? 0 : 1;
  *RowMute(Settings(), row) = static_cast<uint8_t>(copy);
  const int test = SOUND_TEST_FIRST + row - 1;
  if (copy == 1)
    StopTest(test);
  else if (test_flags_[row - 1] == 1)
    PlayTest(test, false);
  // Input then redraws the page without a highlight, showing the new state. With focus_ at -1, a
  // following frame without a key tests the pointer again and lights the button.
  ResetHover();
}

// A speaker's switch only decides whether that speaker's voices are played;
// no test sound belongs to it.
void VolumeScene::ToggleSpeaker(int speaker) {
  int& copy = voice_switches_[speaker];
  copy = copy == 1 ? 0 : 1;
  // 1 means that the speaker's voices are off; copy and setting change together.
  g_system_data.payload().voice_off[speaker] = static_cast<uint8_t>(copy);
  ResetHover();
}

void VolumeScene::ShowConfirm() {
  OpenConfirm(CONFIRM_ROW_VOLUME, ConfirmPlacement::kLower, VOLUME_HIT_BOX_YES, VOLUME_HIT_BOX_NO,
              VOLUME_PHASE_CONFIRM, false, false);
}

// The box keeps its focus under the arrow keys: they and the page keys only
// redraw the buttons.
void VolumeScene::VolumeConfirmInput() {
  // Uses StepInput directly because ConfirmInput would let the arrow keys toggle between the
  // buttons.
  InputActions box;
  box.redraw = [this](int hover) { confirm_.DrawConfirmButtons(g_app.screen(), hover); };
  box.activate = [this] {
    if (hover_ == VOLUME_HIT_BOX_YES)
      ConfirmYes();
    else if (hover_ == VOLUME_HIT_BOX_NO)
      phase_ = VOLUME_PHASE_PAGE;
  };
  box.back = [this] { BackToPage(); };
  // Must be set although it does nothing: StepInput calls it unchecked, and an empty std::function
  // would throw.
  box.move_focus = [](int) {};
  box.own_key = [this](int key) {
    if (!IsPageKey(key)) return false;
    g_input.ClearKey();
    confirm_.DrawConfirmButtons(g_app.screen(), focus_);
    return true;
  };
  StepInput(box);
}

void VolumeScene::ConfirmYes() {
  g_system_data.ApplySoundPreset(0);
  // Has to follow the preset, since it reads the mutes and switches back from the settings. It
  // also clears the test flags, and the loop below stops the sounds to match.
  InitFromSettings();
  for (int test = SOUND_TEST_FIRST; test < SOUND_TEST_FIRST + kVolumeTests; ++test) StopTest(test);
  phase_ = VOLUME_PHASE_PAGE;
}

void VolumeScene::BackToPage() {
  phase_ = VOLUME_PHASE_PAGE;
  ResetHover();
  g_input.ClearKey();
}

void VolumeScene::Return() {
  RestoreSnapshot(1);
  // The last argument keeps the game picture from being composed when the config screen is the one
  // returned to.
  ReturnWithSnapshot(work_.get(), page_.get(), true);
  phase_ = VOLUME_PHASE_ENTER;
}

void VolumeScene::OpenConfig() {
  Scene* config = g_app.GetScene(SCENE_CONFIG);
  // Checked before the snapshot is restored, so a missing config screen leaves the visit as it is.
  if (!config) return;
  RestoreSnapshot(1);
  g_app.SetScene(SCENE_CONFIG);
  // Unlike HandOver, this passes on the volume screen's own return scene. Config then leads back
  // to where the player came from, and the two screens do not return to each other in a circle.
  config->SetReturnScene(return_scene_);
  phase_ = VOLUME_PHASE_ENTER;
  ResetHover();
  g_input.ClearKey();
}
