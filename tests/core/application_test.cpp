// application_test.cpp: the scene table and tick, the program folders, the
// picture loader, the renderer choice and the main loop.
#include "core/application.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/main_loop.h"
#include "core/scene.h"
#include "core/shell_fixture.h"
#include "graphics/bmp_codec.h"
#include "graphics/vxp_codec.h"
#include "platform/clock.h"
#include "platform/sj_literal.h"

namespace {

using shell_test::ShellTest;

// A screen whose Run does what the test says and counts its calls.
class ScriptedScene : public Scene {
 public:
  void Enter() override { entered++; }
  void Unload() override {}
  int Run() override {
    runs++;
    return run ? run(runs) : 0;
  }
  std::function<int(int)> run;
  int runs = 0;
  int entered = 0;
};

ScriptedScene* g_made[SCENE_COUNT];

Scene* MakeScripted(int index) {
  constexpr int kEmpty[] = {2, 4, 5, 14, 17};
  for (int e : kEmpty)
    if (index == e) return g_made[index] = nullptr;
  return g_made[index] = new ScriptedScene;
}

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

class ApplicationTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    folder_ = ScratchFolder();
    platform::SetProgramPathForTesting(folder_ + "run.exe");
    g_app.SetSceneFactory(MakeScripted);
    ASSERT_EQ(g_app.Init(nullptr, nullptr, "3", 1), 1);
  }
  std::string folder_;
};

TEST_F(ApplicationTest, InitBuildsTheTableEntersEachSceneAndStartsAtTheLogo) {
  EXPECT_EQ(g_app.current_scene(), 0);
  for (int i = 0; i < SCENE_COUNT; i++) {
    const bool empty = i == 2 || i == 4 || i == 5 || i == 14 || i == 17;
    EXPECT_EQ(g_app.GetScene(i) == nullptr, empty) << i;
    if (!empty) {
      EXPECT_EQ(g_made[i]->entered, 1) << i;
    }
  }
  EXPECT_STREQ(g_app.command_line(), "3");
  const std::string title = u8"ＱＵＩＬＶＥ　Ver 1.00"_sj;
  EXPECT_EQ(std::string(g_app.title().CStr()), title);
  EXPECT_STREQ(g_app.disc_label().CStr(), "KESTRAVO");
  EXPECT_STREQ(g_app.save_file_name(), "tv2_save.sav");
  EXPECT_EQ(g_app.pending_frequency(), -1);
}

TEST_F(ApplicationTest, ProgramFolderAndFileComeFromTheExecutablePath) {
  EXPECT_EQ(std::string(g_app.program_folder().CStr()), folder_);
  EXPECT_STREQ(g_app.program_file().CStr(), "run.exe");
  EXPECT_EQ(std::string(g_app.image_folder().CStr()), folder_ + "\\cg\\");
  g_app.LocateSound();
  EXPECT_EQ(std::string(g_app.voice_folder().CStr()), folder_ + "\\voice\\");
  EXPECT_EQ(g_app.sound_pack_found(), 0);
}

TEST_F(ApplicationTest, SetSceneAndGetSceneCheckTheirRange) {
  struct Case {
    int index, set_result;
    bool has_scene;
  } cases[] = {{-1, 0, false}, {0, 1, true}, {2, 1, false}, {17, 1, false}, {18, 0, false}};
  for (const auto& c : cases) {
    g_app.SetScene(7);
    EXPECT_EQ(g_app.SetScene(c.index), c.set_result) << c.index;
    EXPECT_EQ(g_app.current_scene(), c.set_result ? c.index : 7) << c.index;
    EXPECT_EQ(g_app.GetScene(c.index) != nullptr, c.has_scene) << c.index;
  }
}

TEST_F(ApplicationTest, TickRunsUntilYieldAndFollowsSwitches) {
  // A scene that runs twice in its frame.
  g_made[0]->run = [](int n) { return n < 2 ? 1 : 0; };
  EXPECT_EQ(g_app.Tick(), 1);
  EXPECT_EQ(g_made[0]->runs, 2);

  // Switch and go on: the new scene runs at once, and again after the service.
  g_made[0]->runs = 0;
  g_made[0]->run = [](int) { return g_app.SetScene(1), 1; };
  EXPECT_EQ(g_app.Tick(), 1);
  EXPECT_EQ(g_made[0]->runs, 1);
  EXPECT_EQ(g_made[1]->runs, 2);
  EXPECT_EQ(g_app.current_scene(), 1);

  // Switch and yield: the new scene runs once in the same tick.
  g_made[1]->runs = 0;
  g_made[1]->run = [](int) { return g_app.SetScene(3), 0; };
  EXPECT_EQ(g_app.Tick(), 1);
  EXPECT_EQ(g_made[3]->runs, 1);
  EXPECT_EQ(g_app.current_scene(), 3);
}

