// bmp_codec_test.cpp: BMP reading into each target format, the ordered
// dither, header checks and the 24-bit writer.
#include <fstream>

#include "codec_fixture.h"
#include "graphics/bmp_codec.h"
#include "graphics/surface.h"
#include "graphics_fixture.h"

namespace {

// Emits the low byte first, the order in which BMP stores 16-bit pixels: 0x03E0 becomes E0 03.
std::vector<uint8_t> Le16(std::initializer_list<uint16_t> pixels) {
  std::vector<uint8_t> out;
  for (uint16_t p : pixels) {
    out.push_back(static_cast<uint8_t>(p));
    out.push_back(static_cast<uint8_t>(p >> 8));
  }
  return out;
}

// Whether the 5-bit dither rounds up at column j, row i for a remainder of 7.
bool RoundsUpFor7(int j, int i) {
  // a is the parity of the column. b is the row within a period of four, moved on by two in
  // columns 2 and 3 of each four.
  const int a = j % 2, b = (i + ((j & 2) ? 2 : 0)) % 4;
  // Adding 2 does not change the parity of b, so the positions that round down are the odd columns
  // of even rows, one in four.
  return !(a == 1 && (b == 0 || b == 2));
}

// A file that cannot be opened yields an empty vector, so a caller sees the failure as a size of
// 0.
std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(BmpLoad, SixteenBitRowsAreBottomUpInEveryFormat) {
  // Stored first: the bottom row (green); then the top row (red, top bit set).
  const auto file = MakeBmp(1, 2, 16, {Le16({0x03E0}), Le16({0xFC00})});
  MemoryStream stream;
  Fill(stream, file);
  Renderer16 r16;
  Renderer32 r32;
  BmpCodec codec;
  Surface* s16 = r16.CreateSurface(SURFACE_KIND_HEAP);
  // Neither this load nor the two below are preceded by a rewind, so each must succeed from the
  // position the call before it left.
  ASSERT_EQ(codec.Load(s16, &stream), 0);
  const auto* p16 = static_cast<const uint16_t*>(s16->Lock());
  // The unused top bit of the stored 0xFC00 must be dropped, leaving red 31 alone.
  EXPECT_EQ(p16[0], 0x7C00);
  EXPECT_EQ(p16[1], 0x03E0);
  Surface* s32 = r32.CreateSurface(SURFACE_KIND_DIB);
  ASSERT_EQ(codec.Load(s32, &stream), 0);
  const auto* p32 = static_cast<const uint32_t*>(s32->Lock());
  EXPECT_EQ(p32[0], 0x00FF0000u);
  // Pitch() counts pixels here because it indexes a 32-bit pointer; this is the start of the
  // second row whatever the row length.
  EXPECT_EQ(p32[s32->Pitch()], 0x0000FF00u);
  uint16_t b565[2] = {};
  ASSERT_EQ(codec.LoadToBuffer(b565, PIXEL_FORMAT_RGB565, 1, 2, &stream), 0);
  EXPECT_EQ(b565[0], 0xF800);
  // Green grows from five bits to six, and a full 31 must become 63, not 62.
  EXPECT_EQ(b565[1], 0x07E0);
}

TEST(BmpLoad, TwentyFourBitPixelsAndPaddedRows) {
  // 3 pixels of 9 bytes and 3 padding bytes per row.
  const auto file = MakeBmp(3, 1, 24, {{8, 16, 255, 1, 2, 3, 0, 0, 0}});
  ASSERT_EQ(file.size(), 54u + 12u);
  MemoryStream stream;
  Fill(stream, file);
  Renderer32 r;
  BmpCodec codec;
  Surface* s = r.CreateSurface(SURFACE_KIND_HEAP);
  ASSERT_EQ(codec.Load(s, &stream), 0);
  const auto* p = static_cast<const uint32_t*>(s->Lock());
  // File bytes run blue, green, red, so 8, 16, 255 become 0x00FF1008 with byte 3 zero.
  EXPECT_EQ(p[0], 0x00FF1008u);
  EXPECT_EQ(p[1], 0x00030201u);
  EXPECT_EQ(p[2], 0u);
  int32_t w = 0, h = 0;
  stream.Seek(0);
  EXPECT_EQ(codec.GetBmpSize(&w, &h, &stream), 0);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 1);
}

