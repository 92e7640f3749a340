// game_scene.cpp: the game screen's phases, its mode rules and the tail of
// every frame; the frame composition other screens show behind them.
#include "screens/game_scene.h"

#include <cstring>
#include <new>
#include <string>

#include "graphics/draw_surface.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "screens/choice_menu.h"
#include "screens/screens_globals.h"

namespace {

constexpr int kDuckCategory = 4;  // the voice-time volume of the effect channels
constexpr int kPlainCategory = 0;
// The effect channels that give way to a voice.
constexpr uint32_t kDuckedChannels[] = {0x50000, 0x60000, 0x70000, 0x80000};

// Set-up: the modes a saved game resumes in on the map or the action menu.
bool KeepsModeAtSetUp(int mode) { return mode == GAME_MODE_MAP || mode == GAME_MODE_PART_MENU; }

}  // namespace

Scene* NewGameScene() { return new (std::nothrow) GameScene(); }

GameScene::GameScene() : GameScene(EngineScreenHosts()) {}

GameScene::GameScene(ScreenHosts hosts) : ScreenScene(SCENE_GAME, hosts) {}

GameScene::~GameScene() { Unload(); }

void GameScene::Enter() {
  EnterResetPhase();
  resume_guard_ = 0;
}

void GameScene::Unload() { confirm_.Unload(); }

DrawSurface* GameScene::Screen() const { return g_app.screen(); }

void GameScene::PresentTextRect() {
  const SurfaceRect r = hosts_.text->TextRect();
  if (Renderer* renderer = g_app.renderer()) renderer->Present(&r);
}

void GameScene::SetMode(int mode) {
  if (mode == GAME_MODE_PAGE_WAIT) {
    // A page wait while auto or skip runs would stop them; while already in
    // one, the mode it came from is kept.
    if (mode_ == GAME_MODE_PAGE_WAIT || (mode_ >= GAME_MODE_AUTO && mode_ <= GAME_MODE_SKIP))
      return;
    saved_mode_ = mode_;
    mode_ = GAME_MODE_PAGE_WAIT;
    return;
  }
  if (mode_ == GAME_MODE_PAGE_WAIT) {
    mode_ = saved_mode_;  // the end of the page, or any request, ends the wait
    return;
  }
  if (mode == GAME_MODE_PAGE_END || mode == GAME_MODE_IGNORED) return;
  mode_ = mode;
}

int GameScene::HudAllowed() {
  switch (mode_) {
    case GAME_MODE_MOVIE:
    case GAME_MODE_CLICK_WAIT:
    case GAME_MODE_MAP:
    case GAME_MODE_PART_MENU:
    case GAME_MODE_AREA_SELECT: return 0;
    default: break;
  }
  if (phase_ == GAME_PHASE_SET_UP || phase_ == GAME_PHASE_QUIT_BOX ||
      phase_ == GAME_PHASE_TITLE_BOX || phase_ == GAME_PHASE_AREA_SELECT)
    return 0;
  if (g_app.current_scene() != SCENE_GAME || g_choice_menu.IsOpen()) return 0;
  return g_app.WaitPending() ? 0 : 1;
}

int GameScene::Run() {
  switch (phase_) {
    case GAME_PHASE_SET_UP: return RunSetUp();
    case GAME_PHASE_REGISTER: return RunRegister();
    case GAME_PHASE_MAIN: return RunMain();
    case GAME_PHASE_SCRIPT_WAIT: return RunScriptWait();
    case GAME_PHASE_LOG_SET_UP:
      hosts_.text->InitLogScreen();
      hosts_.text->DrawLogPage();
      phase_ = GAME_PHASE_LOG;
      return 1;
    case GAME_PHASE_LOG: return RunLog();
    case GAME_PHASE_LOG_DRAG: return RunLogDrag();
    case GAME_PHASE_QUIT_BOX:
    case GAME_PHASE_TITLE_BOX: return RunBox();
    case GAME_PHASE_AREA_SELECT: AreaSelectInput(); return 0;
    default: return Tail();
  }
}

