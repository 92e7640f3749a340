// screen_fixture.h: screens run headless on the fake clock: a main window
// with the engine's window procedure, the application's renderer and scene
// table, recording fakes of the screens' hosts, and stand-in screens that
// record how they were handed over to.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/window_procedure.h"
#include "graphics/bmp_codec.h"
#include "graphics/draw_surface.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/message_box.h"
#include "platform/present.h"
#include "screens/choice_menu.h"
#include "screens/flow_chart_scene.h"
#include "screens/game_frame.h"
#include "screens/game_scene.h"
#include "screens/memory_scene.h"
#include "screens/save_load_scene.h"
#include "screens/screen_hosts.h"
#include "screens/screens_globals.h"

namespace screen_test {

// One fake for the four hosts; call order is the behaviour, so every call is
// noted, and the state a test sets is what the screen sees.
class FakeHosts final : public ScreenScriptHost,
                        public ScreenTextHost,
                        public ScreenSoundHost,
                        public ScreenPictureHost {
 public:
  std::vector<std::string> calls;

  // Interpreter.
  int runs = 0;
  std::function<void()> on_run;
  std::vector<int> seeks;
  int replay = 0;
  int unread = 0;
  void Run() override {
    ++runs;
    Note("Run");
    if (on_run) on_run();
  }
  void SeekCase(int n) override {
    seeks.push_back(n);
    Note("SeekCase " + std::to_string(n));
  }
  int ReplayFlag() override { return replay; }
  int UnreadFlag() override { return unread; }
  void RestoreEventAreas() override { Note("RestoreEventAreas"); }
  void RefreshFlagWindow() override { Note("RefreshFlagWindow"); }
  DrawSurface* WorkSurface() override { return work_surface; }
  DrawSurface* work_surface = nullptr;
  int picture_names = 0;
  void Restart() override { Note("Restart"); }
  void SetReplayMode(int flag) override { Note("SetReplayMode " + std::to_string(flag)); }
  int PictureNameCount() override { return picture_names; }
  // The interpreter's replay start: noted, then what the test makes of it.
  std::function<void(int n)> on_start_replay;
  int StartReplay(int n) override {
    Note("StartReplay " + std::to_string(n));
    if (on_start_replay) on_start_replay(n);
    return 1;
  }

  // Message window: a page of glyph steps; each call draws one.
  int page_ready = 1;
  int steps_left = 0;
  int steps_drawn = 0;
  int log_scroll = 0;
  int log_count = 0;
  int PageReady() override { return page_ready; }
  int DrawQueuedGlyphs(DrawSurface*, int) override {
    if (!page_ready || steps_left == 0) return 0;
    --steps_left;
    ++steps_drawn;
    return steps_left > 0 ? 1 : 0;
  }
  void BeginPage(DrawSurface* target, int) override {
    Note(target ? "BeginPage" : "BeginPage screen");
  }
  int RenderHistoryLine(int index) override {
    Note("RenderHistoryLine " + std::to_string(index));
    return 1;
  }
  void ReplaceNewestEntry(const char* voice, const char* speaker, const char* text) override {
    Note(std::string("Replace ") + (voice ? voice : "-") + "|" + (speaker ? speaker : "-") + "|" +
         text);
  }
  void PlayLineVoice(int index) override { Note("PlayLineVoice " + std::to_string(index)); }
  SurfaceRect TextRect() override { return {10, 636, 1024, 768}; }
  SurfaceRect MessageArea() override { return {0, 636, 1024, 768}; }
  void SetFace(const char*) override { Note("SetFace"); }
  void InitLogScreen() override { Note("InitLogScreen"); }
  void DrawLogPage() override { Note("DrawLogPage"); }
  void DrawLogFrame(DrawSurface*, int) override {}
  void DragLogScrollbar() override { Note("Drag"); }
  void PlayLogVoiceForKey(int index) override { Note("LogVoice " + std::to_string(index)); }
  void SetDefaultWindowRect() override { Note("SetDefaultWindowRect"); }
  // The scroll rules the message log keeps: 0 is the newest page, log count
  // - 4 the oldest.
  void LogScrollToFirst() override { log_scroll = 0; }
  void LogScrollStep() override {
    if (log_scroll + 1 < log_count - 3) ++log_scroll;
  }
  void LogScrollToLast() override {
    while (log_scroll + 1 < log_count - 3) ++log_scroll;
  }
  int LogScroll() override { return log_scroll; }
  void SetLogScroll(int scroll) override { log_scroll = scroll; }
  void FreeLines() override { Note("FreeLines"); }

  // Sound.
  int voice_playing = 0;
  int movie_playing = 0;
  std::set<uint32_t> playing;
  std::vector<std::pair<uint32_t, int>> volumes;
  int VoicePlaying() override { return voice_playing; }
  int ChannelPlaying(uint32_t handle) override { return playing.count(handle) ? 1 : 0; }
  void SetChannelVolume(uint32_t handle, int volume) override {
    volumes.emplace_back(handle, volume);
  }
  void StopVoice() override { Note("StopVoice"); }
  void PlayEffectSound(const char* name, int second) override {
    Note(std::string("Effect ") + name + " " + std::to_string(second));
  }
  int PollMovie() override { return movie_playing; }
  void StopMovies(int n) override { Note("StopMovies " + std::to_string(n)); }
  void CloseMovie() override { Note("CloseMovie"); }
  void UpdateBgmStream() override {}
  void BgmService(int force) override { Note("BgmService " + std::to_string(force)); }
  void StopEffectA() override { Note("StopEffectA"); }
  void StopEffectB() override { Note("StopEffectB"); }
  void StopAllSe() override { Note("StopAllSe"); }
  void ClearNextBgm() override { Note("ClearNextBgm"); }
  void FadeBgm(int seconds) override { Note("FadeBgm " + std::to_string(seconds)); }
  void StopBgm(int force) override { Note("StopBgm " + std::to_string(force)); }
  void PlayBgm(int number, int loop, int force_record) override {
    Note("PlayBgm " + std::to_string(number) + " " + std::to_string(loop) + " " +
         std::to_string(force_record));
  }

  // Pictures. A cut puts the source on the screen, as the transition would.
  int transitions = 0;
  bool cut_transitions = false;
  DrawSurface* transition_source = nullptr;
  std::function<void()> on_transition;
  void PlayTransition(DrawSurface* source, int effect, const SurfaceRect* rect) override {
    ++transitions;
    transition_source = source;
    if (cut_transitions && source && g_app.screen()) {
      const SurfaceRect whole{0, 0, 1024, 768};
      g_app.screen()->Blt(0, 0, source, rect ? rect : &whole);
    }
    Note("Transition " + std::to_string(effect) + (rect ? " whole" : " default"));
    if (on_transition) on_transition();
  }
  void ShowCursor(DrawSurface*) override { Note("ShowCursor"); }
  void HideCursor() override { Note("HideCursor"); }
  void EraseCursor(DrawSurface*) override { Note("EraseCursor"); }
  void DrawCursor() override {}
  void FrameHook() override {}
  void UpdateFullAnime() override {}
  void StopMepachi(int slot) override { Note("StopMepachi " + std::to_string(slot)); }
  int WeatherActive() override { return 0; }
  void UpdateWeather() override {}
  void DrawWeatherSprites() override {}
  void DrawWeather() override {}
  void StopWeather() override { Note("StopWeather"); }

  ScreenHosts hosts() { return {this, this, this, this}; }
  bool Called(const std::string& call) const {
    for (const auto& c : calls)
      if (c == call) return true;
    return false;
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

 private:
  void Note(const std::string& call) { calls.push_back(call); }
};

// A pixel drawn through a full mask: blending at 255/256 may leave each
// channel one below.
inline bool Near(uint32_t pixel, uint32_t expected) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((pixel >> shift) & 0xFF),
              b = static_cast<int>((expected >> shift) & 0xFF);
    if (a > b || a < b - 1) return false;
  }
  return true;
}

