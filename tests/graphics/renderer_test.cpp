// renderer_test.cpp: renderer ids, surface kinds and the surface list, Init,
// the 16-bit widening table and presenting rectangles to the window.
#include <algorithm>

#include "graphics/mem_surface16.h"
#include "graphics/mem_surface32.h"
#include "graphics/rgb555_table.h"
#include "graphics/surface.h"
#include "graphics_fixture.h"

// Checks both renderers from the outside, by return codes, by the surface list and by the colours
// that reach the window. Tests that need a window get their renderer from the fixture's Start, and
// those that loop call TearDown at the end of each round so that the next Start begins afresh. The
// pixel tests write through the primary surface's Lock, call Present or PresentAll, and then read
// the window's image back. The remaining tests build renderers directly, most of them without
// Init, and so without a primary surface.
TEST(RendererIds, EachConstructionTakesTheNextId) {
  Renderer32 first;
  Renderer16 second;
  // Only the step between two renderers built back to back is checked; the absolute id depends on
  // how many were built earlier in the process.
  EXPECT_EQ(second.Id(), first.Id() + 1);
  Surface* s = second.CreateSurface(SURFACE_KIND_HEAP);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->RendererId(), second.Id());
  EXPECT_EQ(s->Owner(), &second);
}

TEST(RendererInit, RefusesMissingOrWrongDescriptor) {
  Renderer32 r;
  EXPECT_EQ(r.Init(nullptr), kStreamNullArgument);
  RendererDesc desc = DescFor(0, 8, 8, 24);
  desc.size = 27;
  EXPECT_EQ(r.Init(&desc), kStreamNoRenderer);
  // A refused Init leaves no primary surface, and Present then returns kStreamNoDc instead of
  // reaching for one.
  EXPECT_EQ(r.GetPrimarySurface(), nullptr);
  EXPECT_EQ(r.Present(nullptr), kStreamNoDc);
}

TEST_F(RendererTest, PixelFormatsAndPrimaryKinds) {
  struct Case {
    bool sixteen;
    int32_t bits;
    PIXEL_FORMAT renderer_format;
    // Differs from the renderer's own format in one row: at 24 bits Renderer16 reports
    // PIXEL_FORMAT_32, while its primary surface stays RGB555.
    PIXEL_FORMAT primary_format;
  } cases[] = {
      {true, 16, PIXEL_FORMAT_RGB555, PIXEL_FORMAT_RGB555},
      {true, 15, PIXEL_FORMAT_RGB555, PIXEL_FORMAT_RGB555},
      {true, 24, PIXEL_FORMAT_32, PIXEL_FORMAT_RGB555},
      {false, 24, PIXEL_FORMAT_XRGB32, PIXEL_FORMAT_XRGB32},
  };
  for (const Case& c : cases) {
    Renderer* r = c.sixteen ? static_cast<Renderer*>(Start<Renderer16>(100, 20, 32, c.bits))
                            : static_cast<Renderer*>(Start<Renderer32>(100, 20, 32, c.bits));
    EXPECT_EQ(r->GetPixelFormat(), c.renderer_format) << c.bits;
    DrawSurface* primary = r->GetPrimarySurface();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->PixelFormat(), c.primary_format);
    EXPECT_EQ(primary->Flags(), SURFACE_FLAG_DIB);
    EXPECT_EQ(primary->Width(), 100);
    // The pitch is counted in pixels and padded: 100 is already a multiple of 4, yet it becomes
    // 104, the next multiple of 8. Code that walks rows has to step by Pitch, not Width.
    EXPECT_EQ(primary->Pitch(), 104);
    EXPECT_NE(primary->GetHdc(), nullptr);
    EXPECT_EQ(r->GetDesc()->width, 100);
    // googletest calls TearDown once more after the test body, so it has to tolerate running
    // twice.
    TearDown();
  }
}

