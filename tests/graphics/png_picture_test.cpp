// png_picture_test.cpp: ordinary PNG files to surface pixels and back, as the
// converter tool uses them.
#include "graphics/png_picture.h"
#include "base/memory_stream.h"
#include "graphics/surface.h"
#include "graphics/vxp_codec.h"
#include "graphics_fixture.h"

// Sends pixels through the PNG and VXP code and checks that they come back as expected. The first
// test is a chain in which each step takes the previous one's output, so a fault shows at the
// first comparison after it. The other two cover alpha, 16-bit surfaces and damaged input.
TEST(PngPicture, OpaqueRoundTripThroughAVxpFile) {
  const auto dir = TestFolder("png_picture");
  Renderer32 r;
  Surface* s = r.CreateSurface(SURFACE_KIND_HEAP);
  ASSERT_EQ(s->Create(11, 6), 0);
  auto* p = static_cast<uint32_t*>(s->Lock());
  for (int k = 0; k < 66; ++k) p[k] = NoiseAt(8, k) & 0xFFFFFF;
  PngPicture out;
  ASSERT_EQ(out.FromSurface(s), 0);
  ASSERT_EQ(out.SaveFile((dir / "in.png").string().c_str()), 0);

  // encode: PNG -> surface (byte 3 = 0 when opaque) -> .vxp
  PngPicture in;
  ASSERT_EQ(in.LoadFile((dir / "in.png").string().c_str()), 0);
  Surface* t = r.CreateSurface(SURFACE_KIND_HEAP);
  ASSERT_EQ(in.ToSurface(t), 0);
  const auto* q = static_cast<const uint32_t*>(t->Lock());
  for (int k = 0; k < 66; ++k) ASSERT_EQ(q[k], p[k]) << k;
  VxpCodec codec;
  // The name is given without an extension, and the file is read back below as pic.vxp.
  ASSERT_EQ(codec.SaveFile(t, (dir / "pic").string().c_str()), 0);

  // decode: .vxp -> surface -> PNG of the same colours
  Surface* u = r.CreateSurface(SURFACE_KIND_HEAP);
  ASSERT_EQ(codec.LoadFile(u, (dir / "pic.vxp").string().c_str()), 0);
  PngPicture back;
  ASSERT_EQ(back.FromSurface(u), 0);
  EXPECT_EQ(back.Pixels(), in.Pixels());
}

TEST(PngPicture, AlphaGoesToByte3) {
  // A VXDP encode is an RGBA PNG whose samples are the surface bytes.
  Renderer32 r;
  Surface* s = r.CreateSurface(0);
  ASSERT_EQ(s->Create(2, 1), 0);
  static_cast<uint32_t*>(s->Lock())[0] = 0x80112233;
  static_cast<uint32_t*>(s->Lock())[1] = 0xFF445566;
  MemoryStream png;
  VxpCodec codec;
  ASSERT_EQ(codec.Encode(&png, s), 0);
  PngPicture pic;
  ASSERT_EQ(pic.Read(png.Data(), static_cast<size_t>(png.Tell())), 0);
  // The bytes of 0x80112233 are stored as 33 22 11 80 and read as red, green, blue, alpha. Alpha
  // comes back inverted, 0xFF - 0x80 = 0x7F, so the opaque second pixel gets 0.
  EXPECT_EQ(pic.Pixels()[0], 0x7F332211u);
  EXPECT_EQ(pic.Pixels()[1], 0x00665544u);
}

TEST(PngPicture, SixteenBitSurfacesAndDamagedData) {
  Renderer16 r16;
  Surface* s = r16.CreateSurface(0);
  ASSERT_EQ(s->Create(2, 1), 0);
  static_cast<uint16_t*>(s->Lock())[0] = 0x7FFF;
  PngPicture pic;
  ASSERT_EQ(pic.FromSurface(s), 0);
  // Five full bits must widen to 0xFF, not to 0xF8.
  EXPECT_EQ(pic.Pixels()[0], 0x00FFFFFFu);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(pic.Write(&bytes), 0);
  PngPicture again;
  ASSERT_EQ(again.Read(bytes.data(), bytes.size()), 0);
  EXPECT_EQ(again.Pixels(), pic.Pixels());
  // Cuts off the 12-byte end chunk and the 8 bytes before it, so reading must fail although the
  // start is intact.
  bytes.resize(bytes.size() - 20);
  EXPECT_EQ(again.Read(bytes.data(), bytes.size()), kStreamPng);
  const uint8_t junk[] = {1, 2, 3};
  EXPECT_EQ(again.Read(junk, sizeof junk), kStreamPng);
}