// A screen that only records how it was handed over to.
class VisitedScene : public Scene {
 public:
  void Enter() override {}
  void Unload() override {}
  int Run() override {
    ++runs;
    return 0;
  }
  void SetReturnScene(int index) override { return_scene = index; }
  void SetSaveLoadMode(int mode) override { save_load_mode = mode; }
  void SetMode(int m) override { mode = m; }
  int runs = 0;
  int mode = -1;
  int return_scene = -1;
  int save_load_mode = -1;
};

// The hosts the test factory gives the game screen.
inline FakeHosts* g_fake_hosts = nullptr;
// A test's own screens, asked first; null for the stand-ins.
inline Scene* (*g_own_test_scene)(int index) = nullptr;

inline Scene* MakeTestScene(int index) {
  if (g_own_test_scene)
    if (Scene* own = g_own_test_scene(index)) return own;
  constexpr int kVisited[] = {SCENE_TITLE,     SCENE_FLOW_CHART, SCENE_PLAY_DATA,
                              SCENE_MEMORY,    SCENE_CONFIG,     SCENE_VOLUME,
                              SCENE_SAVE_LOAD, SCENE_MAP,        SCENE_PART_MENU};
  if (index == SCENE_GAME) return new GameScene(g_fake_hosts->hosts());
  for (int v : kVisited)
    if (v == index) return new VisitedScene;
  return nullptr;
}