int GameScene::RunSetUp() {
  confirm_.Load();
  const SystemDataPayload& system = g_system_data.payload();
  // The face comes from the file: never read past its field.
  const std::string face(system.font_face, strnlen(system.font_face, sizeof system.font_face));
  hosts_.text->SetFace(face.c_str());
  phase_ = GAME_PHASE_REGISTER;
  if (!KeepsModeAtSetUp(mode_)) mode_ = GAME_MODE_READ;
  if (Replaying()) {
    RunScript();
    resume_guard_ = 1;
  }
  return 1;
}

int GameScene::RunRegister() {
  ResetHover();
  g_input.DisableHitAreas();
  SetHudHitAreas();
  phase_ = GAME_PHASE_MAIN;
  if (g_choice_menu.IsOpen()) {
    g_choice_menu.RegisterHitAreas();
    return 1;
  }
  // A game saved on the map or the action menu lies on that instruction: run
  // it again to get there, unless this is the return from such a screen.
  if (g_save_store.current().play.resume_flag == 1 && resume_guard_ == 0) {
    RunScript();
    return 0;
  }
  resume_guard_ = 0;
  return 1;
}

int GameScene::RunMain() {
  if (mode_ == GAME_MODE_PAGE_WAIT) {
    PageWaitInput();
    return Tail();
  }
  const int movie_playing = hosts_.sound->PollMovie();
  switch (mode_) {
    case GAME_MODE_AUTO:
      if (g_app.WaitPending()) return EnterScriptWait();
      if (g_choice_menu.IsOpen()) {
        ChoiceInput();
        DrawChoiceFrame(0, 0);
      } else {
        Input();
        if (HudAllowed()) DrawMenuButtons(Screen(), hover_, 0, 0, 1);
      }
      return Tail();
    case GAME_MODE_MOVIE:
    case GAME_MODE_CUT_MOVIE:
      g_input.Update();
      if (g_input.GetKey() != 0 || movie_playing == 0) {
        hosts_.sound->StopMovies(-1);
        hosts_.sound->CloseMovie();
        platform::Sleep(10);
        mode_ = GAME_MODE_READ;
        RunScript();
      }
      return Tail();
    case GAME_MODE_CLICK_WAIT:
      g_input.Update();
      if (g_input.GetKey() != 0) {
        mode_ = GAME_MODE_READ;
        RunScript();
      }
      return Tail();
    case GAME_MODE_MAP:
    case GAME_MODE_PART_MENU: {
      const bool map = mode_ == GAME_MODE_MAP;
      HandOver(map ? SCENE_MAP : SCENE_PART_MENU, false);
      mode_ = map ? GAME_MODE_BACK_FROM_MAP : GAME_MODE_BACK_FROM_PART_MENU;
      g_input.ClearKey();
      return 0;
    }
    case GAME_MODE_BACK_FROM_MAP:
    case GAME_MODE_BACK_FROM_PART_MENU:
      // Both returns guard the resume run of phase 1, so a hand-over reached
      // again at once shows its screen again instead of being run past.
      phase_ = GAME_PHASE_REGISTER;
      mode_ = GAME_MODE_READ;
      RunScript();
      resume_guard_ = 1;
      return 0;
    case GAME_MODE_AREA_SELECT:
      hosts_.script->RestoreEventAreas();
      g_input.SetMaskOn(0);
      phase_ = GAME_PHASE_AREA_SELECT;
      return 0;
    default:
      if (g_app.WaitPending() || g_app.wait_on()) return EnterScriptWait();
      if (g_choice_menu.IsOpen()) {
        ChoiceInput();
        DrawChoiceFrame(mode_ == GAME_MODE_SKIP, 0);
      } else {
        Input();
        if (HudAllowed()) DrawMenuButtons(Screen(), hover_, 0, mode_ == GAME_MODE_SKIP, 0);
      }
      return Tail();
  }
}