TEST_F(RendererTest, SurfaceKindsByDepth) {
  struct Case {
    // SurfaceKind accepts plain integers, which lets the table pass 3 and -1, kinds that both
    // create calls must answer with null.
    SurfaceKind kind;
    bool made;
    uint32_t flags;
  } cases[] = {{0, true, SURFACE_FLAG_MEMORY},
               {1, true, SURFACE_FLAG_DIB},
               {2, true, SURFACE_FLAG_DIB},
               {3, false, 0},
               {-1, false, 0}};
  for (bool sixteen : {true, false}) {
    Renderer* r = sixteen ? static_cast<Renderer*>(Start<Renderer16>())
                          : static_cast<Renderer*>(Start<Renderer32>());
    // Taken before anything is created here, so surfaces that Start has already registered do not
    // upset the count at the end.
    const int32_t registered = r->SurfaceCount();
    const PIXEL_FORMAT format = sixteen ? PIXEL_FORMAT_RGB555 : PIXEL_FORMAT_XRGB32;
    for (const Case& c : cases) {
      Surface* plain = r->CreateSurface(c.kind);
      DrawSurface* draw = r->CreateDrawSurface(c.kind);
      EXPECT_EQ(plain != nullptr, c.made) << c.kind;
      EXPECT_EQ(draw != nullptr, c.made) << c.kind;
      if (!c.made) continue;
      for (Surface* s : {plain, static_cast<Surface*>(draw)}) {
        EXPECT_EQ(s->Create(10, 3), 0);
        EXPECT_EQ(s->Flags(), c.flags);
        EXPECT_EQ(s->PixelFormat(), format);
      }
      // Only the plain surfaces of Renderer32 answer kStreamDibSection; 16-bit ones and drawable
      // ones of either depth answer kStreamUnsupported.
      EXPECT_EQ(plain->UnsupportedOp(), sixteen ? kStreamUnsupported : kStreamDibSection);
      EXPECT_EQ(draw->UnsupportedOp(), kStreamUnsupported);
    }
    // Three accepted kinds, each made once plain and once drawable, add 6 entries; the refused
    // kinds add none.
    EXPECT_EQ(r->SurfaceCount(), registered + 6);
    TearDown();
  }
}

TEST(RendererList, GrowsPastThirtyAndReusesFreedEntries) {
  Renderer32 r;
  std::vector<Surface*> made;
  for (int k = 0; k < 30; ++k) made.push_back(r.CreateSurface(SURFACE_KIND_HEAP));
  // Thirty surfaces fill the first list exactly, and the thirty-first makes it grow by ten, to 40.
  EXPECT_EQ(r.SurfaceCapacity(), 30);
  made.push_back(r.CreateSurface(SURFACE_KIND_HEAP));
  EXPECT_EQ(r.SurfaceCapacity(), 40);
  EXPECT_EQ(r.SurfaceCount(), 31);
  EXPECT_TRUE(std::none_of(made.begin(), made.end(), [](Surface* s) { return s == nullptr; }));

  EXPECT_EQ(r.DestroySurface(made[5]), 0);
  // The pointer no longer refers to a live surface here, so ownership has to be settled by looking
  // for its value in the list, without reading through it.
  EXPECT_EQ(r.DestroySurface(made[5]), kStreamNotOwned);  // a second time deletes nothing
  EXPECT_EQ(r.SurfaceCount(), 30);
  Surface* again = r.CreateSurface(SURFACE_KIND_HEAP);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(r.SurfaceCount(), 31);
  EXPECT_EQ(r.SurfaceCapacity(), 40);

  Renderer32 other;
  Surface* foreign = other.CreateSurface(SURFACE_KIND_HEAP);
  // Ownership is per renderer: this surface is alive but registered with the other one. Null has
  // an error code of its own.
  EXPECT_EQ(r.DestroySurface(foreign), kStreamNotOwned);
  EXPECT_EQ(r.DestroySurface(nullptr), kStreamBadPixelFormat);
}

TEST(RendererList, DestroyAllStartsAFreshListOfThirty) {
  Renderer16 r;
  // Going past thirty makes the list grow first, so the capacity of 30 read at the end shows a new
  // list rather than the old one emptied.
  for (int k = 0; k < 35; ++k) r.CreateSurface(SURFACE_KIND_HEAP);
  EXPECT_EQ(r.DestroyAllSurfaces(), 0);
  // With nothing left to destroy, the call reports kStreamNotOwned instead of success.
  EXPECT_EQ(r.DestroyAllSurfaces(), kStreamNotOwned);
  Surface* s = r.CreateSurface(SURFACE_KIND_DIB);
  EXPECT_EQ(r.DestroySurface(s), 0);
  EXPECT_EQ(r.SurfaceCapacity(), 30);
  EXPECT_EQ(r.SurfaceCount(), 0);
}