TEST(BmpLoad, DitherRoundsUpAtSixOfEightPositions) {
  // Channel value 8 everywhere: v = 0, remainder 7.
  const int32_t w = 8, h = 8;
  std::vector<std::vector<uint8_t>> rows(h, std::vector<uint8_t>(w * 3, 8));
  MemoryStream stream;
  Fill(stream, MakeBmp(w, h, 24, rows));
  BmpCodec codec;
  std::vector<uint16_t> out(w * h);
  ASSERT_EQ(codec.LoadToBuffer(out.data(), PIXEL_FORMAT_RGB555, w, h, &stream), 0);
  int ups = 0;
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      // 0x0421 is 1 in each five-bit field: the three channels of a pixel have to round the same
      // way.
      const uint16_t want = RoundsUpFor7(j, i) ? 0x0421 : 0;
      EXPECT_EQ(out[i * w + j], want) << j << "," << i;
      ups += out[i * w + j] != 0;
    }
  // 64 pixels less the 4 odd columns on 4 even rows. The total also checks RoundsUpFor7 itself,
  // which the comparison above relies on.
  EXPECT_EQ(ups, 48);
}

// Four by four pixels cover a full period of the dither. A channel at its maximum that still
// rounded up would carry into its neighbour.
TEST(BmpLoad, WhiteNeverOverflows) {
  std::vector<std::vector<uint8_t>> rows(4, std::vector<uint8_t>(12, 255));
  MemoryStream stream;
  Fill(stream, MakeBmp(4, 4, 24, rows));
  BmpCodec codec;
  uint16_t out555[16], out565[16];
  ASSERT_EQ(codec.LoadToBuffer(out555, PIXEL_FORMAT_RGB555, 4, 4, &stream), 0);
  ASSERT_EQ(codec.LoadToBuffer(out565, PIXEL_FORMAT_RGB565, 4, 4, &stream), 0);
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(out555[k], 0x7FFF);
    EXPECT_EQ(out565[k], 0xFFFF);
  }
}

