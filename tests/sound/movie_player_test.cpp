// movie_player_test.cpp: the ten slots, the busy rule, looping and stopping
// through Poll, the volume and slot bounds (on the recording twin), and the
// generated clip played to its end in a headless window.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/movie_clip.h"
#include "platform/present.h"
#include "platform/window.h"
#include "sound/movie_player.h"

namespace {

using namespace platform;

// Drives a MoviePlayer in a headless window and checks its return codes, flags and the calls it
// makes on its movie graphs. Most tests call UseFakes before Init, because Init is where the
// factory is asked for graphs; the fakes write their calls as text into one shared log. Movie time
// moves through PumpAndPoll, which advances the fake clock and polls the player. The last two
// tests leave the factory alone and play or open files with the real graphs.
intptr_t Proc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return DefWindowProc(w, m, wp, lp);
}

// Left, top, width and height, not right and bottom: the pixel test adds fractions of the last two
// to the first two.
constexpr int32_t kRect[4] = {100, 50, 200, 150};

class MoviePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    RegisterWindowClass("movie_player", Proc);
    window_ = CreateWindow("movie_player", "m", kClientWidth, kClientHeight);
    // Stops the setup here if there is no window, since each test hands window_ to Init.
    ASSERT_NE(window_, 0u);
    ShowWindow(window_);
    clip_ = movie_test::ClipPath();
  }
  void TearDown() override {
    // The player goes first, while the window it was given in Init still exists.
    player_.Shutdown(1);
    ShutdownWindowSystem();
  }

  // Every slot's graph is the recording twin, writing into one log.
  void UseFakes() {
    // The lambda keeps a pointer to the fixture and counts its calls in made_, which is how the
    // tests tell a repeated Init from one that builds new graphs.
    player_.UseGraphFactory([this] {
      ++made_;
      return CreateFakeMovie(&log_);
    });
  }

  // The fake clock on by ms, 10 ms a step, with messages pumped and Poll
  // called each step as the game screen does; the last Poll result.
  int PumpAndPoll(int ms) {
    // Polls once before the clock moves, so a call with 0 ms still returns the present state.
    int playing = player_.Poll();
    // Time passes in whole steps, so a length that is not a multiple of 10 runs over: 25 would
    // advance 30 ms.
    for (int t = 0; t < ms; t += 10) {
      clock_->Advance(10);
      Message m;
      while (PeekMessage(&m, true)) DispatchMessage(m);
      playing = player_.Poll();
    }
    return playing;
  }

  int Count(const std::string& call) const {
    // Matches whole entries, arguments included, so "Rate 1.5" would not find "Rate 1.500000".
    return static_cast<int>(std::count(log_.calls.begin(), log_.calls.end(), call));
  }

  ScopedFakeClock clock_{1000};
  WindowHandle window_ = 0;
  std::string clip_;
  // Declared before player_ and so destroyed after it. The fake graphs hold a pointer to this log
  // and may still write to it while the player goes away.
  FakeMovieLog log_;
  int made_ = 0;
  MoviePlayer player_;
};

TEST_F(MoviePlayerTest, InitMakesTenGraphsOnceAndAgainAfterShutdown) {
  UseFakes();
  EXPECT_EQ(player_.Init(window_), 0);
  EXPECT_EQ(player_.Init(window_), 0);
  // Two calls to Init, yet one set of graphs: the second finds the player ready and returns 0
  // without using the factory.
  EXPECT_EQ(made_, MOVIE_SLOT_COUNT);
  player_.Shutdown(1);
  EXPECT_EQ(player_.ready(), 0);
  EXPECT_EQ(player_.Play(clip_.c_str(), 0), MOVIE_E_FAIL);
  EXPECT_EQ(player_.Init(window_), 0);
  // Shutdown dropped the first set, so this Init builds ten more, 20 in total.
  EXPECT_EQ(made_, 2 * MOVIE_SLOT_COUNT);
  EXPECT_EQ(player_.Play(clip_.c_str(), 0), MOVIE_S_OK);
}

TEST_F(MoviePlayerTest, GraphsThatCannotBeMadeLeaveAPlayerThatRefusesEverything) {
  // An empty pointer stands for a graph that could not be made. Init then reports 1, and the calls
  // below must fail without touching a graph.
  player_.UseGraphFactory([] { return std::unique_ptr<Movie>(); });
  EXPECT_EQ(player_.Init(window_), 1);
  EXPECT_EQ(player_.Play(clip_.c_str(), 0), MOVIE_E_FAIL);
  EXPECT_EQ(player_.PlayInRect(clip_.c_str(), kRect, 3), MOVIE_E_FAIL);
  EXPECT_EQ(player_.Poll(), 0);
  EXPECT_EQ(player_.Pause(0), MOVIE_E_FAIL);
}

