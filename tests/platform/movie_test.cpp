// movie_test.cpp: the movie piece on the generated clip: decoding and
// scaling, bounded handling of damaged files, frames composited into their
// rectangle of a headless window, the clock (end, pause, rate, seek), the
// cursor over the video and the sound through the mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/movie.h"
#include "platform/movie_clip.h"
#include "platform/movie_decoder.h"
#include "platform/present.h"
#include "platform/window.h"

namespace {

using namespace platform;
using movie_test::ClipPath;
using movie_test::Near;

// Tests movie playback at two levels, using the generated clip. The MovieDecoder tests drive the
// decoder directly, asking for the picture due at a given time and reading sound in blocks. The
// MovieWindowTest tests place a movie in a headless window and let Pump advance a fake clock, pull
// sound and dispatch messages, after which they look at window pixels, cursor state and events.
// Time moves only when a test advances it, so the durations checked do not depend on the machine's
// speed.
constexpr int kW = 1024;
constexpr int kH = 768;
constexpr uint32_t kBackground = 0x123456;

// A file that cannot be opened gives an empty vector rather than an error.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes into the folder that ClipPath creates, so ClipPath must have run first. The temporary
// stream closes at the end of its statement, so the file is complete when the path is returned.
std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = std::string(QUILVE_BUILD_DIR) + "/movie_clip/" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

// The bar centres of the top of a picture scaled to width x height.
void ExpectBars(const uint32_t* pixels, int pitch, int width, int height, const char* what) {
  for (int bar = 0; bar < 8; ++bar) {
    // The centre of one of eight equal bars, a third of the way down. At width 320, bar 0 is
    // sampled at x = 20 and bar 7 at x = 300.
    const int x = (2 * bar + 1) * width / 16, y = height / 3;
    const uint32_t got = pixels[static_cast<size_t>(y) * pitch + x];
    EXPECT_TRUE(Near(got, kTestClipBars[bar])) << what << " bar " << bar << ": " << std::hex << got;
  }
}

TEST(MovieDecoder, DecodesEveryPictureOfTheClipInOrderAndItsSound) {
  MovieDecoder d;
  ASSERT_EQ(d.OpenFile(ClipPath().c_str()), kMovieOk);
  ASSERT_TRUE(d.HasVideo() && d.HasAudio());
  EXPECT_EQ(d.VideoWidth(), kW);
  EXPECT_EQ(d.VideoHeight(), kH);
  std::vector<uint32_t> frame(static_cast<size_t>(kW) * kH);
  int pictures = 0;
  // The 10000 ms bound stops the loop should the video never report its end.
  for (int64_t t = 0; !d.VideoEnded() && t < 10000; t += 40) {
    // False means that no new picture was due at this step, so the true results count the
    // pictures.
    if (!d.AdvanceVideo(t, frame.data(), kW, kH, kW)) continue;
    if (pictures++ == 0) ExpectBars(frame.data(), kW, kW, kH, "first picture");
  }
  EXPECT_EQ(frame[0] >> 24, 0u);  // 0x00RRGGBB, as presented
  EXPECT_EQ(pictures, movie_test::ClipSpec().frames);

  std::vector<int16_t> sound(4096 * 2);
  int64_t frames = 0;
  double energy = 0;
  // ReadAudio counts stereo frames, so n frames are n * 2 samples, and 0 or less ends the loop.
  for (int n; (n = d.ReadAudio(sound.data(), 4096)) > 0;) {
    frames += n;
    for (int i = 0; i < n * 2; ++i) energy += std::abs(sound[static_cast<size_t>(i)]);
  }
  EXPECT_TRUE(d.AudioEnded());
  // Two seconds of sound, give or take a tenth of a second.
  EXPECT_NEAR(static_cast<double>(frames), kMovieAudioRate * 2.0, kMovieAudioRate * 0.1);
  EXPECT_GT(energy / static_cast<double>(frames), 1000.0);  // the tone, not silence
  EXPECT_NEAR(static_cast<double>(d.EndMs()), movie_test::kClipMs, 100);
}

TEST(MovieDecoder, RewindStartsAgainAtTheFirstPicture) {
  MovieDecoder d;
  ASSERT_EQ(d.OpenFile(ClipPath().c_str()), kMovieOk);
  std::vector<uint32_t> first(static_cast<size_t>(kW) * kH), again(first.size());
  ASSERT_TRUE(d.AdvanceVideo(0, first.data(), kW, kH, kW));
  // Moves on to 1500 ms without a buffer to draw into, so that Rewind has something to undo.
  ASSERT_TRUE(d.AdvanceVideo(1500, nullptr, 0, 0, 0));
  ASSERT_EQ(d.Rewind(), kMovieOk);
  ASSERT_TRUE(d.AdvanceVideo(0, again.data(), kW, kH, kW));
  // Compared exactly, not with Near: decoding the same picture twice must give the same pixels.
  EXPECT_EQ(first, again);
}

TEST(MovieDecoder, OpensFromMemoryAsFromAFile) {
  // Declared before the decoder and so destroyed after it, which keeps the memory valid for as
  // long as the decoder exists.
  const std::vector<uint8_t> bytes = ReadBytes(ClipPath());
  MovieDecoder d;
  ASSERT_EQ(d.OpenMemory(bytes.data(), bytes.size()), kMovieOk);
  std::vector<uint32_t> frame(320 * 240);
  ASSERT_TRUE(d.AdvanceVideo(0, frame.data(), 320, 240, 320));
  ExpectBars(frame.data(), 320, 320, 240, "scaled from memory");
}

// Every damaged file either fails to open with a code or plays to an end.
TEST(MovieDecoder, MissingAndDamagedFilesFailOrEndWithoutCrashing) {
  const std::vector<uint8_t> clip = ReadBytes(ClipPath());
  ASSERT_GT(clip.size(), 4096u);
  std::vector<uint8_t> noise(20000);
  // Noise from fixed arithmetic instead of a random source, so a failure repeats with the same
  // bytes.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  std::vector<uint8_t> flipped = clip;
  // Changes one byte in 97 and starts a third of the way in, leaving the beginning of the file
  // intact.
  for (size_t i = clip.size() / 3; i < clip.size(); i += 97) flipped[i] ^= 0x5A;
  // may_open = false demands a failure to open; true allows either outcome, since a file with a
  // good beginning can open and then end early.
  struct Case {
    const char* name;
    std::string path;
    bool may_open;
  } cases[] = {
      {"missing", std::string(QUILVE_BUILD_DIR) + "/movie_clip/none.mkv", false},
      {"empty", WriteBytes("empty.mkv", {}), false},
      {"noise", WriteBytes("noise.bin", noise), false},
      {"header only",
       WriteBytes("head.mkv", std::vector<uint8_t>(clip.begin(), clip.begin() + 600)), true},
      {"cut short",
       WriteBytes("cut.mkv", std::vector<uint8_t>(clip.begin(), clip.begin() + clip.size() / 5)),
       true},
      {"flipped bytes", WriteBytes("flipped.mkv", flipped), true},
  };
  for (const auto& c : cases) {
    MovieDecoder d;
    const int32_t r = d.OpenFile(c.path.c_str());
    if (r != kMovieOk) {
      EXPECT_LT(r, 0) << c.name;
      EXPECT_FALSE(d.IsOpen()) << c.name;
      continue;
    }
    EXPECT_TRUE(c.may_open) << c.name;
    std::vector<uint32_t> frame(64 * 48);
    std::vector<int16_t> sound(8192);
    int64_t t = 0;
    // Picture and sound must both end. Each step reads sound as well, because AudioEnded has to
    // come true too; 1764 stereo frames fit in the 8192 samples.
    for (; t < 60000 && !(d.VideoEnded() && d.AudioEnded()); t += 40) {
      d.AdvanceVideo(t, frame.data(), 64, 48, 64);
      d.ReadAudio(sound.data(), 1764);
    }
    EXPECT_LT(t, 60000) << c.name << " never ended";
  }
  MovieDecoder d;
  EXPECT_EQ(d.OpenFile(cases[0].path.c_str()), kMovieNotFound);
}

intptr_t Proc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return DefWindowProc(w, m, wp, lp);
}