TEST_F(ApplicationTest, TickStopsAtAnEmptySlot) {
  for (const int target : {2, 4, 5, 14, 17}) {
    g_app.SetScene(0);
    g_made[0]->runs = 0;
    g_made[0]->run = [target](int) { return g_app.SetScene(target), 1; };
    EXPECT_EQ(g_app.Tick(), 0) << target;
    EXPECT_EQ(g_made[0]->runs, 1) << target;
    EXPECT_EQ(g_app.current_scene(), target);
    // Nothing runs while the index stays empty.
    EXPECT_EQ(g_app.Tick(), 0) << target;
  }
}

TEST_F(ApplicationTest, MainLoopIgnoresQuitAndEndsWhenTheWindowCloses) {
  platform::ScopedFakeClock clock(1000);
  platform::SetTimer(window_, 0, 10);
  // The quit message alone does not end the loop: the scene ends it on its third frame.
  platform::PostQuitMessage(0);
  g_made[0]->run = [](int n) { return n == 3 ? (g_app.SetScene(SCENE_QUIT), 0) : 0; };
  RunMessageLoop();
  EXPECT_EQ(g_made[0]->runs, 3);

  // A quit message and a close in one batch: the close ends the loop in that pass.
  g_app.SetScene(0);
  g_made[0]->runs = 0;
  g_made[0]->run = [](int n) { return n > 100 ? (g_app.SetScene(SCENE_QUIT), 0) : 0; };
  platform::PostQuitMessage(0);
  platform::headless::Close(window_);
  RunMessageLoop();
  EXPECT_EQ(g_made[0]->runs, 0);  // the close came first; the tick found the quit scene
  EXPECT_EQ(g_app.current_scene(), SCENE_QUIT);
  EXPECT_FALSE(platform::IsWindow(window_));
}

TEST_F(ApplicationTest, LoadImagePrefersVxpAndReportsAMissingPicture) {
  DrawSurface* wide = MakeSurface(8, 4, 0x0000FF);
  DrawSurface* small = MakeSurface(2, 2, 0x00FF00);
  VxpCodec vxp;
  BmpCodec bmp;
  ASSERT_EQ(vxp.SaveFile(wide, (folder_ + "cg/both").c_str()), 0);
  ASSERT_EQ(bmp.SaveFile(small, (folder_ + "cg/both").c_str()), 0);
  ASSERT_EQ(bmp.SaveFile(small, (folder_ + "cg/onlybmp").c_str()), 0);

  DrawSurface* target = MakeSurface(1, 1, 0);
  EXPECT_EQ(g_app.LoadImage(target, "both"), 1);
  EXPECT_EQ(target->Width(), 8);
  EXPECT_EQ(g_app.LoadImage(target, "onlybmp"), 1);
  EXPECT_EQ(target->Width(), 2);
  EXPECT_EQ(g_app.ImageExists("both"), 1);
  EXPECT_EQ(g_app.ImageExists("onlybmp"), 1);

  platform::ClearMessageBoxLog();
  EXPECT_EQ(g_app.LoadImage(target, "missing"), 0);
  EXPECT_EQ(target->Width(), 0);  // a failed load leaves the surface empty
  EXPECT_EQ(g_app.ImageExists("missing"), 0);
  const auto log = platform::MessageBoxLog();
  ASSERT_EQ(log.size(), 1u);
  const std::string head = u8"画像ファイル「missing」は存在しません。"_sj;
  EXPECT_EQ(log[0].text.substr(0, head.size()), head);
  EXPECT_EQ(log[0].caption, std::string(g_app.title().CStr()));

  // A name that leaves the cg folder is not opened, though the file is there.
  ASSERT_EQ(bmp.SaveFile(small, (folder_ + "outside").c_str()), 0);
  EXPECT_EQ(g_app.ImageExists("../outside"), 0);
  EXPECT_EQ(g_app.LoadImage(target, "../outside"), 0);
  EXPECT_EQ(g_app.LoadImage(target, "/etc/passwd"), 0);

  EXPECT_EQ(g_app.LoadImage(nullptr, "both"), 0);
  EXPECT_EQ(g_app.LoadImage(target, nullptr), 0);
  EXPECT_EQ(g_app.ImageExists(nullptr), 0);
}

TEST_F(ApplicationTest, ReleaseClearsWhatItFrees) {
  g_app.Release();
  EXPECT_EQ(g_app.renderer(), nullptr);
  EXPECT_EQ(g_app.snapshot(), nullptr);
  EXPECT_EQ(g_app.GetScene(0), nullptr);
  g_app.Release();  // a second release (the destructor's) frees nothing twice
}

