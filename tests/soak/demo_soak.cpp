// demo_soak.cpp: the generated demo game played for a set wall time through
// the real start-up and shut-down, headless on the fake clock, by seeded
// random input: clicks (mostly on the areas the current screen has set),
// keys, wheel turns, drags, held Ctrl and idle stretches. Whenever the game
// quits, the shell is started again in the same folder. The run fails on a
// shell that exits non-zero, on a scene index without a screen, on a screen
// of the scene table that a long run never reached, on an action that hangs,
// and (where ASan counts allocations) on allocated bytes after a start-up
// that grew past the margin since the first minute; LeakSanitizer checks the
// exit. Figures and the seed go to stdout; a crash report is preceded by the
// seed.
//
// Usage: demo_soak GENERATOR DEMO_SOURCES SCRATCH_FOLDER [SECONDS]
// QUILVE_SOAK_SECONDS, when set, replaces SECONDS (15 by default) as the wall
// time; QUILVE_SOAK_SEED sets the seed (taken from the time when unset).
// The game is deterministic on the fake clock, but the wall time decides
// where a run restarts for its sample and where it ends: for an exact replay,
// QUILVE_SOAK_ACTIONS and QUILVE_SOAK_SAMPLE_ACTION set both by the count of
// actions instead, and every failure prints the line that replays it.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/engine_shell.h"
#include "entry/demo_driver.h"
#include "entry/scene_table.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "screens/choice_menu.h"
#include "screens/screen_scene.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILVE_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUILVE_SOAK_ASAN 1
#endif
#ifdef QUILVE_SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using demo_test::DemoDriver;

// Allocated bytes after the last start-up may exceed those after the first
// start-up past the first minute by this much: FreeType's faces and sizes in
// the glyph caches, which outlive a shut-down, still fill up to their bounds
// as new sizes and characters are drawn. Measured under ASan: at most 1.0 MB
// more at the end of 2-minute runs, 0.9 and 1.3 MB at the end of 30-minute
// runs (about 63 MB in all, 60.6 MB after the first start-up).
constexpr size_t kFlatMarginBytes = 2u << 20;
// A run this long must have reached every screen of the scene table.
constexpr double kFullCoverageSeconds = 60;
constexpr double kSampleSeconds = 60;
// While the logo and warning stand their time, the clock moves on faster:
// they take no input, and every restart passes through them.
constexpr uint32_t kLogoStepMs = 500;
// One action (a start-up included) that takes longer than this has hung.
constexpr unsigned kHungSeconds = 120;

double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

size_t AllocatedBytes() {
#ifdef QUILVE_SOAK_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return 0;
#endif
}

constexpr bool kCountsAllocation =
#ifdef QUILVE_SOAK_ASAN
    true;
#else
    false;
#endif

// Where the run is, for the line that replays it.
uint32_t g_seed = 0;
uint64_t g_ticks = 0;
uint64_t g_actions = 0;
uint64_t g_sample_action = 0;  // 0 until the sample's restart

// The settings that replay the run up to and including the current action.
int ReplayLine(char* line, size_t size, const char* what) {
  const uint64_t through = g_actions + 1;
  return std::snprintf(line, size,
                       "demo_soak: %s at tick %" PRIu64 ", action %" PRIu64
                       "; replay with QUILVE_SOAK_SEED=%u "
                       "QUILVE_SOAK_ACTIONS=%" PRIu64 " QUILVE_SOAK_SAMPLE_ACTION=%" PRIu64 "\n",
                       what, g_ticks, g_actions, g_seed, through,
                       g_sample_action ? g_sample_action : through);
}

void PrintReplayLine(const char* what) {
  char line[256];
  const int n = ReplayLine(line, sizeof line, what);
  if (n > 0 && write(2, line, static_cast<size_t>(n)) < 0) _exit(3);
}

#ifdef QUILVE_SOAK_ASAN
void Died() { PrintReplayLine("died"); }
#endif

