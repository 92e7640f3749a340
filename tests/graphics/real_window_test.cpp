// real_window_test.cpp: a .vxp and a .bmp picture loaded, composed into the
// primary surface and shown in a real window on a private Xvfb display, then
// compared with a screenshot of that display. Skipped where Xvfb or
// ImageMagick's import is missing.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "graphics/bmp_codec.h"
#include "graphics/surface.h"
#include "graphics/vxp_codec.h"
#include "graphics_fixture.h"
#include "platform/message_queue.h"
#include "xvfb/screenshot.h"

extern char** environ;

namespace {

bool OnPath(const char* tool) {
  const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Runs a program (found on PATH); its pid, or -1.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A private X server of the window's size, so a centred window sits at (0, 0).
class XvfbDisplay {
 public:
  bool Start() {
    // Far above the numbers xvfb-run -a hands out (from 99 up), which the other
    // real-window tests use at the same time.
    for (int n = 300 + getpid() % 200; n < 600; ++n) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (std::filesystem::exists(socket) ||
          std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        continue;
      // Appended rather than ":" + ..., which GCC 12 misreads as an overlapping copy.
      name_ = std::to_string(n);
      name_.insert(name_.begin(), ':');
      // -noreset: the test opens a window three times; without it the server
      // resets whenever its last client leaves, and a connection made during
      // the reset fails.
      pid_ = Spawn({"Xvfb", name_, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
      if (pid_ < 0) return false;
      for (int k = 0; k < 100 && !std::filesystem::exists(socket); ++k) usleep(50 * 1000);
      if (!std::filesystem::exists(socket)) return false;
      // On a loaded machine the socket can appear before the server answers;
      // wait until a client can talk to it.
      if (OnPath("xwininfo")) {
        const std::string probe = "xwininfo -root -display " + name_ + " >/dev/null 2>&1";
        for (int k = 0; k < 100 && std::system(probe.c_str()) != 0; ++k) usleep(50 * 1000);
      }
      return true;
    }
    return false;
  }
  ~XvfbDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      Wait(pid_);
    }
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  pid_t pid_ = -1;
};

Renderer* g_shown = nullptr;

// Repaints from the primary surface, as the main window procedure does.
intptr_t PaintProc(platform::WindowHandle window, uint32_t message, uintptr_t wparam,
                   intptr_t lparam) {
  if (message != platform::kWmPaint || !g_shown)
    return platform::DefWindowProc(window, message, wparam, lparam);
  const platform::Rect r = platform::BeginPaint(window);
  const SurfaceRect rect{r.left, r.top, r.right, r.bottom};
  g_shown->Present(&rect);
  platform::EndPaint(window);
  return 0;
}

void Pump(int ms) {
  platform::Message msg;
  for (int waited = 0; waited < ms; waited += 10) {
    while (platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
    usleep(10 * 1000);
  }
}

// Noise with smooth areas, so dithering and exact copies both show.
void Paint(Surface* s, uint32_t seed) {
  auto* p = static_cast<uint32_t*>(s->Lock());
  for (int32_t y = 0; y < s->Height(); ++y)
    for (int32_t x = 0; x < s->Width(); ++x)
      p[y * s->Pitch() + x] = ((x / 16 + y / 16) % 3 == 0)
                                  ? NoiseAt(seed, y * 1024 + x) & 0xFFFFFF
                                  : (x * 255 / s->Width()) << 16 | (y & 0xFF) << 8 | 0x40;
}

// The primary surface's picture as the window should show it.
std::vector<uint32_t> Expected(DrawSurface* primary) {
  std::vector<uint32_t> out(static_cast<size_t>(primary->Width()) * primary->Height());
  const void* bits = primary->Lock();
  for (int32_t y = 0; y < primary->Height(); ++y)
    for (int32_t x = 0; x < primary->Width(); ++x) {
      const size_t at = static_cast<size_t>(y) * primary->Pitch() + x;
      out[static_cast<size_t>(y) * primary->Width() + x] =
          primary->PixelFormat() == PIXEL_FORMAT_RGB555
              ? platform::Rgb555ToXrgb(static_cast<const uint16_t*>(bits)[at])
              : static_cast<const uint32_t*>(bits)[at] & 0xFFFFFF;
    }
  return out;
}

class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v, had_ = true;
  }
  ~EnvGuard() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

}  // namespace

TEST(RealWindow, VxpAndBmpPicturesAppearInTheWindow) {
  if (!OnPath("Xvfb") || !OnPath("import")) GTEST_SKIP() << "Xvfb or ImageMagick import missing";
  XvfbDisplay display;
  ASSERT_TRUE(display.Start());
  EnvGuard g1("DISPLAY"), g2("SDL_VIDEODRIVER"), g3("QUILVE_HEADLESS"), g4("QUILVE_DEPTH");
  setenv("DISPLAY", display.name().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("QUILVE_HEADLESS");
  unsetenv("QUILVE_DEPTH");
  const auto dir = TestFolder("real_window");

  // The pictures, written by the codecs from a 32-bit sheet.
  {
    Renderer32 maker;
    Surface* sheet = maker.CreateSurface(SURFACE_KIND_HEAP);
    ASSERT_EQ(sheet->Create(520, 380), 0);
    Paint(sheet, 1);
    ASSERT_EQ(VxpCodec().SaveFile(sheet, (dir / "bg01").string().c_str()), 0);
    ASSERT_EQ(sheet->Create(430, 300), 0);
    Paint(sheet, 2);
    ASSERT_EQ(BmpCodec().SaveFile(sheet, (dir / "ev02").string().c_str()), 0);
  }

  // Renderer32; Renderer16 widening through its table on the 24-bit display;
  // Renderer16 with the depth setting forced to 16, handing RGB555 to the window.
  struct Run {
    bool sixteen;
    const char* depth;
    int32_t mode;
    const char* shot;
  } runs[] = {{false, nullptr, PRESENT_MODE_32, "shot32.ppm"},
              {true, nullptr, PRESENT_MODE_32, "shot16_table.ppm"},
              {true, "16", PRESENT_MODE_16, "shot16_direct.ppm"}};
  for (const Run& run : runs) {
    const bool sixteen = run.sixteen;
    if (run.depth)
      setenv("QUILVE_DEPTH", run.depth, 1);
    else
      unsetenv("QUILVE_DEPTH");
    platform::MessageQueue::Reset(false);
    platform::RegisterWindowClass("QuilveRealWindowTest", PaintProc);
    const platform::WindowHandle window =
        platform::CreateWindow("QuilveRealWindowTest", "real window", 1024, 768);
    ASSERT_NE(window, 0u);
    std::unique_ptr<Renderer> r;
    if (sixteen)
      r = std::make_unique<Renderer16>();
    else
      r = std::make_unique<Renderer32>();
    const RendererDesc desc = DescFor(window, 1024, 768, sixteen ? 16 : 24);
    ASSERT_EQ(r->Init(&desc), 0);
    if (sixteen) {
      EXPECT_EQ(static_cast<Renderer16*>(r.get())->PresentMode(), run.mode);
    }
    g_shown = r.get();
    DrawSurface* primary = r->GetPrimarySurface();
    ASSERT_EQ(primary->Fill(0x00302010, nullptr), 0);
    Surface* vxp = r->CreateSurface(SURFACE_KIND_HEAP);
    Surface* bmp = r->CreateSurface(SURFACE_KIND_HEAP);
    VxpCodec codec;
    ASSERT_EQ(codec.LoadFile(vxp, (dir / "bg01.vxp").string().c_str()), 0);
    ASSERT_EQ(codec.LoadFile(bmp, (dir / "ev02.bmp").string().c_str()), 0);
    ASSERT_EQ(primary->Blt(10, 20, vxp, nullptr), 0);
    ASSERT_EQ(primary->Blt(600, 470, bmp, nullptr), 0);  // runs past the bottom right
    const std::vector<uint32_t> want = Expected(primary);

    platform::ShowWindow(window);
    int bad = -1;
    const std::string shot = (dir / run.shot).string();
    for (int attempt = 0; attempt < 5 && bad != 0; ++attempt) {
      Pump(200 + attempt * 300);
      ASSERT_EQ(r->PresentAll(), 0);
      Pump(200);
      screenshot::Shot picture;
      ASSERT_TRUE(screenshot::Take(display.name(), shot, &picture));
      bad = screenshot::Mismatches(picture, 1024, 768,
                                   [&](int x, int y) { return want[y * 1024 + x]; });
    }
    EXPECT_EQ(bad, 0) << "screenshot kept in " << shot;
    g_shown = nullptr;
    r.reset();
    platform::DestroyWindow(window);
  }
  platform::MessageQueue::Reset(true);
}