// Gives each test a headless window filled with kBackground and a clock that stands still until
// Pump moves it. Tests open a movie with OpenClip, or create their own in movie_, then place and
// run it.
class MovieWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    RegisterWindowClass("movie", Proc);
    window_ = CreateWindow("movie", "movie", kW, kH);
    ASSERT_NE(window_, 0u);
    ShowWindow(window_);
    PresentBackground();
  }
  void TearDown() override {
    // The movie goes first, while the window it was placed in still exists.
    movie_.reset();
    ShutdownWindowSystem();
  }

  void PresentBackground() {
    const std::vector<uint32_t> bg(static_cast<size_t>(kW) * kH, kBackground);
    Present(window_, bg.data(), kW, kH, kW, 32, nullptr);
  }

  void OpenClip(AudioMixer* mixer = nullptr) {
    movie_ = CreateMovie(mixer);
    ASSERT_EQ(movie_->Open(ClipPath().c_str()), kMovieOk);
  }

  // Runs the message loop for ms on the fake clock, 10 ms a step; the
  // services present the frames. Returns the messages seen.
  std::vector<uint32_t> Pump(int ms, AudioDevice* device = nullptr,
                             std::vector<int16_t>* mixed = nullptr) {
    std::vector<uint32_t> seen;
    // Each step moves the clock, then pulls sound, then empties the message queue, so messages are
    // handled at the new time. Pulling 441 frames per 10 ms matches 44100 frames a second.
    for (int t = 0; t < ms; t += 10) {
      clock_->Advance(10);
      if (device) {
        std::vector<int16_t> block(441 * 2);
        device->Pull(block.data(), 441);
        if (mixed) mixed->insert(mixed->end(), block.begin(), block.end());
      }
      Message m;
      while (PeekMessage(&m, true)) {
        seen.push_back(m.message);
        DispatchMessage(m);
      }
    }
    return seen;
  }

  uint32_t Pixel(int x, int y) const {
    int w = 0, h = 0;
    // C++17 evaluates the part before the bracket first, so WindowImage has filled in w by the
    // time the index uses it.
    return WindowImage(window_, &w, &h)[static_cast<size_t>(y) * w + x];
  }

  // Ms of fake clock until the movie reports its end (checked every 10 ms), -1 within limit_ms.
  int MsUntilComplete(int limit_ms) {
    // An event other than completion gives -2, which fails the callers' checks just as the -1 for
    // a timeout does. The event is taken, so a later call waits for a new one.
    for (int t = 10; t <= limit_ms; t += 10) {
      Pump(10);
      int code = 0;
      if (movie_->TakeEvent(&code)) return code == kMovieEventComplete ? t : -2;
    }
    return -1;
  }

  // Declared before movie_, so the fake clock is still in place whenever a movie is destroyed.
  ScopedFakeClock clock_{1000};
  WindowHandle window_ = 0;
  std::unique_ptr<Movie> movie_;
};

