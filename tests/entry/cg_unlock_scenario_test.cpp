// cg_unlock_scenario_test.cpp: a scenario compiled by our compiler marks a
// picture of the define table as seen; the CG gallery of the entry's scene
// table, handed over to as the title does, shows it unlocked with the right
// count and percentage in the presented picture, and opens it in the viewer.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/engine_effect_host.h"
#include "entry/engine_vm_host.h"
#include "entry/scene_table.h"
#include "platform/present.h"
#include "platform/sj_literal.h"
#include "screens/cg_gallery_fixture.h"
#include "screens/cg_gallery_scene.h"
#include "script/compiler_fixture.h"

namespace {

using namespace screen_test::cg;

constexpr const char* kDefine =
    "FlagCGNameSet op_title\nFlagCGNameSet ev01a\nFlagCGNameSet ev01b\nFlagCGNameSet ev02a\n";
constexpr const char* kScenario =
    u8"CompileLevel 1\nFlagSet f20 1\nFlagCg f20\nユイ「一枚目の絵を見ました。」\nKeyWait\n"_sj;

class CgUnlockScenarioTest : public screen_test::CgGalleryFixture {
 protected:
  bool UseEngineScreens() const override { return true; }

  void SetUp() override {
    CgGalleryFixture::SetUp();
    // The entry's own scene table: the gallery as the title finds it.
    g_app.SetSceneFactory(NewScene);
    ASSERT_EQ(g_app.Init(nullptr, nullptr, "0", 1), 1);
    WriteGallerySheets();
    std::fill(std::begin(Seen()), std::end(Seen()), 0);
    g_effect_player.SetHost(&effect_host_);
    g_effect_player.Init();

    game_ = std::filesystem::path(QUILVE_BUILD_DIR) / "screens_scratch" /
            ("cg_unlock_" + std::to_string(getpid()));
    std::filesystem::remove_all(game_);
    std::filesystem::create_directories(game_);
    std::ofstream(game_ / "tv2_define.txt", std::ios::binary) << kDefine;
    std::ofstream(game_ / "tv2_sce.txt", std::ios::binary) << kScenario;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    std::filesystem::current_path(game_);  // compile.log and tv2_system.dat land here
    compiler_host_.folder = game_.string() + "/";
    g_scenario_vm.SetCompilerHost(&compiler_host_);
    g_scenario_vm.SetVmHost(&EngineVmHost());
    g_define_table.SetScenarioVM(&g_scenario_vm);
    ASSERT_EQ(g_define_table.LoadDefine("tv2_define", 3), 1);
    ASSERT_EQ(g_define_table.PictureNameCount(), 4);
    ASSERT_EQ(g_scenario_vm.LoadScenario("tv2_sce", 3), 1) << "see compile.log in " << game_;
  }
  void TearDown() override {
    LoadNames({});
    g_effect_player.SetHost(nullptr);
    g_scenario_vm.SetCompilerHost(nullptr);
    g_scenario_vm.ReleaseTables();
    std::filesystem::current_path(old_cwd_);
    std::filesystem::remove_all(game_);
    CgGalleryFixture::TearDown();
  }

  uint32_t PixelAt(int x, int y) const override { return PresentedPixel(x, y); }
  void Click(int x, int y) {
    MouseTo(x, y);
    Ticks(2);
    platform::headless::MouseButton(window_, platform::kVkLButton, true);
    Tick();
    platform::headless::MouseButton(window_, platform::kVkLButton, false);
    Ticks(3);
  }
  // The title's hand-over to the gallery.
  void OpenGallery() {
    g_app.SetScene(SCENE_CG_GALLERY);
    g_app.GetScene(SCENE_CG_GALLERY)->Enter();
    Ticks(3);
  }

  FakeHost compiler_host_;
  EngineEffectHost effect_host_;
  std::filesystem::path game_;
  std::string old_cwd_;
};

TEST_F(CgUnlockScenarioTest, APictureSeenInTheStoryIsUnlockedInTheGallery) {
  MouseTo(5, 700);
  OpenGallery();
  EXPECT_EQ(PercentDigitAt(889), 0) << "nothing seen yet";
  EXPECT_EQ(CountAt(0), "0/2");
  EXPECT_TRUE(Shows(SlotX(0) + 100, SlotY(0) + 40, kLocked));

  // A new game: the story shows the picture.
  g_save_store.ClearCurrent();
  g_app.GetScene(SCENE_GAME)->Enter();
  g_app.SetScene(SCENE_GAME);
  g_scenario_vm.Restart();
  g_scenario_vm.Run(0);
  Ticks(5);
  EXPECT_EQ(Seen()[1], 1);
  EXPECT_EQ(Seen()[0] + Seen()[2] + Seen()[3], 0);

  OpenGallery();
  EXPECT_EQ(PercentDigitAt(857), 2);
  EXPECT_EQ(PercentDigitAt(889), 5) << "1 of 4 is 25 %";
  EXPECT_EQ(CountAt(0), "1/2");
  EXPECT_TRUE(Shows(SlotX(0) + 100, SlotY(0) + 40, Thumb(0)));
  EXPECT_EQ(CountAt(1), "0/1");
  const uint64_t grid = PictureChecksum();

  Click(SlotX(0) + 100, SlotY(0) + 40);
  EXPECT_TRUE(Shows(500, 400, Picture(1))) << "the viewer shows the seen picture";
  platform::headless::KeyDown(window_, 27);
  Tick();
  platform::headless::KeyUp(window_, 27);
  Ticks(3);
  MouseTo(5, 700);
  Ticks(2);
  EXPECT_EQ(PictureChecksum(), grid) << "back on the same grid";
}

}  // namespace
