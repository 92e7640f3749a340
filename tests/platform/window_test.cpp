// window_test.cpp: the headless window: message order, key repeat, mouse
// messages, close and expose, timers, full-screen cursor mapping.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/present.h"
#include "platform/window.h"

namespace {

using namespace platform;

// Drives a headless window through its message queue and checks which messages arrive, in what
// order and at what time. RecordingProc appends what is dispatched to it to g_seen; tests clear
// that list just before the step they examine and filter it with Seen. The fixture runs on a fake
// clock, which GetMessage moves forward to the next repeat or timer when nothing waits, so no real
// time passes. DrainAll takes what is waiting without such a wait. The last test forks instead,
// because it checks what happens while a process exits.
std::vector<Message> g_seen;

// Records the time of dispatch, not the time stamped on the message. A paint must be answered with
// BeginPaint, which empties the invalid rectangle; otherwise the window would still need painting
// and DrainAll could go on receiving paints. Everything else goes to DefWindowProc, which turns a
// close into a destroy.
intptr_t RecordingProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  g_seen.push_back(Message{window, message, wparam, lparam, TimeGetTime()});
  if (message == kWmPaint) {
    BeginPaint(window);
    EndPaint(window);
    return 0;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

class HeadlessWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    g_seen.clear();
    ASSERT_TRUE(RegisterWindowClass("test", RecordingProc));
    window_ = CreateWindow("test", "caption", kClientWidth, kClientHeight);
    ASSERT_NE(window_, 0u);
    ShowWindow(window_);
    DrainAll();  // the first paint
    // Cleared after the drain, so messages from creating and first painting the window don't count
    // in the tests.
    g_seen.clear();
  }
  void TearDown() override { ShutdownWindowSystem(); }

  // Dispatches every message that waits now.
  void DrainAll() {
    Message m;
    while (PeekMessage(&m, true)) DispatchMessage(m);
  }
  // Returns copies in the order of dispatch, so they stay valid when g_seen is cleared.
  std::vector<Message> Seen(uint32_t message) const {
    std::vector<Message> out;
    for (const Message& m : g_seen)
      if (m.message == message) out.push_back(m);
    return out;
  }

  // As a member it is built before SetUp and destroyed after TearDown, so the window system starts
  // and stops under the fake clock.
  ScopedFakeClock clock_{1000};
  WindowHandle window_ = 0;
};

TEST_F(HeadlessWindow, HeldKeyRepeatsItsKeyDownUntilReleased) {
  struct Case {
    int vk;
    const char* name;
  } cases[] = {{65, "A"}, {17, "Ctrl"}, {40, "Down"}};
  for (const auto& c : cases) {
    g_seen.clear();
    const uint32_t start = TimeGetTime();
    headless::KeyDown(window_, c.vk);
    Message m;
    // One press and three repeats. Only the press is queued at once; the later GetMessage calls
    // wait for a repeat and so advance the clock.
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(GetMessage(&m), 1) << c.name;
      DispatchMessage(m);
    }
    const auto downs = Seen(kWmKeyDown);
    ASSERT_EQ(downs.size(), 4u) << c.name;
    // The first repeat comes after the longer delay constant, and the following ones one interval
    // apart.
    const uint32_t expected_at[] = {0, kKeyRepeatDelayMs, kKeyRepeatDelayMs + kKeyRepeatIntervalMs,
                                    kKeyRepeatDelayMs + 2 * kKeyRepeatIntervalMs};
    for (size_t i = 0; i < downs.size(); ++i) {
      EXPECT_EQ(downs[i].wparam, static_cast<uintptr_t>(c.vk)) << c.name;
      EXPECT_EQ(downs[i].time - start, expected_at[i]) << c.name << " #" << i;
      // The repeat bit tells a held key from a fresh press, so it must be clear on the first
      // message and set on the other three.
      EXPECT_EQ((downs[i].lparam & kKeyRepeatBit) != 0, i > 0) << c.name << " #" << i;
    }
    headless::KeyUp(window_, c.vk);
    ASSERT_EQ(GetMessage(&m), 1);
    DispatchMessage(m);
    EXPECT_EQ(m.message, kWmKeyUp);
    EXPECT_EQ(m.wparam, static_cast<uintptr_t>(c.vk));
    // Released and no timer: nothing can come any more.
    EXPECT_EQ(GetMessage(&m), -1) << c.name;
  }
}