TEST_F(MovieWindowTest, FramesAppearOnlyInsideTheRectangleAndStayOverPresents) {
  OpenClip();
  constexpr int kLeft = 100, kTop = 60, kWidth = 320, kHeight = 240;
  movie_->Place(window_, kLeft, kTop, kWidth, kHeight);
  ASSERT_EQ(movie_->Run(), kMovieOk);
  Pump(100);
  int w = 0, h = 0;
  const uint32_t* image = WindowImage(window_, &w, &h);
  // The pointer starts at the rectangle's top left corner while the pitch stays the width of the
  // whole window.
  ExpectBars(image + static_cast<size_t>(kTop) * w + kLeft, w, kWidth, kHeight, "in the window");
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= kLeft && x < kLeft + kWidth && y >= kTop && y < kTop + kHeight;
      if (!inside && image[static_cast<size_t>(y) * w + x] != kBackground) {
        ADD_FAILURE() << "picture changed outside the rectangle at " << x << "," << y;
        // One report is enough; a misplaced picture would otherwise log a failure for each wrong
        // pixel.
        return;
      }
    }
  }
  // The program's own presents go beneath the movie.
  PresentBackground();
  // The centre of bar 0, at 120,140, must still show the movie after the background was presented
  // again.
  EXPECT_TRUE(Near(Pixel(kLeft + kWidth / 16, kTop + kHeight / 3), kTestClipBars[0]));
  EXPECT_EQ(Pixel(kLeft - 1, kTop), kBackground);
}

