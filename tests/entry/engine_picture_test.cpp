// engine_picture_test.cpp: the interpreter's picture on the engine's objects:
// pictures read from the cg folder by the application, and the face
// animation's host handing out the interpreter's own layer and background.
#include <gtest/gtest.h>

#include "core/shell_fixture.h"
#include "entry/engine_face_anime_host.h"
#include "entry/engine_vm_host.h"
#include "graphics/bmp_codec.h"
#include "script/vm_fixture.h"

namespace {

// Boots the application on a scratch folder holding two small pictures, so the interpreter loads
// them by name through its normal path and the face animation's host can be compared with it.
class EnginePicture : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    folder_ = ScratchFolder();
    platform::SetProgramPathForTesting(folder_ + "run.exe");
    ASSERT_EQ(g_app.Init(nullptr, nullptr, "0", 1), 1);
    BmpCodec bmp;
    ASSERT_EQ(bmp.SaveFile(MakeSurface(1024, 768, 0x203040), (folder_ + "cg/bg").c_str()), 0);
    // The sheet is two halves side by side: columns 0 to 199 hold the colour and 200 to 399 the
    // mask, white throughout, so the sprite shows as an opaque block 200 wide.
    DrawSurface* sheet = MakeSurface(400, 576, 0x0000C0);
    const SurfaceRect mask{200, 0, 400, 576};
    sheet->Fill(0xFFFFFF, &mask);
    ASSERT_EQ(bmp.SaveFile(sheet, (folder_ + "cg/spr").c_str()), 0);
    g_save_store.current().Clear();
    g_scenario_vm.SetVmHost(&EngineVmHost());
  }
  void TearDown() override {
    // The interpreter's pictures go first, while the renderer they belong to still exists; the
    // base tear-down comes after.
    g_scenario_vm.ReleaseTables();
    ShellTest::TearDown();
  }
  std::string folder_;
};

TEST_F(EnginePicture, TheFaceAnimationDrawsFromTheInterpretersOwnPictures) {
  FaceAnimeHost& faces = EngineFaceAnimeHost();
  EXPECT_EQ(faces.LayerPicture(0), nullptr);
  PayloadAssembler a;
  a.Op(kOpCgFull).Text("bg").Op(kOpCgMid).U8(0).I32(512).Text("spr").Op(kOpEffect).U8(0);
  const std::vector<uint8_t> p = a.Build();
  ASSERT_EQ(g_scenario_vm.LoadPayload(p.data(), static_cast<int>(p.size())), 1);
  ASSERT_EQ(g_scenario_vm.CreatePictureState(), 1);
  g_scenario_vm.Restart();
  g_scenario_vm.Run(STEP_MODE_RUN);

  ASSERT_NE(faces.LayerPicture(0), nullptr);
  EXPECT_EQ(faces.LayerPicture(0), g_scenario_vm.LayerPicture(0));
  EXPECT_EQ(faces.LayerPicture(0)->Width(), 400);
  EXPECT_EQ(faces.LayerPicture(1), nullptr) << "a layer without a picture";
  // The script centres the sprite on 512 and only the colour half counts as its width: 512 - 200 /
  // 2 = 412.
  EXPECT_EQ(faces.LayerX(0), 412);
  EXPECT_STREQ(faces.LayerPictureName(0), "spr");
  ASSERT_NE(faces.BackgroundSurface(), nullptr);
  EXPECT_EQ(faces.BackgroundSurface(), g_scenario_vm.BackgroundSurface());
  EXPECT_STREQ(faces.BackgroundName(), "bg");
  // Row 100, column 500 lies inside the sprite, which covers columns 412 to 611. The sheet's
  // colour 0x0000C0 has red in its low byte, while a pixel keeps red in the high one; blending
  // through the mask takes one off, C0 to BF.
  const uint32_t at = static_cast<uint32_t*>(g_scenario_vm.WorkSurface()->Lock())[100 * 1024 + 500];
  EXPECT_EQ(at & 0xFFFFFF, 0xBF0000u) << "the sprite through its mask on the work surface";
}

TEST_F(EnginePicture, NoFaceFindsTheOldBackgroundUnderAColourFill) {
  PayloadAssembler a;
  a.Op(kOpCgFull)
      .Text("bg")
      .Op(kOpEffect)
      .U8(0)
      .Op(kOpColorFill)
      .U8(10)
      .U8(20)
      .U8(30)
      .U16(0)
      .U16(40);
  // The fill comes after the picture has been shown, so an empty name below proves that the fill
  // dropped it, not that it was never set.
  const std::vector<uint8_t> p = a.Build();
  ASSERT_EQ(g_scenario_vm.LoadPayload(p.data(), static_cast<int>(p.size())), 1);
  ASSERT_EQ(g_scenario_vm.CreatePictureState(), 1);
  g_scenario_vm.Restart();
  g_scenario_vm.Run(STEP_MODE_RUN);
  EXPECT_STREQ(EngineFaceAnimeHost().BackgroundName(), "") << "mouth groups key on this name";
}

}  // namespace