TEST_F(HeadlessWindow, FocusLossStopsTheRepeat) {
  headless::KeyDown(window_, 32);
  DrainAll();
  // The key is still down here. Losing the focus alone has to end the repeat, so the press
  // dispatched earlier stays the one key-down recorded.
  headless::SetActiveWindow(0);
  EXPECT_EQ(GetActiveWindow(), 0u);
  clock_->Advance(2000);
  DrainAll();
  EXPECT_EQ(Seen(kWmKeyDown).size(), 1u);
  SetFocus(window_);
  EXPECT_EQ(GetActiveWindow(), window_);
}

TEST_F(HeadlessWindow, MouseMessagesCarryPositionAndButtons) {
  headless::MouseMove(window_, 100, 200);
  headless::MouseMove(window_, 100, 200);  // no change: no message
  headless::MouseButton(window_, kVkLButton, true);
  headless::MouseMove(window_, 101, 200);
  headless::MouseButton(window_, kVkLButton, false);
  headless::MouseMove(window_, 102, 200);
  DrainAll();
  // Of the four moves, the repeated position gives no message. The middle one of the three left
  // lies between press and release, so it alone carries the left button flag.
  const auto moves = Seen(kWmMouseMove);
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(MouseX(moves[0].lparam), 100);
  EXPECT_EQ(MouseY(moves[0].lparam), 200);
  EXPECT_EQ(moves[0].wparam & kMkLButton, 0u);
  EXPECT_EQ(moves[1].wparam & kMkLButton, kMkLButton);
  EXPECT_EQ(moves[2].wparam & kMkLButton, 0u);
}

TEST_F(HeadlessWindow, ButtonUpCarriesWhichButton) {
  struct Case {
    int vk;
    uint32_t down;
    uint32_t up;
    uintptr_t state;
  } cases[] = {
      {kVkLButton, kWmLButtonDown, kWmLButtonUp, kMkLButton},
      {kVkRButton, kWmRButtonDown, kWmRButtonUp, kMkRButton},
      {kVkMButton, kWmMButtonDown, kWmMButtonUp, kMkMButton},
  };
  headless::MouseMove(window_, 7, 9);
  DrainAll();
  for (const auto& c : cases) {
    g_seen.clear();
    headless::MouseButton(window_, c.vk, true);
    headless::MouseButton(window_, c.vk, false);
    DrainAll();
    // A press and a release at an unchanged position bring no mouse move with them.
    ASSERT_EQ(g_seen.size(), 2u) << c.vk;
    EXPECT_EQ(g_seen[0].message, c.down);
    EXPECT_EQ(g_seen[0].wparam & c.state, c.state);
    EXPECT_EQ(g_seen[1].message, c.up);
    // The release carries the key code of the button in wparam, where the press carries the flags
    // of the buttons held.
    EXPECT_EQ(g_seen[1].wparam, static_cast<uintptr_t>(c.vk));
    EXPECT_EQ(MouseX(g_seen[1].lparam), 7);
    EXPECT_EQ(MouseY(g_seen[1].lparam), 9);
  }
}

TEST_F(HeadlessWindow, WheelDeltaIsSignedInTheHighWord) {
  const int deltas[] = {kWheelDelta, -kWheelDelta, 3 * kWheelDelta};
  // Three turns stay three messages instead of being summed, and the negative one must come back
  // negative from the high word.
  for (int d : deltas) headless::MouseWheel(window_, d);
  DrainAll();
  const auto wheels = Seen(kWmMouseWheel);
  ASSERT_EQ(wheels.size(), 3u);
  for (size_t i = 0; i < wheels.size(); ++i) EXPECT_EQ(WheelDelta(wheels[i].wparam), deltas[i]);
}