void Hung(int) {
  PrintReplayLine("hung");
  abort();
}

double EnvSeconds(const char* name, double fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  const double seconds = std::strtod(value, nullptr);
  return seconds > 0 ? seconds : fallback;
}

uint64_t EnvCount(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoull(value, nullptr, 10) : 0;
}

uint32_t SeedFromEnvironment() {
  const char* value = std::getenv("QUILVE_SOAK_SEED");
  if (value && *value) return static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<uint32_t>(t.tv_sec ^ (t.tv_nsec >> 10));
}

// What the run saw, kept in containers that stop growing once every state
// has been met, so they do not count as the engine's growth.
struct Figures {
  int runs = 0;
  int quits = 0;
  int choices = 0;  // times the choice menu opened
  std::map<int, uint64_t> scene_ticks;
  std::set<std::pair<int, int>> phases;  // (scene, phase) of the screens
  std::set<int> game_modes;
  std::set<std::pair<int, int>> areas_clicked;  // (scene, hit area)
  std::set<std::string> boxes;
  std::vector<std::string> faults;
  size_t bytes_after_start = 0;
  size_t bytes_at_sample = 0;
  double sample_time = 0;
  size_t bytes_at_end = 0;
  size_t peak_before = 0;
  size_t peak_after = 0;
  double wall_seconds = 0;
};

// Seeded input for whatever screen is showing. Each action is followed by a
// few idle ticks; the weights favour what moves the game on (clicks on the
// areas the screen set, Return) and keep the leaving keys (Escape, the right
// button) rarer, so that a run goes deep as well as wide.
class RandomPlayer {
 public:
  // clicked: the (scene, area) pairs clicked so far, kept across runs.
  RandomPlayer(DemoDriver& d, std::seed_seq& seed, std::set<std::pair<int, int>>& clicked)
      : d_(d), random_(seed), clicked_(clicked) {}

  // One weighted action, then a few idle ticks.
  void Act();
  bool Quit() const { return g_app.current_scene() == SCENE_QUIT; }

 private:
  struct Action {
    int weight;
    void (RandomPlayer::*act)();
  };
  static const Action kActions[];
  static const int kKeys[];