TEST_F(RendererTest, ShutdownReleasesEverythingAndPresentsNothing) {
  for (bool sixteen : {true, false}) {
    Renderer* r = sixteen ? static_cast<Renderer*>(Start<Renderer16>())
                          : static_cast<Renderer*>(Start<Renderer32>());
    // Gives Shutdown a surface with pixels to release besides the primary one.
    r->CreateDrawSurface(SURFACE_KIND_HEAP)->Create(4, 4);
    EXPECT_EQ(r->Shutdown(), 0);
    EXPECT_EQ(r->GetPrimarySurface(), nullptr);
    EXPECT_EQ(r->GetDesc()->size, 0u);
    EXPECT_EQ(r->Present(nullptr), kStreamNoDc);
    TearDown();
  }
}

TEST_F(RendererTest, PrimaryDestroyedByDestroyAllPresentsNothing) {
  for (bool sixteen : {true, false}) {
    Renderer* r = sixteen ? static_cast<Renderer*>(Start<Renderer16>())
                          : static_cast<Renderer*>(Start<Renderer32>());
    r->DestroyAllSurfaces();
    // The primary surface sits in the same list as the others, so destroying them all must also
    // clear the renderer's pointer to it; otherwise Present would use a dead surface.
    EXPECT_EQ(r->GetPrimarySurface(), nullptr);
    EXPECT_EQ(r->Present(nullptr), kStreamNoDc);
    TearDown();
  }
}

TEST(Rgb555Table, WidensEachChannel) {
  std::vector<uint32_t> table(kRgb555TableSize);
  BuildRgb555Table(table.data(), 0);
  // A channel of 31 widens to (31 << 3) | (31 >> 2) = 248 | 7 = 255, so full intensity stays full.
  // In 0x0421 each channel is 1, which gives 8.
  EXPECT_EQ(table[0x7FFF], 0x00FFFFFFu);
  EXPECT_EQ(table[0x0421], 0x00080808u);
  EXPECT_EQ(table[0], 0u);
  EXPECT_EQ(table[0x7C00], 0x00FF0000u);
  EXPECT_EQ(table[0x0010], 0x00000084u);  // 16 -> (16 << 3) | (16 >> 2)
  // Steps of 97 test 338 of the 32768 colours; the step is odd, so the low bits vary as well.
  for (uint32_t v = 0; v < 32768; v += 97) EXPECT_EQ(table[v], platform::Rgb555ToXrgb(v)) << v;
}

TEST_F(RendererTest, Renderer16FollowsTheDesktopDepth) {
  Renderer16* r = Start<Renderer16>(64, 48, 16);
  EXPECT_EQ(r->PresentMode(), PRESENT_MODE_16);
  // On a 16-bit desktop no widening is needed, so the table is not built until the mode first
  // becomes PRESENT_MODE_32.
  EXPECT_EQ(r->ConversionTable(), nullptr);
  platform::headless::SetDesktop({1920, 1080, 32, 60});
  r->CheckDesktopDepth();
  EXPECT_EQ(r->PresentMode(), PRESENT_MODE_32);
  ASSERT_NE(r->ConversionTable(), nullptr);
  EXPECT_EQ(r->ConversionTable()[0x7FFF], 0x00FFFFFFu);
  platform::headless::SetDesktop({1920, 1080, 16, 60});
  r->CheckDesktopDepth();
  EXPECT_EQ(r->PresentMode(), PRESENT_MODE_16);
  EXPECT_NE(r->ConversionTable(), nullptr);  // made once, kept
}