TEST_F(MoviePlayerTest, PlayWhileBusyStopsAndFailsThenPlaysAgain) {
  UseFakes();
  player_.Init(window_);
  EXPECT_EQ(player_.Poll(), 0);  // nothing started
  ASSERT_EQ(player_.Play(clip_.c_str(), 0), MOVIE_S_OK);
  EXPECT_EQ(player_.playing(), 1);
  // A Play during a movie stops that movie and fails; it does not start the new one. The caller
  // has to ask again, as the next Play does.
  EXPECT_EQ(player_.Play(clip_.c_str(), 0), MOVIE_E_FAIL);
  EXPECT_EQ(player_.playing(), 0);
  EXPECT_EQ(Count("Stop"), 1);
  EXPECT_EQ(player_.Play(clip_.c_str(), 0), MOVIE_S_OK);
  // Three Play calls but two placements, since the refused one never got as far as placing its
  // picture. Play uses the whole 1024 by 768 client area.
  EXPECT_EQ(Count("Place " + std::to_string(window_) + " 0 0 1024 768"), 2);
}

TEST_F(MoviePlayerTest, ABusySlotIsReplacedThroughAStopAndKeepsTheLoopFlag) {
  UseFakes();
  player_.Init(window_);
  ASSERT_EQ(player_.PlayInRect(clip_.c_str(), kRect, 4), MOVIE_S_OK);
  player_.SetLoop(1);
  // Drops the entries from the first opening, so the log starts with what the replacement does.
  log_.calls.clear();
  ASSERT_EQ(player_.PlayInRect(clip_.c_str(), kRect, 4), MOVIE_S_OK);
  const std::vector<std::string> head(log_.calls.begin(), log_.calls.begin() + 3);
  // The old movie is hidden and stopped before its graph is closed for the new file.
  EXPECT_EQ(head, (std::vector<std::string>{"Hide", "Stop", "Close"}));
  // A replacement keeps the loop flag, unlike a call to Stop, which clears it.
  EXPECT_EQ(player_.loop(), 1);
}

// The old movie is gone once its slot is re-rendered, so a replacement that
// cannot open leaves nothing playing and the caller's movie wait ends.
TEST_F(MoviePlayerTest, AFailedReplacementOfABusySlotLeavesNothingPlaying) {
  UseFakes();
  player_.Init(window_);
  ASSERT_EQ(player_.PlayInRect(clip_.c_str(), kRect, 4), MOVIE_S_OK);
  player_.SetLoop(1);
  EXPECT_NE(player_.PlayInRect((clip_ + ".missing").c_str(), kRect, 4), MOVIE_S_OK);
  EXPECT_EQ(player_.loop(), 1);
  // The loop flag is still set, so three seconds of polling also shows that Poll does not try to
  // restart a slot that has nothing open.
  EXPECT_EQ(PumpAndPoll(3000), 0);
}

TEST_F(MoviePlayerTest, SlotsOutsideTheTenAndBadVolumesAreRefused) {
  UseFakes();
  player_.Init(window_);
  // -1 and 10 lie just outside the valid slots 0 to 9.
  for (int slot : {-1, 10, 1000})
    EXPECT_EQ(player_.PlayInRect(clip_.c_str(), kRect, slot), MOVIE_E_INVALIDARG) << slot;
  EXPECT_EQ(player_.PlayInRect(clip_.c_str(), nullptr, 1), MOVIE_E_INVALIDARG);
  EXPECT_EQ(player_.Pause(10), MOVIE_E_INVALIDARG);
  // This call and the next return nothing to compare; the test asks that a slot outside the table
  // does no harm.
  player_.Stop(10);
  player_.SetRate(1.0, -3);
  ASSERT_EQ(player_.PlayInRect(clip_.c_str(), kRect, 2), MOVIE_S_OK);
  log_.calls.clear();
  // Volumes run from -10000 to 0, so 1 and -10001 are refused. Slot -1 is accepted here, unlike in
  // PlayInRect, and reaches the opened slot 2. Slot 7 is valid but has nothing open, so the call
  // succeeds without a graph hearing it.
  struct Case {
    int32_t volume;
    int slot;
    int result;
  } cases[] = {{1, -1, 0},   {-10001, -1, 0}, {-10000, -1, 1},
               {-500, 2, 1}, {-500, 10, 0},   {-500, 7, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(player_.SetVolume(c.volume, c.slot), c.result) << c.volume << " " << c.slot;
  // Only the opened slot heard anything.
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"Volume -10000", "Volume -500"}));
}

