// scenario_fixture.h: a scenario compiled by our compiler in a game folder of
// its own and played through Application::Tick, with input injected into the
// main window as the player gives it, and the presented picture read back.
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

namespace scenario_test {

class ScenarioTest : public screen_test::ScreenTest {
 protected:
  // The scenario source, CP932 as a scenario writer saves it; no define text by default.
  virtual const char* Scenario() const = 0;
  virtual const char* DefineText() const { return nullptr; }
  // Set: transitions run as in the program, each ending with its picture on the screen.
  virtual bool PlayTransitions() const { return false; }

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
    if (PlayTransitions()) {
      g_effect_player.SetHost(&effect_host_);
      ASSERT_EQ(g_effect_player.Init(), 1);
    }
    if (DefineText()) {
      g_define_table.SetScenarioVM(&g_scenario_vm);
      ASSERT_EQ(g_define_table.LoadDefine("tv2_define", 3), 1) << "see compile.log in " << game_;
    }
    LoadScenario();
  }
  void TearDown() override {
    if (DefineText()) screen_test::DefineRecords().LoadInto(&g_define_table);
    g_scenario_vm.SetReplayMode(0);
    if (PlayTransitions()) g_effect_player.SetHost(nullptr);
    g_scenario_vm.SetCompilerHost(nullptr);
    g_scenario_vm.ReleaseTables();
    std::filesystem::current_path(old_cwd_);
    ScreenTest::TearDown();
  }
  void LoadScenario() {
    ASSERT_EQ(g_scenario_vm.LoadScenario("tv2_sce", 3), 1) << "see compile.log in " << game_;
  }

  // What the title screen does for a new game.
  void NewGame() {
    g_save_store.ClearCurrent();
    std::fill(std::begin(g_system_data.payload().read_marks),
              std::end(g_system_data.payload().read_marks), 0);
    g_app.GetScene(SCENE_GAME)->Enter();
    g_app.SetScene(SCENE_GAME);
    g_scenario_vm.Restart();
    g_scenario_vm.Run(0);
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

  FakeHost compiler_host_;  // the compiler's host, in the game folder
  EngineEffectHost effect_host_;
  std::filesystem::path game_;
  std::string old_cwd_;
};

}  // namespace scenario_test