// Presents a rectangle of a pattern and checks that exactly the part of it
// inside the window changed, with the widened colours.
template <class Pixel>
void CheckRectanglePresent(Renderer* r, platform::WindowHandle window, const SurfaceRect& rect,
                           uint32_t (*shown)(Pixel)) {
  DrawSurface* primary = r->GetPrimarySurface();
  auto* px = static_cast<Pixel*>(primary->Lock());
  ASSERT_NE(px, nullptr);
  const int32_t w = primary->Width(), h = primary->Height();
  // The noise is indexed by y * w + x but stored at y * Pitch + x, so the padding is skipped. The
  // mask keeps bit 15 of a 16-bit pixel clear and the top byte of a 32-bit one zero.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      px[y * primary->Pitch() + x] =
          static_cast<Pixel>(NoiseAt(7, y * w + x) & (sizeof(Pixel) == 2 ? 0x7FFF : 0xFFFFFF));
  ASSERT_EQ(r->Present(&rect), 0);
  int iw = 0, ih = 0;
  const uint32_t* image = platform::WindowImage(window, &iw, &ih);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(iw, w);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      // The right and bottom edges are exclusive: a rectangle from 5 to 20 covers columns 5 to 19.
      const bool inside = x >= rect.x0 && x < rect.x1 && y >= rect.y0 && y < rect.y1;
      // Pixels outside must still be 0, which holds only if nothing was presented to this window
      // before; hence a new Start for each rectangle.
      const uint32_t expected = inside ? shown(px[y * primary->Pitch() + x]) : 0u;
      ASSERT_EQ(image[y * iw + x] & 0xFFFFFF, expected) << x << "," << y;
    }
  }
}

uint32_t Shown555(uint16_t p) { return Rgb555To32(p); }
uint32_t Shown32(uint32_t p) { return p & 0xFFFFFF; }

TEST_F(RendererTest, PresentUpdatesOnlyTheRectangleInsideTheWindow) {
  // One rectangle lies wholly inside the 64 by 48 window and two cross its edges: the second
  // leaves columns 50 to 63 and rows 40 to 47, the third columns 0 to 2 and rows 0 to 3.
  const SurfaceRect rects[] = {{5, 6, 20, 30}, {50, 40, 200, 100}, {-10, -5, 3, 4}};
  for (const SurfaceRect& rect : rects) {
    // Depth 32 widens through the table and depth 16 hands over RGB555; both must end in the same
    // colours.
    for (int depth : {32, 16}) {
      Start<Renderer16>(64, 48, depth);
      CheckRectanglePresent<uint16_t>(renderer_.get(), window_, rect, Shown555);
      TearDown();
    }
    Start<Renderer32>(64, 48);
    CheckRectanglePresent<uint32_t>(renderer_.get(), window_, rect, Shown32);
    TearDown();
  }
}

TEST_F(RendererTest, PresentAllShowsTheWholePrimary) {
  Renderer16* r = Start<Renderer16>(40, 30, 32);
  DrawSurface* primary = r->GetPrimarySurface();
  auto* px = static_cast<uint16_t*>(primary->Lock());
  // Bit 15 set by a plain copy must not index past the table.
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40; ++x) px[y * primary->Pitch() + x] = (y & 1) ? 0xFFFF : 0x0421;
  ASSERT_EQ(r->PresentAll(), 0);
  const std::vector<uint32_t> shown = Shown();
  ASSERT_EQ(shown.size(), 40u * 30u);
  EXPECT_EQ(shown[0] & 0xFFFFFF, 0x080808u);
  // Index 40 is the first pixel of row 1, as rows are 40 wide. Odd rows hold 0xFFFF and must show
  // the same white as 0x7FFF; row 29, the last, is odd too.
  EXPECT_EQ(shown[40] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(shown.back() & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(RendererTest, Renderer16WithoutItsPresentBufferPresentsNothing) {
  // A window area too large for the present buffer: the mode still follows
  // the desktop, and Present reports the missing buffer instead of using it.
  window_ = MakeHeadlessWindow(64, 48, 32);
  Renderer16 r;
  // Only the descriptor claims the oversized width; the window itself is 64 wide.
  const RendererDesc desc = DescFor(window_, kMaxSurfaceSide + 1, 48, 16);
  EXPECT_EQ(r.Init(&desc), kStreamOutOfRange);
  // The mode is already set when Init fails, but the table is not built, so Present cannot take
  // the mode as proof that its buffers exist.
  EXPECT_EQ(r.PresentMode(), PRESENT_MODE_32);
  EXPECT_EQ(r.ConversionTable(), nullptr);
  EXPECT_EQ(r.Present(nullptr), kStreamNoDc);
  const SurfaceRect rect{0, 0, 10, 10};
  EXPECT_EQ(r.Present(&rect), kStreamNoDc);
}
