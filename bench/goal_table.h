// goal_table.h: the project's performance goals as one table. Benchmarks
// record what they measured; the table is printed once when the run ends.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

// Records the result of a goal's measure for one pixel format (16 or 32; 0
// for a measure with one result). A later result replaces an earlier one.
void RecordGoal(const char* measure, int bits, double value);

// The median of the samples (which it reorders); 0 for none.
double Median(std::vector<double>& samples);

// Monotonic nanoseconds. <chrono> cannot be used: its micro sign does not
// survive the ASCII execution character set.
double NowNs();

}  // namespace bench
