// vxp_codec_test.cpp: the .vxp container: round trips, the stored framing,
// damaged files, the BMP fallback and the 16-bit dithered read.
#include <zlib.h>

#include <fstream>

#include "codec_fixture.h"
#include "graphics/bmp_codec.h"
#include "graphics/surface.h"
#include "graphics/vxp_codec.h"
#include "graphics_fixture.h"

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // The empty braces make the end-of-stream iterator. A file that cannot be opened gives an empty
  // vector rather than an error.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

Surface* NoiseSurface(Renderer& r, SurfaceKind kind, int32_t w, int32_t h, uint32_t seed,
                      bool with_top = true) {
  Surface* s = r.CreateSurface(kind);
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
  // used in a function that returns one.
  EXPECT_EQ(s->Create(w, h), 0);
  auto* p = static_cast<uint32_t*>(s->Lock());
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // The value depends on the position in the picture and not on the pitch, so heap and DIB
      // surfaces of one size and seed hold the same picture.
      const uint32_t v = NoiseAt(seed, y * w + x);
      p[y * s->Pitch() + x] = with_top ? v : (v & 0xFFFFFF);
    }
  return s;
}

void ExpectSamePixels(Surface* a, Surface* b) {
  // The sizes come first because the loops below index both surfaces by the bounds of the first. A
  // failure here ends only this helper; the calling test goes on.
  ASSERT_EQ(a->Width(), b->Width());
  ASSERT_EQ(a->Height(), b->Height());
  const auto* pa = static_cast<const uint32_t*>(a->Lock());
  const auto* pb = static_cast<const uint32_t*>(b->Lock());
  for (int32_t y = 0; y < a->Height(); ++y)
    for (int32_t x = 0; x < a->Width(); ++x)
      ASSERT_EQ(pa[y * a->Pitch() + x], pb[y * b->Pitch() + x]) << x << "," << y;
}

// A .vxp file of a small noise picture, in memory.
std::vector<uint8_t> SmallVxp(const std::filesystem::path& dir, int32_t w = 9, int32_t h = 7) {
  Renderer32 r;
  VxpCodec codec;
  Surface* s = NoiseSurface(r, SURFACE_KIND_HEAP, w, h, 11);
  EXPECT_EQ(codec.SaveFile(s, (dir / "small.vxp").string().c_str()), 0);
  return ReadAll(dir / "small.vxp");
}

// Rewrites the CRC of a chunk of the given type whose data lies at data_at.
void PutChunkCrc(std::vector<uint8_t>& b, const char* type, size_t data_at, size_t length,
                 size_t crc_at) {
  // A PNG chunk's CRC covers the four type letters and the data but not the length field, so the
  // type has to be put in front even where the file does not store it.
  std::vector<uint8_t> chunk(type, type + 4);
  chunk.insert(chunk.end(), b.begin() + static_cast<long>(data_at),
               b.begin() + static_cast<long>(data_at + length));
  const uLong crc = crc32(0, chunk.data(), static_cast<uInt>(chunk.size()));
  // Stored big-endian: the shifts run 24, 16, 8, 0.
  for (int k = 0; k < 4; ++k) b[crc_at + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
}

StreamError LoadBytes(Surface* s, const std::vector<uint8_t>& bytes) {
  MemoryStream stream;
  Fill(stream, bytes);
  // A codec and stream made anew for each call keep one damaged input from affecting the next.
  VxpCodec codec;
  return codec.Load(s, &stream);
}

}  // namespace

TEST(VxpRoundTrip, EveryByteOfA32BitSurface) {
  const auto dir = TestFolder("vxp_round_trip");
  Renderer32 r;
  VxpCodec codec;
  for (SurfaceKind kind : {SURFACE_KIND_HEAP, SURFACE_KIND_DIB}) {
    Surface* s = NoiseSurface(r, kind, 37, 23, 5);
    const std::string name = (dir / "noise").string();
    ASSERT_EQ(codec.SaveFile(s, name.c_str()), 0);
    // Loading into the opposite kind of store makes the row pitches differ, so a reader that
    // ignored the pitch would shift the rows. The noise also fills the top byte, which must
    // survive.
    Surface* back =
        r.CreateDrawSurface(kind == SURFACE_KIND_HEAP ? SURFACE_KIND_DIB : SURFACE_KIND_HEAP);
    ASSERT_EQ(codec.LoadFile(back, (name + ".vxp").c_str()), 0);
    ExpectSamePixels(s, back);
  }
}