TEST_F(HeadlessWindow, CloseGoesTheDestroyWay) {
  struct Case {
    const char* name;
    void (*close)(WindowHandle);
  } cases[] = {
      {"close button", [](WindowHandle w) { headless::Close(w); }},
      {"Alt+F4",
       [](WindowHandle w) {
         // 18 is Alt and 115 is F4; Alt is still held when F4 goes down, and that pair makes the
         // close.
         headless::KeyDown(w, 18);
         headless::KeyDown(w, 115);
       }},
  };
  for (const auto& c : cases) {
    // The first case destroyed the window, so the next one needs a new one, with its first paint
    // drained before recording starts.
    if (!IsWindow(window_)) {
      window_ = CreateWindow("test", "caption", kClientWidth, kClientHeight);
      ShowWindow(window_);
      DrainAll();
    }
    g_seen.clear();
    c.close(window_);
    DrainAll();
    EXPECT_EQ(Seen(kWmClose).size(), 1u) << c.name;
    EXPECT_EQ(Seen(kWmDestroy).size(), 1u) << c.name;
    EXPECT_FALSE(IsWindow(window_)) << c.name;
    EXPECT_EQ(GetActiveWindow(), 0u) << c.name;
  }
}

TEST_F(HeadlessWindow, ExposeShowsThePictureAgainAndPaints) {
  // Read before the expose, since the first showing already counts. The picture must be shown
  // again at once, before a message is dispatched.
  const int shown = headless::ShowCount(window_);
  headless::Expose(window_);
  EXPECT_EQ(headless::ShowCount(window_), shown + 1);
  DrainAll();
  ASSERT_EQ(Seen(kWmPaint).size(), 1u);
  // The procedure painted, so no second paint follows.
  g_seen.clear();
  DrainAll();
  EXPECT_TRUE(Seen(kWmPaint).empty());
}

TEST_F(HeadlessWindow, PaintRectangleIsTheUnionOfInvalidatedParts) {
  const Rect a{10, 10, 20, 20}, b{100, 5, 2000, 15};
  InvalidateRect(window_, &a);
  InvalidateRect(window_, &b);
  // The union runs from the smaller left and top, 10 and 5, to the larger right and bottom, with
  // 2000 cut to the client width. BeginPaint also empties the region, so a second call finds
  // nothing to paint.
  const Rect r = BeginPaint(window_);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, kClientWidth);
  EXPECT_EQ(r.bottom, 20);
  EXPECT_TRUE(BeginPaint(window_).Empty());
}

TEST_F(HeadlessWindow, TimersByIdWithMinimumPeriodAndOneWaiting) {
  ASSERT_TRUE(SetTimer(window_, 1, 50));
  ASSERT_TRUE(SetTimer(window_, 1, 100));  // replaces the 50 ms timer
  ASSERT_TRUE(SetTimer(window_, 2, 1));    // runs at the 10 ms minimum
  const uint32_t start = TimeGetTime();
  Message m;
  std::vector<std::pair<uintptr_t, uint32_t>> fired;
  // The 10 ms timer fires ten times up to 100 ms, id 1 fires once at 100, and the twelfth message
  // is id 2 at 110. A surviving 50 ms timer would show up as an id 1 message at 50.
  while (fired.size() < 12) {
    ASSERT_EQ(GetMessage(&m), 1);
    if (m.message == kWmTimer) fired.emplace_back(m.wparam, m.time - start);
  }
  int id1 = 0;
  for (const auto& [id, at] : fired) {
    if (id == 1) {
      EXPECT_EQ(at, 100u);
      ++id1;
    } else {
      EXPECT_EQ(at % kMinTimerPeriodMs, 0u);
    }
  }
  EXPECT_EQ(id1, 1);

  // A long time without taking messages still leaves one message per id.
  clock_->Advance(10000);
  int per_id[3] = {};
  while (PeekMessage(&m, true))
    if (m.message == kWmTimer && m.wparam < 3) ++per_id[m.wparam];
  EXPECT_EQ(per_id[1], 1);
  EXPECT_EQ(per_id[2], 1);

  // Killing a timer reports whether there was one, so the second call fails.
  EXPECT_TRUE(KillTimer(window_, 2));
  EXPECT_FALSE(KillTimer(window_, 2));
  EXPECT_FALSE(SetTimer(window_ + 100, 1, 10));
}