  int Below(int n) { return n > 0 ? static_cast<int>(random_() % static_cast<uint32_t>(n)) : 0; }
  void Idle(int ticks) {
    for (int i = 0; i < ticks && !Quit(); ++i) d_.Tick();
  }
  void Key(int vk) { d_.Press(vk); }
  void MoveAnywhere() { d_.MoveTo(Below(kScreenWidth), Below(kScreenHeight)); }
  // Inside one of the areas the screen set, or anywhere when it set none;
  // the area's index, or -1. Half the time the pick is among the areas of
  // this scene never clicked yet, so that the buttons a screen leaves by
  // (a map's markers among its twenty-odd areas) are met early.
  int MoveToArea(bool prefer_fresh) {
    std::vector<int> enabled, fresh;
    const int scene = g_app.current_scene();
    for (int i = 0; i < HIT_AREA_COUNT; ++i) {
      const HitArea& a = g_input.area(i);
      if (a.enabled != 1 || a.width <= 0 || a.height <= 0) continue;
      enabled.push_back(i);
      if (!clicked_.count({scene, i})) fresh.push_back(i);
    }
    if (enabled.empty()) {
      MoveAnywhere();
      return -1;
    }
    const std::vector<int>& from = prefer_fresh && !fresh.empty() && Below(2) ? fresh : enabled;
    const int index = from[Below(static_cast<int>(from.size()))];
    const HitArea& a = g_input.area(index);
    const int x = a.x + Below(a.width), y = a.y + Below(a.height);
    d_.MoveTo(x < 0               ? 0
              : x >= kScreenWidth ? kScreenWidth - 1
                                  : x,
              y < 0                ? 0
              : y >= kScreenHeight ? kScreenHeight - 1
                                   : y);
    return index;
  }
  void ClickArea() {
    const int scene = g_app.current_scene();
    const int index = MoveToArea(true);
    if (index >= 0) clicked_.insert({scene, index});
    d_.Click();
  }
  void ClickAnywhere() {
    MoveAnywhere();
    d_.Click();
  }
  void Return() { Key(13); }
  void Escape() { Key(27); }
  void AnyKey() { Key(kKeys[Below(kKeyCount)]); }
  void RightClick() { OtherButton(platform::kVkRButton); }
  void MiddleClick() { OtherButton(platform::kVkMButton); }
  void OtherButton(int vk) {
    platform::headless::MouseButton(d_.window(), vk, true);
    d_.Tick();
    platform::headless::MouseButton(d_.window(), vk, false);
    Idle(3);
  }
  // Held long enough for the key to repeat.
  void HoldKey() {
    const int vk = Below(2) ? 13 : kKeys[Below(kKeyCount)];
    platform::headless::KeyDown(d_.window(), vk);
    Idle(30 + Below(90));
    platform::headless::KeyUp(d_.window(), vk);
    Idle(2);
  }
  // Past an edge of the picture, then a click there.
  void ClickOutside() {
    const int x = Below(2) ? -1 - Below(200) : kScreenWidth + Below(200);
    platform::headless::MouseMove(d_.window(), x, Below(kScreenHeight + 400) - 200);
    Idle(2);
    d_.Click();
  }
  void Wheel() {
    const int notches = 1 + Below(3);
    const int delta = Below(2) ? platform::kWheelDelta : -platform::kWheelDelta;
    for (int i = 0; i < notches; ++i) {
      platform::headless::MouseWheel(d_.window(), delta);
      Idle(2);
    }
  }
  // Button held down across moves: sliders, the log's scroll bar.
  void Drag() {
    MoveToArea(false);
    platform::headless::MouseButton(d_.window(), platform::kVkLButton, true);
    d_.Tick();
    for (int i = 0, n = 2 + Below(6); i < n; ++i) MoveAnywhere();
    platform::headless::MouseButton(d_.window(), platform::kVkLButton, false);
    Idle(3);
  }
  void HoldControl() {
    platform::headless::KeyDown(d_.window(), KEY_CONTROL);
    Idle(20 + Below(200));
    platform::headless::KeyUp(d_.window(), KEY_CONTROL);
    Idle(2);
  }
  void Hover() { Below(2) ? static_cast<void>(MoveToArea(false)) : MoveAnywhere(); }
  void Wait() { Idle(20 + Below(400)); }
  // The window uncovered, or another program's window active for a moment.
  void WindowEvent() {
    if (Below(2)) {
      platform::headless::Expose(d_.window());
      Idle(1);
      return;
    }
    platform::headless::SetActiveWindow(0);
    Idle(1 + Below(20));
    platform::headless::SetActiveWindow(d_.window());
    Idle(1);
  }

  static const int kKeyCount;
  DemoDriver& d_;
  std::mt19937 random_;
  std::set<std::pair<int, int>>& clicked_;
};

const RandomPlayer::Action RandomPlayer::kActions[] = {
    {34, &RandomPlayer::ClickArea},   {6, &RandomPlayer::ClickAnywhere},
    {16, &RandomPlayer::Return},      {3, &RandomPlayer::Escape},
    {3, &RandomPlayer::RightClick},   {6, &RandomPlayer::Wheel},
    {7, &RandomPlayer::AnyKey},       {3, &RandomPlayer::Drag},
    {5, &RandomPlayer::HoldControl},  {8, &RandomPlayer::Hover},
    {6, &RandomPlayer::Wait},         {1, &RandomPlayer::WindowEvent},
    {1, &RandomPlayer::MiddleClick},  {2, &RandomPlayer::HoldKey},
    {1, &RandomPlayer::ClickOutside},
};