TEST_F(MoviePlayerTest, PollLoopsALoopingMovieUntilItsSlotIsStopped) {
  UseFakes();
  log_.duration_ms = 500;
  player_.Init(window_);
  player_.SetLoop(1);
  ASSERT_EQ(player_.PlayInRect(clip_.c_str(), kRect, 5), MOVIE_S_OK);
  // A 500 ms movie ends near 500 and 1000 ms, and each end makes Poll seek back to the start. The
  // third end would come near 1500, so 1290 gives two seeks with room to spare.
  EXPECT_EQ(PumpAndPoll(1290), 1);
  EXPECT_EQ(Count("Seek"), 2);
  player_.Stop(5);
  // Stop clears the loop flag as well; if it stayed set, polling could start the movie again.
  EXPECT_EQ(player_.loop(), 0);
  EXPECT_EQ(player_.playing(), 0);
  EXPECT_EQ(PumpAndPoll(1000), 0);
  EXPECT_EQ(Count("Seek"), 2);
}

TEST_F(MoviePlayerTest, PollStopsAFinishedMovie) {
  UseFakes();
  log_.duration_ms = 300;
  player_.Init(window_);
  ASSERT_EQ(player_.Play(clip_.c_str(), 0), MOVIE_S_OK);
  // Still playing at 250 of 300 ms. The next 100 ms pass the end, and with no loop flag Poll stops
  // and hides the movie.
  EXPECT_EQ(PumpAndPoll(250), 1);
  EXPECT_EQ(PumpAndPoll(100), 0);
  EXPECT_EQ(Count("Hide"), 1);
}

TEST_F(MoviePlayerTest, RateReachesTheOpenedSlotAndZeroIsRefused) {
  UseFakes();
  player_.Init(window_);
  player_.SetRate(2.0, 1);  // not opened: nothing
  ASSERT_EQ(player_.PlayInRect(clip_.c_str(), kRect, 1), MOVIE_S_OK);
  player_.SetRate(0.0, 1);
  player_.SetRate(1.5, 1);
  // The rate given before the slot was opened is dropped, not kept and applied at opening.
  EXPECT_EQ(Count("Rate 2.000000"), 0);
  EXPECT_EQ(Count("Rate 0.000000"), 1);  // asked, and the graph refused it
  EXPECT_EQ(Count("Rate 1.500000"), 1);
}

// The real graphs on the generated clip.
TEST_F(MoviePlayerTest, TheGeneratedClipPlaysInItsRectangleAndEnds) {
  ASSERT_EQ(player_.Init(window_), 0);
  ASSERT_EQ(player_.PlayInRect(clip_.c_str(), kRect, 3), MOVIE_S_OK);
  EXPECT_EQ(PumpAndPoll(100), 1);
  int w = 0, h = 0;
  const uint32_t* image = WindowImage(window_, &w, &h);
  // Samples the point 12 pixels in and 50 down from the rectangle's corner, at x 112 and y 100,
  // which lies in the leftmost bar.
  const uint32_t bar0 =
      image[static_cast<size_t>(kRect[1] + kRect[3] / 3) * w + kRect[0] + kRect[2] / 16];
  EXPECT_TRUE(movie_test::Near(bar0, kTestClipBars[0])) << std::hex << bar0;
  // The pixel at x 99, just left of the rectangle, is still 0, so the picture stays inside its
  // edge.
  EXPECT_EQ(image[static_cast<size_t>(kRect[1]) * w + kRect[0] - 1], 0u);
  // 100 ms have already been played, so another full clip length is sure to pass the end.
  EXPECT_EQ(PumpAndPoll(movie_test::kClipMs), 0);
}

TEST_F(MoviePlayerTest, MissingAndDamagedFilesReturnTheFailureCode) {
  ASSERT_EQ(player_.Init(window_), 0);
  const std::string damaged = std::string(QUILVE_BUILD_DIR) + "/movie_clip/damaged.mkv";
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before the player opens the file.
  std::ofstream(damaged, std::ios::binary) << std::string(5000, 'x');
  // A missing file and one of unknown content give different codes, so a caller can tell them
  // apart.
  EXPECT_EQ(player_.Play((clip_ + ".missing").c_str(), 0), kMovieNotFound);
  EXPECT_EQ(player_.PlayInRect(damaged.c_str(), kRect, 2), kMovieUnknownType);
  EXPECT_EQ(player_.playing(), 0);
  EXPECT_EQ(player_.Poll(), 0);
}

}  // namespace