struct GameFolder {
  GameFolder()
      : path(std::filesystem::path(QUILVE_BUILD_DIR) / "screens_scratch" /
             ("game_" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path / "cg");
  }
  ~GameFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Install();
    platform::headless::SetDesktop({1920, 1080, 32, 60});
    platform::RegisterWindowClass("QuilveScreenTest", WndProc);
    window_ = platform::CreateWindow("QuilveScreenTest", "screen test", 1024, 768);
    ASSERT_NE(window_, 0u);
    platform::ShowWindow(window_);
    ASSERT_EQ(g_app.InitGraphics(window_, 1024, 768), 1);
    // One game folder per process (ctest runs tests side by side): the
    // sheets are written once and the folder goes at exit.
    static const GameFolder game_folder;
    folder_ = game_folder.path;
    static bool sheets_written = false;
    if (!sheets_written) {
      WriteSheets();
      sheets_written = true;
    }
    platform::SetProgramPathForTesting(folder_.string() + "/quilve");
    g_fake_hosts = &hosts_;
    g_app.SetSceneFactory(Factory());
    g_app.SetGameFrameDrawer(UseEngineScreens() ? DrawGameFrame : nullptr);
    ASSERT_EQ(g_app.Init(nullptr, nullptr, "0", 1), 1);
    g_system_data.SetDefaults();
    g_system_data.SetSoundDefaults();
    g_save_store.ClearCurrent();
    g_app.SetScene(SCENE_GAME);
    g_app.SetWaitDeadline(0);
    g_app.ClearWait();
    g_input.SetCode(0);
    g_input.DisableHitAreas();
  }

  void TearDown() override {
    g_choice_menu.Close();
    g_app.Release();
    g_app.sound_system().Shutdown();
    if (window_ && platform::IsWindow(window_)) platform::DestroyWindow(window_);
    g_app.SetScene(0);
    g_app.SetSceneFactory(nullptr);
    g_app.SetGameFrameDrawer(nullptr);
    g_input.SetCode(0);
    g_input.DisableHitAreas();
    platform::SetProgramPathForTesting("");
    platform::ClearMessageBoxLog();
    g_fake_hosts = nullptr;
    g_own_test_scene = nullptr;
  }

  // The engine's screens as the entry's scene table makes them.
  static Scene* MakeEngineScene(int index) {
    if (index == SCENE_GAME) return NewGameScene();
    if (index == SCENE_FLOW_CHART) return NewFlowChartScene();
    if (index == SCENE_MEMORY) return NewMemoryScene();
    return index == SCENE_SAVE_LOAD ? NewSaveLoadScene() : nullptr;
  }

  // The scenario tests run the engine's own screens and hosts.
  virtual bool UseEngineScreens() const { return false; }
  // The scene table the test runs; a screen's own test puts it in.
  virtual SceneFactory Factory() const {
    return UseEngineScreens() ? MakeEngineScene : MakeTestScene;
  }

  GameScene& Game() { return *static_cast<GameScene*>(g_app.GetScene(SCENE_GAME)); }
  VisitedScene& Visited(int index) { return *static_cast<VisitedScene*>(g_app.GetScene(index)); }

  // One frame of the game screen as the tick runs it: again while it asks.
  void Frame() {
    for (int i = 0; i < 10 && g_app.GetScene(SCENE_GAME)->Run() != 0; ++i) {}
  }
  // Frames until the game screen waits in its main phase.
  void ToMainPhase() {
    for (int i = 0; i < 5 && Game().phase() != GAME_PHASE_MAIN; ++i) Frame();
    ASSERT_EQ(Game().phase(), GAME_PHASE_MAIN);
  }
  // A key as the window procedure stores it, fired on the next frame.
  void Key(int code) {
    g_input.repeat_timer().StopIfKey(g_input.repeat_timer().key());
    g_input.SetCode(code);
  }
  void MouseTo(int x, int y) { platform::headless::MouseMove(window_, x, y); }
  // Delivers what is queued to the window procedure, then one application
  // tick; the loop is woken every 10 ms.
  void Tick() {
    platform::Message msg{};
    while (platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
    g_app.Tick();
    clock_->Advance(10);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  // The presented picture, as the player sees it.
  uint64_t PictureChecksum() const {
    int w = 0, h = 0;
    const uint32_t* image = platform::WindowImage(window_, &w, &h);
    uint64_t sum = 1469598103934665603ull;
    for (int i = 0; image && i < w * h; ++i) sum = (sum ^ image[i]) * 1099511628211ull;
    return sum;
  }
  uint32_t PresentedPixel(int x, int y) const {
    int w = 0, h = 0;
    const uint32_t* image = platform::WindowImage(window_, &w, &h);
    return image && x < w && y < h ? image[y * w + x] & 0xFFFFFF : 0;
  }
  // A pixel of a surface (the screen when null) as 0x00RRGGBB.
  static uint32_t Pixel(int x, int y, DrawSurface* s = nullptr) {
    if (!s) s = g_app.screen();
    const auto* bits = static_cast<const uint32_t*>(s->Lock());
    const uint32_t p = bits[static_cast<size_t>(y) * s->Pitch() + x];
    s->Unlock();
    return p & 0x00FFFFFF;
  }
  // The pixel a sheet's COLORREF becomes.
  static constexpr uint32_t PixelOf(uint32_t colorref) {
    return ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
  }

  // A sheet of one colour with rectangles of others, as a .bmp in the cg folder.
  struct Patch {
    SurfaceRect r;
    uint32_t colour;
  };
  void WriteSheet(const char* name, int w, int h, uint32_t colour,
                  std::initializer_list<Patch> patches = {}) {
    WriteSheet(name, w, h, colour, std::vector<Patch>(patches));
  }
  void WriteSheet(const char* name, int w, int h, uint32_t colour,
                  const std::vector<Patch>& patches) {
    DrawSurface* s = g_app.renderer()->CreateDrawSurface(SURFACE_KIND_HEAP);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Create(w, h), 0);
    s->Fill(colour, nullptr);
    for (const Patch& p : patches) s->Fill(p.colour, &p.r);
    BmpCodec codec;
    EXPECT_EQ(codec.SaveFile(s, (folder_ / "cg" / name).string().c_str()), kStreamOk) << name;
    g_app.renderer()->DestroySurface(s);
  }
  // The screens' sheets: masks white, so every element shows its picture.
  void WriteSheets() {
    WriteSheet("p_MsgBox", 1328, 934, 0x00FFFFFF,
               {{{0, 0, 528, 170}, 0x00404040}, {{160, 340, 320, 440}, 0x0000C0C0}});
    // The normal bar's top three rows are clear in its mask, as soft edges are.
    WriteSheet("p_select", 1024, 240, 0x00FFFFFF,
               {{{0, 0, 1024, 60}, kBarColour},
                {{0, 60, 1024, 120}, kLitBarColour},
                {{0, 120, 1024, 123}, 0}});
  }
  static constexpr uint32_t kBarColour = 0x00302010;     // COLORREF: pixel 0x00102030
  static constexpr uint32_t kLitBarColour = 0x00C0B0A0;  // pixel 0x00A0B0C0
  static constexpr uint32_t kBarPixel = 0x00102030;
  static constexpr uint32_t kLitBarPixel = 0x00A0B0C0;

  platform::WindowHandle window_ = 0;
  std::filesystem::path folder_;
  FakeHosts hosts_;
  platform::ScopedFakeClock clock_{1000};
};

}  // namespace screen_test