// Keys the screens answer: Space, the arrows, the shortcut letters (F and W
// switch to full screen and back), digits, and a few nothing answers.
const int RandomPlayer::kKeys[] = {32,  37,  38,  39,  40,  'A', 'C', 'D', 'F',
                                   'H', 'J', 'L', 'P', 'Q', 'R', 'S', 'V', 'W',
                                   'Y', '1', '2', '3', '9', 8,   46,  112, 113};
const int RandomPlayer::kKeyCount = sizeof kKeys / sizeof kKeys[0];

void RandomPlayer::Act() {
  int total = 0;
  for (const Action& a : kActions) total += a.weight;
  int pick = Below(total);
  for (const Action& a : kActions) {
    if (pick < a.weight) {
      (this->*a.act)();
      break;
    }
    pick -= a.weight;
  }
  Idle(Below(16));
}

class Soak {
 public:
  // A run of the wall time, or of a count of actions when actions > 0 (the
  // sample's restart then before action sample_action).
  Soak(double seconds, uint64_t actions, uint64_t sample_action, uint32_t seed)
      : seconds_(seconds), actions_(actions), sample_action_(sample_action), seed_(seed) {}

  // Plays until the wall time is up; the figures tell how it went. The
  // window is closed once after the first minute and again at the end, and
  // the bytes are sampled as each following start-up is done: the same
  // state both times, whatever screens the play had loaded before.
  void Run() {
    start_ = WallSeconds();
    DemoDriver driver(&clock_.get(), [this](DemoDriver& d) { Play(d); });
    driver.after_tick = [this] { Observe(); };
    while (figures_.faults.empty() && !finished_) {
      alarm(kHungSeconds);
      ++figures_.runs;
      const int code = RunShell(driver, "0");
      if (code != 0) Fault("the shell exited with " + std::to_string(code));
      FreshProcess(sample_due_ || EndDue() || figures_.runs % 2 == 0 ? 32 : 16);
    }
    alarm(0);
    figures_.wall_seconds = Elapsed();
    CheckCoverage();
    CheckFlat();
  }
  const Figures& figures() const { return figures_; }

 private:
  double Elapsed() const { return WallSeconds() - start_; }
  bool SampleDue() const {
    if (g_sample_action != 0) return false;
    if (actions_ > 0) return g_actions + 1 >= sample_action_;
    return Elapsed() >= (seconds_ < 2 * kSampleSeconds ? seconds_ / 2 : kSampleSeconds);
  }
  bool EndDue() const { return actions_ > 0 ? g_actions >= actions_ : Elapsed() >= seconds_; }
  void Fault(const std::string& what) {
    char line[256];
    ReplayLine(line, sizeof line, "failed");
    figures_.faults.push_back(what + "\n" + line);
  }

  void Play(DemoDriver& d) {
    const size_t started = AllocatedBytes();
    if (figures_.runs == 1) figures_.bytes_after_start = started;
    if (sample_due_) {
      sample_due_ = false;
      g_sample_action = g_actions + 1;
      figures_.sample_time = Elapsed();
      figures_.bytes_at_sample = started;
    }
    if (EndDue()) {
      figures_.bytes_at_end = started;
      finished_ = true;
      d.CloseWindow();
      return;
    }
    std::seed_seq run_seed{seed_, static_cast<uint32_t>(figures_.runs)};
    RandomPlayer player(d, run_seed, figures_.areas_clicked);
    while (figures_.faults.empty()) {
      if (player.Quit()) {
        ++figures_.quits;
        return;
      }
      const bool sample = SampleDue();
      if (sample || EndDue()) {
        sample_due_ = sample;
        d.CloseWindow();
        return;
      }
      alarm(kHungSeconds);
      player.Act();
      ++g_actions;
      d.scenes.clear();
      NotePeak();
      Trace();
    }
  }