TEST(VxpFraming, FileIsThePngStreamLess27Bytes) {
  const auto dir = TestFolder("vxp_framing");
  Renderer32 r;
  VxpCodec codec;
  // The height 300 is 0x012C and needs two bytes, so the header check below would notice a wrong
  // byte order.
  Surface* s = NoiseSurface(r, SURFACE_KIND_HEAP, 20, 300, 9);
  MemoryStream png;
  ASSERT_EQ(codec.Encode(&png, s), 0);
  const int32_t length = png.Tell();
  ASSERT_EQ(codec.SaveFile(s, (dir / "p_SaveThumb012.vxp").string().c_str()), 0);
  const auto file = ReadAll(dir / "p_SaveThumb012.vxp");
  // The 27 bytes add up as follows: "VXDP" replaces the 8-byte signature and the length and type
  // of IHDR, saving 12; the first IDAT loses its type, saving 4; a single 0 replaces the 12-byte
  // IEND chunk, saving 11.
  ASSERT_EQ(static_cast<int32_t>(file.size()), length - kVxpFramingBytes);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "VXDP");
  EXPECT_EQ(file.back(), 0);
  // Width and height big-endian, then 8-bit RGBA.
  EXPECT_EQ((file[4] << 24) | (file[5] << 16) | (file[6] << 8) | file[7], 20);
  EXPECT_EQ((file[8] << 24) | (file[9] << 16) | (file[10] << 8) | file[11], 300);
  EXPECT_EQ(file[12], 8);
  EXPECT_EQ(file[13], 6);
  // RebuildPngStream gets a bare output pointer without a capacity, so the caller must provide the
  // file size plus kVxpFramingBytes.
  std::vector<uint8_t> rebuilt(file.size() + kVxpFramingBytes);
  ASSERT_TRUE(
      VxpCodec::RebuildPngStream(file.data(), static_cast<int32_t>(file.size()), rebuilt.data()));
  EXPECT_EQ(rebuilt, Bytes(png, length));
}

TEST(VxpFraming, SamplesCarryTheSurfaceBytesInOrder) {
  Renderer32 r;
  Surface* s = r.CreateSurface(0);
  ASSERT_EQ(s->Create(1, 1), 0);
  *static_cast<uint32_t*>(s->Lock()) = 0x80112233;  // bytes 33 22 11 80
  VxpCodec codec;
  MemoryStream png;
  ASSERT_EQ(codec.Encode(&png, s), 0);
  // Inflate the single IDAT: filter byte then the four samples.
  const uint8_t* p = png.Data();
  // The IDAT length sits at 33, after the 8-byte signature and the 25-byte IHDR chunk. Its data
  // begins 8 bytes later, at 41, past the length and the type.
  const uint32_t n = (p[33] << 24) | (p[34] << 16) | (p[35] << 8) | p[36];
  uint8_t row[5] = {};
  // Passed in as the capacity of row and set by uncompress to the number of bytes written.
  uLongf size = sizeof row;
  ASSERT_EQ(uncompress(row, &size, p + 41, n), Z_OK);
  ASSERT_EQ(size, 5u);
  // The header says RGBA, yet the samples are the surface's bytes as they lie in memory, so blue
  // comes first, in the place of red. A reader has to copy them back without swapping.
  EXPECT_EQ(std::vector<uint8_t>(row + 1, row + 5), (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x80}));
}

TEST(VxpRoundTrip, LargerThanTheFirstEstimateIsKeptWhole) {
  // One noise pixel per row: filter bytes and deflate framing outgrow w * h * 4 + 54.
  const auto dir = TestFolder("vxp_grow");
  Renderer32 r;
  VxpCodec codec;
  Surface* s = NoiseSurface(r, SURFACE_KIND_HEAP, 1, 4000, 21);
  MemoryStream png;
  ASSERT_EQ(codec.Encode(&png, s), 0);
  // Confirms that the case is a real one: the estimate is 16054 bytes, while 4000 rows of a filter
  // byte and four noise bytes make 20000 before compression.
  EXPECT_GT(png.Tell(), 1 * 4000 * 4 + 54);
  ASSERT_EQ(codec.SaveFile(s, (dir / "tall").string().c_str()), 0);
  Surface* back = r.CreateSurface(0);
  ASSERT_EQ(codec.LoadFile(back, (dir / "tall.vxp").string().c_str()), 0);
  ExpectSamePixels(s, back);
}

