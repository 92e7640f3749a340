// scenario_fixture.h: a scenario (and, when given, a define text) compiled by
// our compilers into a game folder of the test's own, played on the engine's
// screens through Application::Tick with input injected into the main window
// as the player gives it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/engine_effect_host.h"
#include "entry/engine_vm_host.h"
#include "platform/present.h"
#include "screens/define_records.h"
#include "screens/screen_fixture.h"
#include "script/compiler_fixture.h"

namespace screen_test {

class ScenarioTest : public ScreenTest {
 protected:
  bool UseEngineScreens() const override { return true; }
  // CP932, as a scenario writer saves them; no define text by default.
  virtual const char* Scenario() const = 0;
  virtual const char* DefineText() const { return nullptr; }

  void SetUp() override {
    ScreenTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    game_ = std::filesystem::path(QUILVE_BUILD_DIR) / "screens_scratch" / info->name();
    std::filesystem::remove_all(game_);
    std::filesystem::create_directories(game_);
    std::ofstream(game_ / "tv2_sce.txt", std::ios::binary) << Scenario();
    if (DefineText()) std::ofstream(game_ / "tv2_define.txt", std::ios::binary) << DefineText();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    std::filesystem::current_path(game_);  // compile.log lands here
    compiler_host_.folder = game_.string() + "/";
    g_scenario_vm.SetCompilerHost(&compiler_host_);
    g_scenario_vm.SetVmHost(&EngineVmHost());
    // Transitions run as in the program: each ends with its picture on the screen.
    g_effect_player.SetHost(&effect_host_);
    ASSERT_EQ(g_effect_player.Init(), 1);
    if (DefineText()) {
      g_define_table.SetScenarioVM(&g_scenario_vm);
      ASSERT_EQ(g_define_table.LoadDefine("tv2_define", 3), 1) << "see compile.log in " << game_;
    }
    ASSERT_EQ(g_scenario_vm.LoadScenario("tv2_sce", 3), 1) << "see compile.log in " << game_;
  }
  void TearDown() override {
    if (DefineText()) DefineRecords().LoadInto(&g_define_table);
    g_scenario_vm.SetReplayMode(0);
    g_effect_player.SetHost(nullptr);
    g_scenario_vm.SetCompilerHost(nullptr);
    g_scenario_vm.ReleaseTables();
    std::filesystem::current_path(old_cwd_);
    ScreenTest::TearDown();
  }

  // What the title screen does for a new game.
  void NewGame() {
    g_save_store.ClearCurrent();
    std::fill(std::begin(g_system_data.payload().read_marks), std::end(g_system_data.payload().read_marks), 0);
    g_app.GetScene(SCENE_GAME)->Enter();
    g_app.SetScene(SCENE_GAME);
    g_scenario_vm.Restart();
    g_scenario_vm.Run(0);
  }
  // Delivers what is queued to the window procedure, then one tick; the loop
  // is woken every 10 ms.
  void Tick() {
    platform::Message msg{};
    while (platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
    g_app.Tick();
    clock_->Advance(10);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  void Click() {
    platform::headless::MouseButton(window_, platform::kVkLButton, true);
    Tick();
    platform::headless::MouseButton(window_, platform::kVkLButton, false);
    Ticks(3);
  }
  void Press(int vk) {
    platform::headless::KeyDown(window_, vk);
    Tick();
    platform::headless::KeyUp(window_, vk);
    Ticks(3);
  }
  // Clicks on until the condition holds; a typed page takes two clicks.
  bool ClickUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 20 && !done(); ++i) Click();
    return done();
  }
  static int32_t Local(int n) { return g_save_store.current().play.local_flags[n]; }
  static bool Read(int serial) { return (g_system_data.payload().read_marks[serial] & 1) != 0; }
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

  FakeHost compiler_host_;  // the compiler's host, in the game folder
  EngineEffectHost effect_host_;
  std::filesystem::path game_;
  std::string old_cwd_;
};

}  // namespace screen_test