  void Observe() {
    ++g_ticks;
    const int scene = g_app.current_scene();
    ++figures_.scene_ticks[scene];
    if (scene == SCENE_LOGO) clock_->Advance(kLogoStepMs);
    Scene* screen = g_app.GetScene(scene);
    if (!screen && scene != SCENE_QUIT) Fault("scene " + std::to_string(scene) + " has no screen");
    if (const auto* s = dynamic_cast<ScreenScene*>(screen))
      figures_.phases.insert({scene, s->phase()});
    if (scene == SCENE_GAME && screen) figures_.game_modes.insert(screen->GetMode());
    const bool choosing = g_choice_menu.IsOpen() != 0;
    figures_.choices += choosing && !choosing_;
    choosing_ = choosing;
    const auto boxes = platform::MessageBoxLog();
    if (!boxes.empty()) {
      for (const auto& box : boxes) figures_.boxes.insert(box.text);
      platform::ClearMessageBoxLog();
    }
  }

  // The most allocated while playing, before and after the sample.
  void NotePeak() {
    size_t& peak = figures_.sample_time > 0 ? figures_.peak_after : figures_.peak_before;
    const size_t now = AllocatedBytes();
    if (now > peak) peak = now;
  }

  // With QUILVE_SOAK_TRACE set, a line every few seconds: where the run is
  // and what is allocated.
  void Trace() {
    static const bool wanted = std::getenv("QUILVE_SOAK_TRACE") != nullptr;
    if (!wanted || Elapsed() < next_trace_) return;
    next_trace_ = Elapsed() + 2;
    std::printf("demo_soak: %.0f s, run %d, scene %d, %zu bytes\n", Elapsed(), figures_.runs,
                g_app.current_scene(), AllocatedBytes());
  }

  // What the tests do between two runs of the shell in one process. Every
  // other run has a 16-bit desktop, and so the RGB555 renderer; the runs
  // that are sampled have the same 32-bit one as the first.
  void FreshProcess(int depth) {
    g_app.Release();
    g_app.sound_system().Shutdown();
    g_app.SetScene(0);
    platform::headless::Install();
    platform::headless::SetDesktop({1920, 1080, depth, 60});
  }

  void CheckCoverage() {
    if (actions_ > 0 || seconds_ < kFullCoverageSeconds) return;
    for (int i = 0; i < SCENE_COUNT; ++i) {
      Scene* made = NewScene(i);
      if (made && !figures_.scene_ticks.count(i))
        Fault("scene " + std::to_string(i) + " was never reached");
      delete made;
    }
  }

  void CheckFlat() {
    if (!kCountsAllocation || figures_.sample_time == 0 || !finished_) return;
    if (figures_.bytes_at_end > figures_.bytes_at_sample + kFlatMarginBytes)
      Fault("allocated bytes after start-up grew from " + std::to_string(figures_.bytes_at_sample) +
            " to " + std::to_string(figures_.bytes_at_end));
  }

  double seconds_;
  uint64_t actions_;
  uint64_t sample_action_;
  uint32_t seed_;
  double start_ = 0;
  double next_trace_ = 0;
  bool sample_due_ = false;
  bool choosing_ = false;
  bool finished_ = false;
  platform::ScopedFakeClock clock_{5000};
  Figures figures_;
};