TEST_F(MovieWindowTest, HidingGivesTheAreaBackToTheProgramAndTheCursorReturns) {
  OpenClip();
  movie_->Place(window_, 0, 0, kW, kH);
  movie_->Run();
  Pump(50);
  headless::MouseMove(window_, 500, 400);
  EXPECT_FALSE(headless::CursorShown(window_));
  movie_->SetVisible(false);
  EXPECT_TRUE(headless::CursorShown(window_));
  const std::vector<uint32_t> seen = Pump(10);
  // The program is asked to draw its picture again.
  EXPECT_NE(std::find(seen.begin(), seen.end(), kWmPaint), seen.end());
  PresentBackground();
  // This point is in the first bar while the movie is visible, so finding the background shows
  // that the movie is no longer drawn on top.
  EXPECT_EQ(Pixel(kW / 16, kH / 3), kBackground);
}

TEST_F(MovieWindowTest, CursorIsHiddenOnlyOverTheVideo) {
  OpenClip();
  movie_->Place(window_, 200, 200, 200, 100);
  movie_->Run();
  Pump(50);
  // The rectangle covers x 200 to 399 and y 200 to 299: its last pixel 399,299 hides the cursor,
  // while x = 199 and x = 400 lie just outside.
  struct Case {
    int x, y;
    bool shown;
  } cases[] = {{250, 250, false}, {199, 250, true}, {399, 299, false}, {400, 250, true}};
  for (const auto& c : cases) {
    headless::MouseMove(window_, c.x, c.y);
    EXPECT_EQ(headless::CursorShown(window_), c.shown) << c.x << "," << c.y;
  }
}

TEST_F(MovieWindowTest, ReportsItsEndOnceAndWakesTheWindow) {
  OpenClip();
  movie_->Place(window_, 0, 0, kW, kH);
  movie_->Run();
  const std::vector<uint32_t> seen = Pump(movie_test::kClipMs + 200);
  int notifies = 0;
  for (uint32_t m : seen) notifies += m == kWmMovieNotify;
  EXPECT_EQ(notifies, 1);
  int code = 0;
  ASSERT_TRUE(movie_->TakeEvent(&code));
  EXPECT_EQ(code, kMovieEventComplete);
  // Taking the event uses it up, and another second of running must not produce a second one.
  EXPECT_FALSE(movie_->TakeEvent(&code));
  Pump(1000);
  EXPECT_FALSE(movie_->TakeEvent(&code));
}

TEST_F(MovieWindowTest, PauseHoldsTheClockAndRateScalesIt) {
  OpenClip();
  movie_->Place(window_, 0, 0, kW, kH);
  movie_->Run();
  Pump(500);
  movie_->Pause();
  Pump(5000);
  int code = 0;
  EXPECT_FALSE(movie_->TakeEvent(&code));
  movie_->Run();
  // 500 ms were played before the pause, so about 1500 remain; the 5000 ms spent paused must not
  // count.
  const int rest = MsUntilComplete(4000);
  EXPECT_NEAR(rest, movie_test::kClipMs - 500, 60);

  struct Case {
    double rate;
    int32_t result;
  } rates[] = {{0.0, kMovieInvalidArgument},
               {-1.0, kMovieInvalidArgument},
               {std::numeric_limits<double>::quiet_NaN(), kMovieInvalidArgument},
               {2.0, kMovieOk}};
  for (const auto& c : rates) EXPECT_EQ(movie_->SetRate(c.rate), c.result) << c.rate;
  ASSERT_EQ(movie_->SeekToStart(), kMovieOk);
  // At double rate the 2000 ms clip lasts about 1000 ms. Seeking back after the end is enough to
  // play again, with no further Run.
  EXPECT_NEAR(MsUntilComplete(4000), movie_test::kClipMs / 2, 60);
}