TEST_F(HeadlessWindow, QuitIsAMessageLikeAnyOther) {
  PostQuitMessage(3);
  PostMessage(window_, kWmTimer, 9, 0);
  Message m;
  // The quit gives way to messages already waiting, even to one posted after it.
  ASSERT_EQ(GetMessage(&m), 1);  // posted before the quit is delivered
  EXPECT_EQ(m.message, kWmTimer);
  // GetMessage returns 0 for the quit and hands its exit code over in wparam. The queue goes on
  // working afterwards, as the next post shows.
  ASSERT_EQ(GetMessage(&m), 0);
  EXPECT_EQ(m.message, kWmQuit);
  EXPECT_EQ(m.wparam, 3u);
  EXPECT_TRUE(PostMessage(window_, kWmKeyDown, 65, 0));
  EXPECT_EQ(GetMessage(&m), 1);
  EXPECT_FALSE(PostMessage(window_ + 100, kWmKeyDown, 65, 0));
}

TEST_F(HeadlessWindow, FullScreenCursorComesBackInPictureCoordinates) {
  headless::SetDesktop(DisplayMode{1920, 1080, 32, 60});
  ASSERT_TRUE(EnterFullScreen(window_, kClientWidth, kClientHeight));
  ASSERT_TRUE(
      EnterFullScreen(window_, kClientWidth, kClientHeight));  // a second switch is harmless
  EXPECT_TRUE(IsFullScreen(window_));
  // 1024x768 scaled by 1.40625 to 1440x1080, 240 pixels of bar on each side.
  struct Case {
    // Screen 1679,1079 gives (1679 - 240) / 1.40625 = 1023.3 and 1079 / 1.40625 = 767.3, the last
    // picture pixel. Screen x 100 gives -99.6, which rounds down to -100 and not towards zero.
    // Positions on the bars are reported outside the picture rather than clamped.
    int sx, sy, x, y;
  } cases[] = {
      {240, 0, 0, 0},        {960, 540, 512, 384}, {1679, 1079, 1023, 767},
      {100, 540, -100, 384}, {1680, 0, 1024, 0},
  };
  for (const auto& c : cases) {
    headless::MouseMove(window_, c.sx, c.sy);
    Point p;
    ASSERT_TRUE(GetCursorPos(window_, &p));
    EXPECT_EQ(p.x, c.x) << c.sx << "," << c.sy;
    EXPECT_EQ(p.y, c.y) << c.sx << "," << c.sy;
  }
  DrainAll();
  const auto moves = Seen(kWmMouseMove);
  ASSERT_FALSE(moves.empty());
  // The moves stand in the order of the cases, so index 1 is the centre and index 3 the left bar,
  // whose negative x must survive packing into lparam.
  EXPECT_EQ(MouseX(moves[1].lparam), 512);
  EXPECT_EQ(MouseX(moves[3].lparam), -100);

  EXPECT_TRUE(RestoreDisplayMode(window_));
  EXPECT_TRUE(RestoreDisplayMode(window_));
  EXPECT_FALSE(IsFullScreen(window_));
  // Back in the window there is no scaling or bar, so the position comes back unchanged.
  headless::MouseMove(window_, 960, 540);
  Point p;
  ASSERT_TRUE(GetCursorPos(window_, &p));
  EXPECT_EQ(p.x, 960);
  EXPECT_FALSE(EnterFullScreen(window_, 800, 600));  // only the window's own picture size
}