int GameScene::EnterScriptWait() {
  saved_phase_ = GAME_PHASE_MAIN;
  phase_ = GAME_PHASE_SCRIPT_WAIT;
  return 0;
}

void GameScene::DrawChoiceFrame(int skip_lit, int auto_lit) {
  // A box opened by the choice input has drawn itself over the menu.
  if (phase_ == GAME_PHASE_QUIT_BOX || phase_ == GAME_PHASE_TITLE_BOX) return;
  g_choice_menu.Draw(Screen(), hover_);
  DrawMenuButtons(Screen(), hover_, 0, static_cast<uint8_t>(skip_lit),
                  static_cast<uint8_t>(auto_lit));
}

int GameScene::RunScriptWait() {
  hosts_.sound->PollMovie();
  hosts_.sound->UpdateBgmStream();
  if (g_app.WaitPending()) return Tail();
  g_app.ClearWait();
  phase_ = saved_phase_;
  RunScript();
  if (g_app.WaitPending()) {
    phase_ = GAME_PHASE_SCRIPT_WAIT;
    return 0;
  }
  return Tail();
}

int GameScene::RunLog() {
  LogInput();
  if (phase_ == GAME_PHASE_LOG) {
    hosts_.text->DrawLogFrame(Screen(), hover_);
    if (g_app.current_scene() == SCENE_GAME) Present();
  }
  return 0;
}

int GameScene::RunLogDrag() {
  const int key = g_input.GetKey();
  if (key == KEY_LBUTTON || key == KEY_DRAG) {
    hosts_.text->DragLogScrollbar();
    Present();
  } else {
    phase_ = GAME_PHASE_LOG;
    g_input.ClearKey();
  }
  return 0;
}

int GameScene::RunBox() {
  ConfirmInput([this] { BoxYes(); }, [this] { BoxNo(); });
  if (g_app.current_scene() == SCENE_GAME) {
    hosts_.picture->FrameHook();
    Present();
  }
  return 0;
}

void GameScene::DuckUnderVoice() {
  const SoundSettings& sound = g_system_data.payload().sound_current;
  const bool voice = hosts_.sound->VoicePlaying() != 0 && sound.voice_mute == 0;
  int volume = sound.category_volume[kPlainCategory];
  if (voice) volume = sound.category_mute[kDuckCategory] ? 0 : sound.category_volume[kDuckCategory];
  for (const uint32_t channel : kDuckedChannels) {
    if (hosts_.sound->ChannelPlaying(channel)) hosts_.sound->SetChannelVolume(channel, volume);
  }
}

int GameScene::Tail() {
  DuckUnderVoice();
  if (g_app.current_scene() != SCENE_GAME) return 0;
  DrawStatusBar(0, Screen());
  ScreenPictureHost& picture = *hosts_.picture;
  picture.DrawCursor();
  picture.FrameHook();
  picture.UpdateFullAnime();
  if (picture.WeatherActive()) {
    picture.UpdateWeather();
    picture.DrawWeatherSprites();
    Present();
    picture.DrawWeather();
  } else {
    Present();
  }
  return 0;
}

void GameScene::ComposeGameFrame(DrawSurface* target) {
  if (!target) return;
  if (g_choice_menu.IsOpen()) {
    g_choice_menu.Draw(target, -1);
    return;
  }
  if (DrawSurface* work = hosts_.script->WorkSurface()) {
    const SurfaceRect window = hosts_.text->MessageArea();
    target->Blt(window.x0, window.y0, work, &window);
  }
  hosts_.text->RenderHistoryLine(0);
  hosts_.text->BeginPage(target, 0);
  DrawWholePage(target, -1);
  hosts_.picture->DrawCursor();
  DrawStatusBar(0, target);
  DrawMenuButtons(target, -1, 0, 0, 0);
}