// Most inputs are a 1 by 1 file with one property broken, so the returned code points at a single
// check. Load and LoadToBuffer must agree on it.
TEST(BmpLoad, BadFilesAreRefused) {
  auto depth32 = MakeBmp(1, 1, 32, {{1, 2, 3, 4}});
  auto bad_sig = MakeBmp(1, 1, 24, {{1, 2, 3}});
  bad_sig[0] = 'X';
  auto compressed = MakeBmp(1, 1, 24, {{1, 2, 3}});
  // Offset 30 holds the compression method, where 0 means plain rows.
  PutLe(compressed, 30, 1, 4);
  auto top_down = MakeBmp(1, 1, 24, {{1, 2, 3}});
  // A negative height marks a file whose rows run top-down.
  PutLe(top_down, 22, static_cast<uint32_t>(-1), 4);
  auto wide = MakeBmp(1, 1, 24, {{1, 2, 3}});
  PutLe(wide, 18, kMaxSurfaceSide + 1, 4);
  auto zero = MakeBmp(1, 1, 24, {{1, 2, 3}});
  PutLe(zero, 18, 0, 4);
  auto far_offset = MakeBmp(1, 1, 24, {{1, 2, 3}});
  // Read as a signed number this offset is -16, so it must be refused without being taken for a
  // position before the start.
  PutLe(far_offset, 10, 0xFFFFFFF0u, 4);
  auto short_rows = MakeBmp(4, 4, 24, {{1, 2, 3}});  // one row of four stored
  auto huge = MakeBmp(1, 1, 24, {{1, 2, 3}});
  PutLe(huge, 18, kMaxSurfaceSide, 4);
  // Both sides sit exactly on the limit and pass the range check; the refusal has to come from
  // comparing the claimed size with the 4 bytes of pixels stored.
  PutLe(huge, 22, kMaxSurfaceSide, 4);
  auto truncated = MakeBmp(1, 1, 24, {{1, 2, 3}});
  // 40 bytes keep the signature but end inside the 54-byte header.
  truncated.resize(40);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    StreamError want;
  } cases[] = {
      {"32 bits per pixel", depth32, kStreamBmpFormat},
      {"bad signature", bad_sig, kStreamNotBmp},
      {"compressed", compressed, kStreamBmpFormat},
      {"top-down", top_down, kStreamOutOfRange},
      {"too wide", wide, kStreamOutOfRange},
      {"zero width", zero, kStreamOutOfRange},
      {"data offset past the end", far_offset, kStreamPastEnd},
      {"rows past the end", short_rows, kStreamPastEnd},
      {"size far beyond the data", huge, kStreamPastEnd},
      {"truncated header", truncated, kStreamPastEnd},
      {"empty", {}, kStreamNoData},
  };
  Renderer16 r;
  BmpCodec codec;
  for (const Case& c : cases) {
    MemoryStream stream;
    Fill(stream, c.bytes);
    Surface* s = r.CreateSurface(SURFACE_KIND_HEAP);
    EXPECT_EQ(codec.Load(s, &stream), c.want) << c.what;
    EXPECT_EQ(s->Flags(), 0u) << c.what << ": nothing allocated";
    uint16_t buffer[4];
    // The 2 by 2 request matches none of the file sizes, yet the code expected is still the one
    // for the broken file.
    EXPECT_EQ(codec.LoadToBuffer(buffer, PIXEL_FORMAT_RGB555, 2, 2, &stream), c.want) << c.what;
  }
}

TEST(BmpLoad, ArgumentErrors) {
  BmpCodec codec;
  MemoryStream stream;
  Fill(stream, MakeBmp(1, 1, 24, {{1, 2, 3}}));
  uint32_t buffer[1];
  EXPECT_EQ(codec.LoadToBuffer(buffer, 7, 1, 1, &stream), kStreamOutOfRange);
  EXPECT_EQ(codec.LoadToBuffer(buffer, 0, 1, 1, &stream), kStreamOutOfRange);
  // RGB24 is a named format but not a target for loading, so its code differs from that of the
  // unknown numbers 7 and 0.
  EXPECT_EQ(codec.LoadToBuffer(buffer, PIXEL_FORMAT_RGB24, 1, 1, &stream), kStreamBmpFormat);
  EXPECT_EQ(codec.LoadToBuffer(nullptr, 5, 1, 1, &stream), kStreamNullArgument);
  EXPECT_EQ(codec.Load(nullptr, &stream), kStreamNullArgument);
  EXPECT_EQ(codec.LoadFile(nullptr, "x"), kStreamNullArgument);
  Renderer32 r;
  EXPECT_EQ(codec.LoadFile(r.CreateSurface(0), "/nonexistent/picture.bmp"), kStreamOpenFailed);
}