TEST(FitPicture, KeepsTheAspect) {
  // For 1280x1024 the scale is 1.25, giving 1280x960; the 64 rows left over are split into 32
  // above and 32 below. An area without width yields an empty rectangle.
  struct Case {
    int aw, ah;
    Rect r;
  } cases[] = {
      {1920, 1080, {240, 0, 1680, 1080}},
      {1280, 1024, {0, 32, 1280, 992}},
      {1024, 768, {0, 0, 1024, 768}},
      {800, 600, {0, 0, 800, 600}},
      {0, 600, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Rect r = FitPicture(1024, 768, c.aw, c.ah);
    EXPECT_EQ(r.left, c.r.left) << c.aw << "x" << c.ah;
    EXPECT_EQ(r.top, c.r.top) << c.aw << "x" << c.ah;
    EXPECT_EQ(r.right, c.r.right) << c.aw << "x" << c.ah;
    EXPECT_EQ(r.bottom, c.r.bottom) << c.aw << "x" << c.ah;
  }
}

TEST_F(HeadlessWindow, DesktopDepthCanBeForcedTo16) {
  unsetenv("QUILVE_DEPTH");
  EXPECT_EQ(GetDesktopDepth(), 32);
  // The variable is read at each call, so a change takes effect at once; a value that is no depth
  // falls back to the desktop's 32.
  setenv("QUILVE_DEPTH", "16", 1);
  EXPECT_EQ(GetDesktopDepth(), 16);
  setenv("QUILVE_DEPTH", "junk", 1);
  EXPECT_EQ(GetDesktopDepth(), 32);
  unsetenv("QUILVE_DEPTH");
}

TEST_F(HeadlessWindow, PostFromAnotherThreadArrives) {
  // The fake clock is not for threads; the system clock drives this one.
  SetClock(nullptr);
  constexpr int kCount = 2000;
  ASSERT_TRUE(SetTimer(window_, 5, 10));  // keeps the loop waiting instead of giving up
  std::thread poster([this] {
    for (int i = 0; i < kCount; ++i)
      PostMessage(window_, kWmSoundTimer, static_cast<uintptr_t>(i), 0);
  });
  int received = 0;
  uintptr_t next = 0;
  Message m;
  while (received < kCount && GetMessage(&m) == 1) {
    if (m.message != kWmSoundTimer) continue;
    // Posts from one thread must arrive complete and in order, so the numbers run on without a
    // gap.
    EXPECT_EQ(m.wparam, next++);
    ++received;
  }
  // Joined before the thread object goes out of scope, because destroying a joinable std::thread
  // terminates the program.
  poster.join();
  EXPECT_EQ(received, kCount);
  // The fixture's clock goes back in before TearDown shuts the window system down.
  SetClock(&clock_.get());
}

// Windows left open at exit are closed without calling their procedures,
// whose objects the exit may already have destroyed.
TEST(WindowExit, OpenWindowsAtExitCallNoProcedure) {
  // A child process is needed because the exit itself is under test.
  const pid_t pid = fork();
  if (pid == 0) {
    headless::Install();
    RegisterWindowClass("exit",
                        [](WindowHandle, uint32_t message, uintptr_t, intptr_t) -> intptr_t {
                          // Exit code 3 marks a destroy message that reached the procedure; _exit
                          // ends the child there, so the parent sees it.
                          if (message == kWmDestroy) _exit(3);
                          return 0;
                        });
    CreateWindow("exit", "e", 8, 8);
    // std::exit runs the exit handlers and static destructors, which _exit would skip along with
    // the closing of the window.
    std::exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