TEST(VxpRead, SixteenBitTargetsAreDitheredLikeBmp) {
  const auto dir = TestFolder("vxp_16");
  const int32_t w = 13, h = 6;
  Renderer32 r32;
  Renderer16 r16;
  VxpCodec codec;
  // The top bytes are cleared so that both files are written from plain colours.
  Surface* s = NoiseSurface(r32, SURFACE_KIND_HEAP, w, h, 4, false);
  ASSERT_EQ(codec.SaveFile(s, (dir / "pic").string().c_str()), 0);
  BmpCodec bmp;
  ASSERT_EQ(bmp.SaveFile(s, (dir / "pic").string().c_str()), 0);
  for (SurfaceKind kind : {SURFACE_KIND_HEAP, SURFACE_KIND_DIB}) {
    Surface* from_vxp = r16.CreateSurface(kind);
    Surface* from_bmp = r16.CreateSurface(kind);
    ASSERT_EQ(codec.LoadFile(from_vxp, (dir / "pic.vxp").string().c_str()), 0);
    // The same VxpCodec reads the .bmp file, and its result must match the .vxp one pixel for
    // pixel, dithering included.
    ASSERT_EQ(codec.LoadFile(from_bmp, (dir / "pic.bmp").string().c_str()), 0);
    const auto* a = static_cast<const uint16_t*>(from_vxp->Lock());
    const auto* b = static_cast<const uint16_t*>(from_bmp->Lock());
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        ASSERT_EQ(a[y * from_vxp->Pitch() + x], b[y * from_bmp->Pitch() + x]);
  }
}

TEST(VxpRead, WhiteBecomes7FFF) {
  const auto dir = TestFolder("vxp_white");
  Renderer32 r32;
  Renderer16 r16;
  Surface* s = r32.CreateSurface(0);
  ASSERT_EQ(s->Create(5, 5), 0);
  // Filling 25 pixels in one run relies on the pitch being equal to the width, which holds for
  // heap surfaces but not for padded DIB ones.
  std::fill_n(static_cast<uint32_t*>(s->Lock()), 25, 0x00FFFFFFu);
  VxpCodec codec;
  ASSERT_EQ(codec.SaveFile(s, (dir / "white").string().c_str()), 0);
  Surface* t = r16.CreateSurface(0);
  ASSERT_EQ(codec.LoadFile(t, (dir / "white.vxp").string().c_str()), 0);
  const auto* p = static_cast<const uint16_t*>(t->Lock());
  // Dithering must not push a channel that is already full past 31, where it would spill into its
  // neighbour, nor set bit 15.
  EXPECT_TRUE(std::all_of(p, p + 25, [](uint16_t v) { return v == 0x7FFF; }));
}

TEST(VxpRead, BmpFallbackAndNeither) {
  Renderer32 r;
  Surface* s = r.CreateSurface(0);
  EXPECT_EQ(LoadBytes(s, MakeBmp(1, 1, 24, {{8, 16, 255}})), 0);
  // The three bytes given to MakeBmp are blue 8, green 16 and red 255.
  EXPECT_EQ(*static_cast<const uint32_t*>(s->Lock()), 0x00FF1008u);
  EXPECT_EQ(LoadBytes(r.CreateSurface(0), {'G', 'I', 'F', '8', '9', 'a', 0, 0}), kStreamNotBmp);
  // Input too short to hold the four-letter tag goes the BMP way as well. Two correct letters "BM"
  // get past that check, and the read then runs out of data.
  EXPECT_EQ(LoadBytes(r.CreateSurface(0), {'V', 'X'}), kStreamNotBmp);
  EXPECT_EQ(LoadBytes(r.CreateSurface(0), {'B', 'M', 0, 0}), kStreamPastEnd);
}