TEST(BmpEncode, TwoByTwoRgb555) {
  Renderer16 r;
  Surface* s = r.CreateSurface(SURFACE_KIND_HEAP);
  ASSERT_EQ(s->Create(2, 2), 0);
  auto* p = static_cast<uint16_t*>(s->Lock());
  p[0] = 0x7FFF;                       // top left: white
  p[1] = (16 << 10) | (16 << 5) | 16;  // top right
  // 16 widens to 132, which is 16 * 8 + 16 / 4, and 31 widens to 255.
  p[2] = 0x03E0;                       // bottom left: green
  p[3] = 0;
  BmpCodec codec;
  MemoryStream out;
  ASSERT_EQ(codec.Encode(&out, s), 0);
  // 54 header bytes plus two rows of 6 pixel bytes, each padded to 8.
  EXPECT_EQ(out.Tell(), 70);
  const auto b = Bytes(out, 70);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[2] | (b[3] << 8), 70);
  EXPECT_EQ(b[10], 54);
  EXPECT_EQ(b[28], 24);
  EXPECT_EQ(b[38] | (b[39] << 8), kBmpPixelsPerMetre);
  // Stored first: the bottom row; green widens like the other channels.
  const std::vector<uint8_t> rows(b.begin() + 54, b.end());
  const std::vector<uint8_t> want = {0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 132, 132, 132, 0, 0};
  EXPECT_EQ(rows, want);
}

TEST(BmpEncode, RoundTripOfThreePixelRows) {
  Renderer32 r;
  Surface* s = r.CreateSurface(SURFACE_KIND_DIB);
  ASSERT_EQ(s->Create(3, 5), 0);
  auto* p = static_cast<uint32_t*>(s->Lock());
  // The top byte is masked off because a 24-bit file cannot carry it, and the comparison after
  // loading would fail.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 3; ++x) p[y * s->Pitch() + x] = NoiseAt(3, y * 3 + x) & 0xFFFFFF;
  BmpCodec codec;
  MemoryStream out;
  ASSERT_EQ(codec.Encode(&out, s), 0);
  EXPECT_EQ(out.Tell(), 54 + 5 * 12);
  for (int row = 0; row < 5; ++row)
    for (int k = 9; k < 12; ++k) EXPECT_EQ(out.Data()[54 + row * 12 + k], 0) << "padding";
  Surface* back = r.CreateSurface(SURFACE_KIND_HEAP);
  // Encode left the stream at its end, and it is loaded without a rewind.
  ASSERT_EQ(codec.Load(back, &out), 0);
  const auto* q = static_cast<const uint32_t*>(back->Lock());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(q[y * 3 + x], p[y * s->Pitch() + x]);
}

// A null stream or path is reported ahead of the surface's lack of pixels.
TEST(BmpEncode, RefusesSurfacesWithoutPixelsOrFormat) {
  Renderer32 r;
  BmpCodec codec;
  MemoryStream out;
  EXPECT_EQ(codec.Encode(&out, r.CreateSurface(0)), kStreamNotOwned);
  EXPECT_EQ(codec.Encode(nullptr, r.CreateSurface(0)), kStreamNullArgument);
  EXPECT_EQ(codec.SaveFile(r.CreateSurface(0), nullptr), kStreamNullArgument);
}

TEST(BmpSave, ExtensionRule) {
  const auto dir = TestFolder("bmp_save");
  // The dot in the folder name shows that only the part after the last separator decides whether
  // .bmp is added.
  std::filesystem::create_directories(dir / "sub.d");
  Renderer32 r;
  Surface* s = r.CreateSurface(0);
  ASSERT_EQ(s->Create(2, 1), 0);
  BmpCodec codec;
  struct Case {
    std::string name, written;
  } cases[] = {{"pic", "pic.bmp"},
               {"pic.dat", "pic.dat"},
               {"sub.d/pic", "sub.d/pic.bmp"},
               {"sub.d/pic.x", "sub.d/pic.x"}};
  for (const Case& c : cases) {
    ASSERT_EQ(codec.SaveFile(s, (dir / c.name).string().c_str()), 0) << c.name;
    // Two pixels take 6 bytes, padded to 8.
    EXPECT_EQ(ReadFile(dir / c.written).size(), 54u + 8u) << c.name;
  }
  Surface* back = r.CreateSurface(0);
  EXPECT_EQ(codec.LoadFile(back, (dir / "pic.bmp").string().c_str()), 0);
  EXPECT_EQ(back->Width(), 2);
}