TEST_F(MovieWindowTest, EmptyRectangleDrawsNothingButThePlayEnds) {
  OpenClip();
  movie_->Place(window_, 100, 100, 0, 300);
  movie_->Run();
  Pump(200);
  EXPECT_EQ(Pixel(100, 100), kBackground);
  EXPECT_EQ(Pixel(kW / 2, kH / 2), kBackground);
  // With a width of 0 nothing is visible, yet the clock runs on and the end is reported.
  EXPECT_GT(MsUntilComplete(3000), 0);
}

TEST_F(MovieWindowTest, SoundPlaysThroughTheMixerAtTheVolumeAndRate) {
  auto device = OpenManualAudioDevice();
  OpenClip(&device->Mixer());
  movie_->Place(window_, 0, 0, kW, kH);
  movie_->Run();
  std::vector<int16_t> mixed;
  Pump(300, device.get(), &mixed);
  double loud = 0;
  for (int16_t s : mixed) loud += std::abs(s);
  EXPECT_GT(loud / static_cast<double>(mixed.size()), 500.0);

  movie_->SetVolume(-10000);
  // Drops the loud samples gathered so far, so the check for zeros sees just what was mixed after
  // the volume change.
  mixed.clear();
  Pump(100, device.get(), &mixed);
  for (int16_t s : mixed) ASSERT_EQ(s, 0);
  // The accepted range ends at -10000, which is silent; one step below it is refused, and so is a
  // positive value.
  EXPECT_EQ(movie_->SetVolume(1), kMovieInvalidArgument);
  EXPECT_EQ(movie_->SetVolume(-10001), kMovieInvalidArgument);

  ASSERT_EQ(device->Mixer().BufferCount(), 1);
  movie_->SetRate(2.0);
  int hz = 0;
  device->Mixer().GetFrequency(1, &hz);
  // The rate is applied by playing the movie's buffer at a higher frequency, here twice
  // kMovieAudioRate.
  EXPECT_EQ(hz, 2 * kMovieAudioRate);
  // The device is local to this test while movie_ lasts until TearDown, so the movie gives up its
  // buffer while the mixer still exists.
  movie_->Close();
  EXPECT_EQ(device->Mixer().BufferCount(), 0);
}

TEST_F(MovieWindowTest, FakeMoviePaintsItsColourAndEndsAfterItsDuration) {
  const std::string clip = ClipPath();
  FakeMovieLog log;
  log.duration_ms = 300;
  log.colour = 0x00ABCDEF;
  movie_ = CreateFakeMovie(&log);
  EXPECT_EQ(movie_->Open("/nowhere/none.mkv"), kMovieNotFound);
  ASSERT_EQ(movie_->Open(clip.c_str()), kMovieOk);
  movie_->Place(window_, 10, 20, 30, 40);
  movie_->Run();
  Pump(20);
  EXPECT_EQ(Pixel(10, 20), 0x00ABCDEFu);
  // The rectangle starts at x = 10 and is 30 wide, so x = 40 is the first column outside it.
  EXPECT_EQ(Pixel(40, 20), kBackground);
  // 20 of the 300 ms have already passed in Pump.
  EXPECT_NEAR(MsUntilComplete(1000), 280, 20);
  // The failed Open is logged as well, so it comes first in the list.
  const std::vector<std::string> head(log.calls.begin(), log.calls.begin() + 4);
  EXPECT_EQ(head,
            (std::vector<std::string>{"Open /nowhere/none.mkv", "Open " + clip,
                                      "Place " + std::to_string(window_) + " 10 20 30 40", "Run"}));
  movie_.reset();  // before the log goes
}

}  // namespace