void PrintFigures(const Figures& f) {
  std::printf("demo_soak: seed %u, %.0f s, %" PRIu64 " ticks, %" PRIu64
              " actions, %d runs of the shell, %d quits\n",
              g_seed, f.wall_seconds, g_ticks, g_actions, f.runs, f.quits);
  std::printf("demo_soak: replay with QUILVE_SOAK_SEED=%u QUILVE_SOAK_ACTIONS=%" PRIu64
              " QUILVE_SOAK_SAMPLE_ACTION=%" PRIu64 "\n",
              g_seed, g_actions, g_sample_action ? g_sample_action : g_actions);
  std::printf("demo_soak: scenes visited (ticks):");
  for (const auto& [scene, ticks] : f.scene_ticks) std::printf(" %d (%" PRIu64 ")", scene, ticks);
  std::printf("\ndemo_soak: screen phases:");
  int last = -1;
  for (const auto& [scene, phase] : f.phases) {
    if (scene != last) std::printf(" %d:", scene);
    std::printf("%s%d", scene == last ? "," : "", phase);
    last = scene;
  }
  std::printf("\ndemo_soak: areas clicked:");
  std::map<int, int> per_scene;
  for (const auto& [scene, area] : f.areas_clicked) ++per_scene[scene];
  for (const auto& [scene, n] : per_scene) std::printf(" %d in %d", n, scene);
  std::printf("\ndemo_soak: game modes:");
  for (int mode : f.game_modes) std::printf(" %d", mode);
  std::printf("; the choice menu opened %d times\n", f.choices);
  if (kCountsAllocation) {
    std::printf(
        "demo_soak: allocated bytes after start-up: first %zu, at %.0f s %zu, at the end %zu "
        "(margin %zu)\n",
        f.bytes_after_start, f.sample_time, f.bytes_at_sample, f.bytes_at_end, kFlatMarginBytes);
    std::printf("demo_soak: most allocated while playing: %zu before the sample, %zu after\n",
                f.peak_before, f.peak_after);
  } else {
    std::printf("demo_soak: allocated bytes not counted in this build\n");
  }
  std::printf("demo_soak: %zu distinct message boxes\n", f.boxes.size());
  for (const std::string& box : f.boxes) std::printf("  box: %s\n", platform::ToUtf8(box).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: demo_soak GENERATOR DEMO_SOURCES SCRATCH_FOLDER [SECONDS]\n");
    return 2;
  }
  setenv("QUILVE_HEADLESS", "1", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const double seconds =
      EnvSeconds("QUILVE_SOAK_SECONDS", argc == 5 ? std::strtod(argv[4], nullptr) : 15);
  const uint64_t actions = EnvCount("QUILVE_SOAK_ACTIONS");
  const uint64_t sample_action = actions > 0 && EnvCount("QUILVE_SOAK_SAMPLE_ACTION") == 0
                                     ? actions / 2
                                     : EnvCount("QUILVE_SOAK_SAMPLE_ACTION");
  signal(SIGALRM, Hung);
  g_seed = SeedFromEnvironment();
  if (actions > 0)
    std::printf("demo_soak: seed %u for %" PRIu64 " actions, the sample before action %" PRIu64
                "\n",
                g_seed, actions, sample_action);
  else
    std::printf("demo_soak: seed %u for %.0f s (replay with QUILVE_SOAK_SEED=%u)\n", g_seed,
                seconds, g_seed);
  std::fflush(stdout);
#ifdef QUILVE_SOAK_ASAN
  __sanitizer_set_death_callback(Died);
#endif

  const std::filesystem::path folder = argv[3];
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  if (!demo_test::MakeDemoFolder(argv[1], argv[2], folder.string())) {
    std::fprintf(stderr, "demo_soak: the demo generator failed\n");
    return 2;
  }
  if (chdir(folder.c_str()) != 0) return 2;
  platform::headless::Install();
  platform::headless::SetDesktop({1920, 1080, 32, 60});
  platform::SetProgramPathForTesting(folder.string() + "/quilve");
  g_app.SetSceneFactory(NewScene);

  Soak soak(seconds, actions, sample_action, g_seed);
  soak.Run();
  g_app.Release();
  g_app.sound_system().Shutdown();
  g_app.SetSceneFactory(nullptr);
  platform::headless::Install();

  PrintFigures(soak.figures());
  for (const std::string& fault : soak.figures().faults)
    std::printf("demo_soak: FAULT: %s\n", fault.c_str());
  if (!soak.figures().faults.empty()) return 1;
  std::printf("demo_soak: passed\n");
  return 0;
}