TEST(VxpRead, DamagedFilesReport32AndNeverCrash) {
  const auto dir = TestFolder("vxp_damaged");
  const auto good = SmallVxp(dir);
  // In the file the IHDR data takes offsets 4 to 16 and its CRC 17 to 20; the IDAT length follows
  // at 21 and the data at 25. The patches below rely on these offsets.
  const size_t idat_length = (good[21] << 24) | (good[22] << 16) | (good[23] << 8) | good[24];
  ASSERT_EQ(good.size(), 25 + idat_length + 4 + 1);  // one IDAT chunk, then the 0 byte

  auto crc_broken = good;
  crc_broken[30] ^= 0x40;  // inside the IDAT data; its CRC no longer matches
  // Damage with a matching CRC reaches the inflater instead.
  auto inflate_broken = good;
  // Starts at 27 to keep the two-byte zlib header at 25 and 26. The first deflate block then
  // begins with 0xFF, whose low bits name the reserved block type, so inflating must fail.
  for (size_t k = 27; k < 25 + idat_length; ++k) inflate_broken[k] = 0xFF;
  PutChunkCrc(inflate_broken, "IDAT", 25, idat_length, 25 + idat_length);
  auto colour_type_2 = good;
  colour_type_2[13] = 2;
  // Without a new CRC the chunk would be refused for its checksum, and the colour type would never
  // be looked at.
  PutChunkCrc(colour_type_2, "IHDR", 4, 13, 17);
  auto too_wide = colour_type_2;
  // Puts the colour type back to 6, so that the width is the only thing wrong with this copy.
  too_wide[13] = 6;
  too_wide[4] = 0;
  too_wide[5] = 0;
  // 0x4E20 is 78 * 256 + 32 = 20000.
  too_wide[6] = 0x4E;  // width 20000
  too_wide[7] = 0x20;
  PutChunkCrc(too_wide, "IHDR", 4, 13, 17);
  auto cut = good;
  // The header stays whole, so the surface is created before the data runs out.
  cut.resize(good.size() / 2);
  auto long_idat = good;
  // A top byte of 0x7F claims more than two thousand million bytes while staying positive as a
  // signed 32-bit number, so a test for negative lengths would not catch it.
  long_idat[21] = 0x7F;  // the first IDAT claims far more data than there is

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    StreamError want;
    // False where the input is refused before the surface is created, so its flags must still be
    // 0. True puts no condition on the surface.
    bool created;
  } cases[] = {
      {"IDAT CRC mismatch", crc_broken, kStreamPng, true},
      {"damaged deflate data", inflate_broken, kStreamPng, true},
      {"colour type 2", colour_type_2, kStreamPng, false},
      {"width past the limit", too_wide, kStreamPng, false},
      {"cut in half", cut, kStreamPng, true},
      {"IDAT length past the end", long_idat, kStreamPng, true},
      {"shorter than the framing", {'V', 'X', 'D', 'P', 0, 0, 0, 1}, kStreamOutOfMemory, false},
  };
  Renderer32 r32;
  Renderer16 r16;
  for (const Case& c : cases) {
    for (Renderer* r : {static_cast<Renderer*>(&r32), static_cast<Renderer*>(&r16)}) {
      Surface* s = r->CreateSurface(0);
      EXPECT_EQ(LoadBytes(s, c.bytes), c.want) << c.what;
      if (!c.created) {
        EXPECT_EQ(s->Flags(), 0u) << c.what;
      }
    }
  }
  // The undamaged bytes must load by the same route, which ties the failures above to the damage.
  EXPECT_EQ(LoadBytes(r32.CreateSurface(0), good), 0);
}

TEST(VxpEncode, RefusesSixteenBitAndEmptySurfaces) {
  Renderer16 r16;
  Renderer32 r32;
  VxpCodec codec;
  Surface* s16 = r16.CreateSurface(0);
  ASSERT_EQ(s16->Create(4, 4), 0);
  MemoryStream out;
  EXPECT_EQ(codec.Encode(&out, s16), kStreamCodecFormat);
  // The format is checked before anything is written, so a refused surface leaves the stream
  // empty, and SaveFile likewise leaves no file behind.
  EXPECT_EQ(out.Length(), 0);
  // A surface on which Create was never called gives a different error from one of the wrong
  // depth.
  EXPECT_EQ(codec.Encode(&out, r32.CreateSurface(0)), kStreamNotOwned);
  EXPECT_EQ(codec.SaveFile(s16, "never_written"), kStreamCodecFormat);
  EXPECT_FALSE(std::filesystem::exists("never_written.vxp"));
  EXPECT_EQ(codec.Load(nullptr, &out), kStreamNullArgument);
  EXPECT_EQ(codec.LoadFile(s16, nullptr), kStreamNullArgument);
}

TEST(VxpSave, ExtensionRule) {
  const auto dir = TestFolder("vxp_names");
  // The dot in the folder name checks that only the last part of a path is searched for an
  // extension; otherwise "a.b/plain" would be taken to have one.
  std::filesystem::create_directories(dir / "a.b");
  Renderer32 r;
  Surface* s = NoiseSurface(r, SURFACE_KIND_HEAP, 3, 3, 1);
  VxpCodec codec;
  struct Case {
    // The second name is the file expected on disk. An extension that is already there is kept,
    // even a foreign one such as .png; .vxp is added only where there is none.
    std::string name, written;
  } cases[] = {{"thumb", "thumb.vxp"},
               {"p_SaveThumb007.vxp", "p_SaveThumb007.vxp"},
               {"a.b/plain", "a.b/plain.vxp"},
               {"x.png", "x.png"}};
  for (const Case& c : cases) {
    ASSERT_EQ(codec.SaveFile(s, (dir / c.name).string().c_str()), 0) << c.name;
    EXPECT_TRUE(std::filesystem::exists(dir / c.written)) << c.name;
  }
}
