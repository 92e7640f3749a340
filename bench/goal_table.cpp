// goal_table.cpp: the goals, the results recorded against them, and the
// table printed after the benchmarks ran.
#include "goal_table.h"

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace bench {

namespace {

// Keeps the fixed list of goals beside one Results object that holds what was measured. RecordGoal
// finds the row by its text and stores the value in the slot for the pixel format; the object is a
// function-local static, so its destructor prints the table at normal program exit and no
// benchmark has to ask for it. Median and NowNs are helpers that do not touch the table.
enum class Sense { kAtMost, kAtLeast, kKeep };

struct Goal {
  const char* measure;
  const char* unit;
  Sense sense;
  // For kKeep rows this is a placeholder: Print shows "(kept)" and leaves the verdict blank.
  double target;
};

// In the order they are printed. kKeep rows met their goals already; they
// are shown so that a change that slows them shows too.
constexpr Goal kGoals[] = {
    {"per-pixel alpha (BltMasked)", "x memcpy", Sense::kAtMost, 2.0},
    {"cross-fade level (BltAlphaLevel 128)", "x memcpy", Sense::kAtMost, 1.5},
    {"RGB555 -> XRGB present conversion", "x memcpy", Sense::kAtMost, 2.0},
    {"rotate", "x memcpy", Sense::kAtMost, 8.0},
    {"blur", "x memcpy", Sense::kAtMost, 8.0},
    {"keyed copy (BltKey)", "x memcpy", Sense::kAtMost, 1.2},
    {"scenario compile, compiler alone", "MB/s", Sense::kAtLeast, 50.0},
    {"scenario compile, with the progress line", "MB/s", Sense::kAtLeast, 50.0},
    {"copy (Blt)", "x memcpy", Sense::kKeep, 0},
    {"fill (Fill)", "x memcpy", Sense::kKeep, 0},
    {"mosaic", "x memcpy", Sense::kKeep, 0},
};
// Taken from the array, so a new row in kGoals also enlarges the arrays in Results.
constexpr int kGoalCount = static_cast<int>(sizeof kGoals / sizeof kGoals[0]);

struct Results {
  double value[kGoalCount][3] = {};  // [goal][0: single, 1: 32 bit, 2: 16 bit]
  bool known[kGoalCount][3] = {};
  // Stays false when no goal was recorded, for instance when a filter chose other benchmarks; then
  // no table is printed.
  bool any = false;

  ~Results() {
    if (any) Print();
  }

  // The limit itself counts as met: 2.0 passes "at most 2.0".
  bool Meets(int g, double v) const {
    return kGoals[g].sense == Sense::kAtMost ? v <= kGoals[g].target : v >= kGoals[g].target;
  }

  void Print() const {
    std::printf("\n%-42s %-16s %-14s %s\n", "goal (median ratio, one run)", "32 / 16 bit", "goal",
                "met");
    for (int g = 0; g < kGoalCount; ++g) {
      const Goal& goal = kGoals[g];
      std::string now;
      bool met = true, measured = false;
      // Appends one cell and folds its outcome into met. With a limit of 2.0, results of 1.80 and
      // 2.30 print "1.80 / 2.30" and "NO"; a missing format shows "-" and does not count against
      // the goal. The unrounded value is tested, so 2.004 prints as 2.00 and still fails.
      auto add = [&](int slot) {
        char text[32];
        if (known[g][slot]) {
          std::snprintf(text, sizeof text, "%.2f", value[g][slot]);
          met = met && Meets(g, value[g][slot]);
          measured = true;
        } else {
          std::snprintf(text, sizeof text, "-");
        }
        now += text;
      };
      // A single result takes the whole cell; the two formats are shown only without one.
      if (known[g][0]) {
        add(0);
      } else {
        add(1);
        now += " / ";
        add(2);
      }
      char target[32] = "(kept)";
      if (goal.sense != Sense::kKeep)
        std::snprintf(target, sizeof target, "%s %.1f %s",
                      goal.sense == Sense::kAtMost ? "<=" : ">=", goal.target, goal.unit);
      // measured is tested first because met starts out true and would report "yes" for a row that
      // never ran.
      const char* verdict = !measured                    ? "not run"
                            : goal.sense == Sense::kKeep ? ""
                            : met                        ? "yes"
                                                         : "NO";
      std::printf("%-42s %-16s %-14s %s\n", goal.measure, now.c_str(), target, verdict);
    }
    std::fflush(stdout);
  }
};

Results& TheResults() {
  static Results results;
  return results;
}

}  // namespace

// Bits other than 32 and 16 go to the single slot. A measure that matches no row changes nothing.
void RecordGoal(const char* measure, int bits, double value) {
  for (int g = 0; g < kGoalCount; ++g) {
    if (std::strcmp(kGoals[g].measure, measure) != 0) continue;
    const int slot = bits == 32 ? 1 : bits == 16 ? 2 : 0;
    Results& r = TheResults();
    r.value[g][slot] = value;
    r.known[g][slot] = true;
    r.any = true;
  }
}

// nth_element puts only the middle sample in place, which is cheaper than a full sort. For an even
// count the upper of the two middle values is returned: 4, 1, 3, 2 gives 3.
double Median(std::vector<double>& samples) {
  if (samples.empty()) return 0;
  const size_t mid = samples.size() / 2;
  std::nth_element(samples.begin(), samples.begin() + static_cast<ptrdiff_t>(mid), samples.end());
  return samples[mid];
}

double NowNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

}  // namespace bench
