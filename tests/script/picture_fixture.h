// picture_fixture.h: the interpreter with its picture state on a headless
// renderer of either depth: test pictures (sprite sheets with their masks in
// the right half), reference surfaces to draw expected pictures on, and a
// picture dump for a person to look at when a comparison fails.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "script/define_table.h"
#include "vm_fixture.h"

// Layer pictures: the left half a coloured sprite, the right half a mask
// that is solid in the middle and fades at the edges, so cut columns show.
inline TestPictureColour SpriteSheet(int32_t width, uint32_t base) {
  const int32_t half = width / 2;
  return [half, base](int32_t x, int32_t y) -> uint32_t {
    if (x < half) return base + static_cast<uint32_t>((x * 7 + y) & 0x3F);
    const int32_t sx = x - half;
    const int32_t edge = std::min(sx, half - 1 - sx);
    const uint32_t level = edge >= 32 ? 255u : static_cast<uint32_t>(edge * 8);
    return level << 16 | level << 8 | level;
  };
}

inline uint32_t BackgroundColour(int32_t x, int32_t y) {
  return 0x300000u | static_cast<uint32_t>((x * 3) & 0xFF) << 8 | static_cast<uint32_t>(y & 0xFF);
}

class PictureTest : public VmTest {
 protected:
  void SetUp() override {
    VmTest::SetUp();
    UsePictures(false);
  }

  void UsePictures(bool sixteen) {
    vm_.ReleaseTables();
    vm_host_.EnablePictures(sixteen);
    vm_host_.AddPicture("bg", 1024, 768, BackgroundColour);
    vm_host_.AddPicture("bg2", 1024, 768,
                        [](int32_t x, int32_t y) { return BackgroundColour(y, x) ^ 0x0F0F0F; });
    vm_host_.AddPicture("w800", 800, 576, SpriteSheet(800, 0xC04000));
    vm_host_.AddPicture("w600", 600, 576, SpriteSheet(600, 0x2080C0));
    vm_host_.AddPicture("tall", 200, 700, SpriteSheet(200, 0x40C040));
    vm_host_.AddPicture("short", 200, 400, SpriteSheet(200, 0x8040A0));
    vm_host_.AddPicture("huge", 2100, 100, SpriteSheet(2100, 0x101010));
    vm_host_.AddPicture("eye", 300, 576, SpriteSheet(300, 0xA0A020));
    vm_host_.AddPicture("cg1", 200, 100, [](int32_t x, int32_t y) {
      return x < 20 ? 0xFF00FFu : 0x10u * (x % 16) + y;
    });
    for (const auto& p : vm_host_.pictures) host_.images.insert(p.first);
  }

  // Compiles define text into tv2_define.dat and loads it into defines_, which
  // the interpreter then uses.
  void UseDefines(const std::string& text) {
    defines_.SetScenarioVM(&vm_);
    defines_.SourceTokenizer().LoadFromMemory(text.data(), static_cast<int>(text.size()));
    ASSERT_EQ(defines_.Compile(), 1);
    ASSERT_EQ(defines_.LoadDefine("tv2_define", 0), 1);
    vm_.SetDefineTable(&defines_);
  }

  // Runs a hand-made payload from its first instruction.
  void RunBytes(const PayloadAssembler& a) {
    LoadBytes(a);
    vm_.Run(STEP_MODE_RUN);
  }

  // A 1024 x 768 surface holding a copy of source, for drawing what is expected.
  DrawSurface* CopyOf(DrawSurface* source) {
    DrawSurface* s = vm_host_.renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
    s->Create(source->Width(), source->Height());
    s->Blt(0, 0, source, nullptr);
    return s;
  }
  // What DrawLayer should have drawn: the sprite cut to rect at (x, y).
  void DrawSprite(DrawSurface* target, const char* name, int32_t x, int32_t y, SurfaceRect sprite) {
    Surface* p = vm_host_.renderer->CreateSurface(SURFACE_KIND_HEAP);
    vm_host_.LoadPicture(p, name);
    target->BltMasked(x, y, p, &sprite, p, sprite.x0 + p->Width() / 2, 0);
  }

  // Checksums equal; otherwise both pictures go to the build folder.
  void ExpectSamePicture(Surface* got, Surface* want, const std::string& what) {
    const uint64_t a = PictureChecksum(got), b = PictureChecksum(want);
    EXPECT_EQ(a, b) << what;
    if (a != b) {
      Dump(got, what + "_got");
      Dump(want, what + "_want");
    }
  }
  static void Dump(Surface* s, const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::path(QUILVE_BUILD_DIR) / "script_test_pictures";
    std::filesystem::create_directories(dir);
    std::FILE* f = std::fopen((dir / (name + ".ppm")).c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", s->Width(), s->Height());
    const bool sixteen = s->PixelFormat() == PIXEL_FORMAT_RGB555;
    for (int32_t y = 0; y < s->Height(); ++y)
      for (int32_t x = 0; x < s->Width(); ++x) {
        const uint32_t v = RawPixel(s, x, y);
        const unsigned char rgb[3] = {
            static_cast<unsigned char>(sixteen ? (v >> 10 & 0x1F) << 3 : v >> 16),
            static_cast<unsigned char>(sixteen ? (v >> 5 & 0x1F) << 3 : v >> 8),
            static_cast<unsigned char>(sixteen ? (v & 0x1F) << 3 : v)};
        std::fwrite(rgb, 1, 3, f);
      }
    std::fclose(f);
  }

  PlayState& Play() { return vm_host_.record.play; }
  // The effect number and parameters of each transition played.
  std::vector<std::string> Transitions() const { return vm_host_.Calls("Transition"); }
  BoxTextRasterizer text_;
  DefineTable defines_;
};
