// save_kill_test.cpp: a child process saves slots and writes the system data
// over and over with changing contents and is killed (SIGKILL) at a random
// moment; afterwards every slot and the system data load as they were before
// the write under way or as that write made them, never torn, and nothing
// temporary or damaged is left. QUILVE_KILL_TRIALS sets the number of kills
// (200 by default; 1000 for a long run).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/save_store.h"
#include "core/save_store_test_util.h"
#include "core/system_data.h"

namespace {

constexpr int kSlots = 3;  // generation g goes into slot g % kSlots
constexpr int kDefaultTrials = 200;

enum Report : uint32_t { kReady, kSaveBegun, kSaveDone, kSystemBegun, kSystemDone, kWriteFailed };
struct Message {
  uint32_t report;
  int32_t generation;
};

SaveStamp FixedStamp() { return SaveStamp{2024, 1, 2, 3, 4, 5}; }

void FillRecord(SaveRecord* r, int32_t g) {
  r->Clear();
  std::snprintf(r->title, sizeof r->title, "gen %d", g);
  for (int32_t& f : r->play.local_flags) f = g;
  for (auto& text : r->play.string_flags) std::snprintf(text, sizeof text, "gen %d", g);
}

// The generation a slot holds: 0 for an empty slot, -1 when its parts disagree.
int32_t RecordGeneration(const SaveRecord& r) {
  if (r.used == 0) return 0;
  int32_t g = -1;
  if (std::sscanf(r.title, "gen %d", &g) != 1) return -1;
  char expected[32];
  std::snprintf(expected, sizeof expected, "gen %d", g);
  for (const int32_t f : r.play.local_flags)
    if (f != g) return -1;
  for (const auto& text : r.play.string_flags)
    if (std::strcmp(text, expected) != 0) return -1;
  return g;
}

void FillSystem(SystemDataPayload* p, int32_t g) {
  for (int32_t& f : p->global_flags) f = g;
  for (int32_t& c : p->cg_seen) c = g;
  std::memset(p->read_marks, g & 0xFF, sizeof p->read_marks);
  p->play_count = static_cast<uint32_t>(g);
}

// 0 for the defaults (no file yet), -1 when the parts disagree.
int32_t SystemGeneration(const SystemDataPayload& p) {
  const int32_t g = static_cast<int32_t>(p.play_count);
  if (g == 0) return 0;
  for (const int32_t f : p.global_flags)
    if (f != g) return -1;
  for (const int32_t c : p.cg_seen)
    if (c != g) return -1;
  for (const uint8_t m : p.read_marks)
    if (m != (g & 0xFF)) return -1;
  return g;
}

// The child: starts as the game does (reading both files), says it is ready,
// then writes generation after generation until it is killed.
[[noreturn]] void WriteForever(const std::string& folder, int32_t first, int report_fd) {
  auto send = [report_fd](uint32_t report, int32_t g) {
    const Message m{report, g};
    if (write(report_fd, &m, sizeof m) != sizeof m) _exit(3);
  };
  auto store = std::make_unique<SaveStore>();
  auto system = std::make_unique<SystemData>();
  store->SetFolder(folder);
  store->SetStampSource(&FixedStamp);
  system->SetFolder(folder);
  store->ReadFile();
  system->Load();
  send(kReady, 0);
  for (int32_t g = first; g < first + 100000; ++g) {
    FillRecord(&store->current(), g);
    send(kSaveBegun, g);
    if (store->SaveSlot(g % kSlots) != 1) send(kWriteFailed, g);
    send(kSaveDone, g);
    FillSystem(&system->payload(), g);
    send(kSystemBegun, g);
    if (system->Save() != 1) send(kWriteFailed, g);
    send(kSystemDone, g);
  }
  _exit(0);
}

// What one file may hold after a kill: the last value written whole, or the
// value of the write under way.
struct Expect {
  int32_t last = 0;
  int32_t pending = -1;  // -1: no write under way
  bool Allows(int32_t g) const { return g == last || (pending >= 0 && g == pending); }
};

int Trials() {
  const char* v = std::getenv("QUILVE_KILL_TRIALS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : kDefaultTrials;
}

long NowUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000000L + ts.tv_nsec / 1000;
}

// One iteration of the child's loop in microseconds, timed here, to spread
// the kills over it. (<chrono> does not build with the ASCII execution set.)
long IterationTime(const std::string& folder) {
  auto store = std::make_unique<SaveStore>();
  auto system = std::make_unique<SystemData>();
  store->SetFolder(folder);
  system->SetFolder(folder);
  const long start = NowUs();
  FillRecord(&store->current(), 1);
  store->SaveSlot(1);
  FillSystem(&system->payload(), 1);
  system->Save();
  const long took = NowUs() - start;
  std::filesystem::remove(std::filesystem::path(folder) / kSaveFileName);
  std::filesystem::remove(std::filesystem::path(folder) / kSystemDataFileName);
  return std::max(took, 1000L);
}

TEST(SaveKill, KilledAtRandomMomentsLeavesOldOrNewContentsAndNoStrays) {
  const std::filesystem::path dir = save_test::ScratchFolder();
  const std::string folder = save_test::Folder(dir);
  const int trials = Trials();
  const long iteration = IterationTime(folder);
  std::mt19937 random(20240102u);
  std::uniform_int_distribution<long> delay_us(0, 2 * iteration);

  Expect slots[kSlots];
  Expect system;
  int32_t next = 1;
  int mid_save = 0, mid_system = 0;
  for (int t = 0; t < trials; ++t) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteForever(folder, next, fds[1]);
    }
    close(fds[1]);
    Message m{};
    ASSERT_EQ(read(fds[0], &m, sizeof m), static_cast<ssize_t>(sizeof m)) << "trial " << t;
    ASSERT_EQ(m.report, kReady);
    usleep(static_cast<useconds_t>(delay_us(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << t << " ended on its own, status " << status;

    // What the child said it did, in order, up to the moment it died.
    bool save_pending = false, system_pending = false;
    while (read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) {
      Expect& slot = slots[m.generation % kSlots];
      switch (m.report) {
        case kSaveBegun:
          slot.pending = m.generation;
          save_pending = true;
          break;
        case kSaveDone:
          slot.last = m.generation;
          slot.pending = -1;
          save_pending = false;
          break;
        case kSystemBegun:
          system.pending = m.generation;
          system_pending = true;
          break;
        case kSystemDone:
          system.last = m.generation;
          system.pending = -1;
          system_pending = false;
          break;
        default: FAIL() << "trial " << t << ": a write failed at generation " << m.generation;
      }
      next = std::max(next, m.generation + 1);
    }
    close(fds[0]);
    mid_save += save_pending;
    mid_system += system_pending;

    // The next start: every slot and the system data whole, nothing else left.
    auto store = std::make_unique<SaveStore>();
    store->SetFolder(folder);
    auto data = std::make_unique<SystemData>();
    data->SetFolder(folder);
    store->ReadFile();
    data->Load();
    for (int s = 0; s < kSlots; ++s) {
      const int32_t g = RecordGeneration(*store->slot(s));
      ASSERT_TRUE(slots[s].Allows(g))
          << "trial " << t << " slot " << s << " holds " << g << ", expected " << slots[s].last
          << " or " << slots[s].pending;
      slots[s] = Expect{g, -1};
    }
    const int32_t g = SystemGeneration(data->payload());
    ASSERT_TRUE(system.Allows(g)) << "trial " << t << " system data holds " << g << ", expected "
                                  << system.last << " or " << system.pending;
    system = Expect{g, -1};
    EXPECT_EQ(store->damage().TakeNotice(), "") << "trial " << t;
    EXPECT_EQ(data->damage().TakeNotice(), "") << "trial " << t;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      ASSERT_TRUE(name == kSaveFileName || name == kSystemDataFileName)
          << "trial " << t << " left " << name;
    }
  }
  std::printf(
      "%d kills (%d during a save, %d during a system-data write), %d generations written, "
      "one loop %lld us\n",
      trials, mid_save, mid_system, next - 1, static_cast<long long>(iteration));
  EXPECT_GT(mid_save + mid_system, 0) << "no kill landed inside a write";
}

}  // namespace