TEST_F(ApplicationTest, PacksAreLookedForBesideTheProgramThenOnTheDataDisc) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(folder_) / "discroot";
  fs::create_directories(root / "by-label");
  fs::create_directories(root / "dev");
  std::ofstream(root / "dev" / "sr0") << "";
  fs::create_directories(root / "media" / "setup" / "voice");
  fs::create_directories(root / "media" / "setup" / "cg");
  fs::create_symlink("../dev/sr0", root / "by-label" / "kestravo");
  std::ofstream(root / "mounts") << (root / "dev" / "sr0").string() << " "
                                 << (root / "media").string() << " iso9660 ro 0 0\n";
  std::ofstream(root / "media" / "setup" / "voice" / "tv2_wave.pck") << "pack";
  std::ofstream(root / "media" / "setup" / "cg" / "tv2_gra.pck") << "pack";
  setenv("QUILVE_DISC_LABELS", (root / "by-label").c_str(), 1);
  setenv("QUILVE_DISC_MOUNTS", (root / "mounts").c_str(), 1);

  const std::string disc = (root / "media").string() + "/setup/";
  g_app.LocateGraphics();
  g_app.LocateSound();
  EXPECT_EQ(g_app.graphics_pack_path(), disc + "cg/tv2_gra.pck");
  EXPECT_EQ(g_app.sound_pack_path(), disc + "voice/tv2_wave.pck");
  EXPECT_EQ(g_app.sound_pack_found(), 1);
  // Loose voices and pictures are only ever read from the program's folders.
  EXPECT_EQ(std::string(g_app.voice_folder().CStr()), folder_ + "\\voice\\");
  EXPECT_EQ(std::string(g_app.image_folder().CStr()), folder_ + "\\cg\\");

  // The program's own pack comes first.
  fs::create_directories(fs::path(folder_) / "voice");
  std::ofstream(fs::path(folder_) / "voice" / "tv2_wave.pck") << "pack";
  g_app.LocateSound();
  EXPECT_EQ(g_app.sound_pack_path(), folder_ + "\\voice\\tv2_wave.pck");

  // No disc: the disc paths are empty and nothing is found there.
  setenv("QUILVE_DISC_LABELS", (root / "missing").c_str(), 1);
  fs::remove(fs::path(folder_) / "voice" / "tv2_wave.pck");
  g_app.LocateSound();
  EXPECT_EQ(g_app.sound_pack_path(), "");
  EXPECT_EQ(g_app.sound_pack_found(), 0);
  EXPECT_EQ(g_app.FindDataDisc(), "");
  unsetenv("QUILVE_DISC_LABELS");
  unsetenv("QUILVE_DISC_MOUNTS");
}

TEST_F(ApplicationTest, LocateSoundStartsTheSoundSystemOrLeavesTheGameSilent) {
  DSoundSystem& sound = g_app.sound_system();
  g_app.LocateSound();
  EXPECT_EQ(sound.IsInitialised(), 1);
  EXPECT_EQ(sound.channel_count(), 100);
  EXPECT_TRUE(platform::MessageBoxLog().empty());

  // No output device at all: nothing is reported, every sound call is refused.
  sound.Shutdown();
  {
    ScopedEnv real_output("QUILVE_HEADLESS", "0");
    ScopedEnv no_driver("SDL_AUDIODRIVER", "quilve-no-such-driver");
    g_app.LocateSound();
  }
  EXPECT_EQ(sound.IsInitialised(), 0);
  EXPECT_TRUE(platform::MessageBoxLog().empty());
  EXPECT_EQ(WndProc(window_, platform::kWmSoundTimer, 0, 0), 0);
  EXPECT_EQ(g_app.IsBgmPlaying(), 0);
  g_app.StopBgm(1);
  // A silent sound system counts every load as done, so a compile without an
  // output device does not report every voice as missing.
  EXPECT_EQ(g_app.LoadVoiceChannel("abcdefgh"), 1);
}

class GraphicsStartTest : public ShellTest {
 protected:
  void SetUp() override {}
};

TEST_F(GraphicsStartTest, RendererFollowsTheDesktopDepth) {
  struct Case {
    int depth, bits, full_colour, format;
    bool warned;
  } cases[] = {{32, 24, 1, PIXEL_FORMAT_XRGB32, false}, {16, 16, 0, PIXEL_FORMAT_RGB555, true}};
  for (const auto& c : cases) {
    platform::ClearMessageBoxLog();
    StartWindow(c.depth);
    EXPECT_EQ(g_app.bits_per_pixel(), c.bits);
    EXPECT_EQ(g_app.full_colour(), c.full_colour);
    EXPECT_EQ(g_app.screen()->PixelFormat(), c.format);
    ASSERT_NE(g_app.snapshot(), nullptr);
    EXPECT_EQ(g_app.snapshot()->Width(), 1024);
    EXPECT_EQ(platform::MessageBoxLog().size(), c.warned ? 1u : 0u) << c.depth;
    g_app.Release();
    platform::DestroyWindow(window_);
  }
  EXPECT_EQ(g_app.InitGraphics(0, 1024, 768), 0);
  window_ = 0;
}

}  // namespace
