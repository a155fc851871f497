#pragma once
// The numbers behind the "Porovnání" pictures, without Qt: histogram bins
// and the axis ranges of both charts. Qualities and run numbers can be any
// 32-bit value (a trial log is read from a file the user may have edited), so
// everything here is computed in 64 bits, and every axis end is clamped to
// the 32-bit range and kept at least one unit from the other.

#include <array>
#include <cstdint>
#include <vector>

#include "comparison/runner.h"
#include "logs/trial_log.h"

namespace comparison {

// Equal-width bins covering min..max of the values: one per value when
// there are at most maxBins distinct values in the range, wider otherwise.
struct HistogramBin {
  int32_t from = 0;  // first and last value of the bin
  int32_t to = 0;
  int count = 0;
  friend bool operator==(const HistogramBin&, const HistogramBin&) = default;
};
std::vector<HistogramBin> histogram_bins(const std::vector<int32_t>& values, int maxBins);

struct AxisRange {
  double from = 0;
  double to = 1;
  friend bool operator==(const AxisRange&, const AxisRange&) = default;
};

// The histogram's quality axis: every bin (a bin covers from - 0.5 ..
// to + 0.5) and every rule's mark with a unit's room beside it; it starts at
// 0 unless something is negative.
AxisRange histogram_quality_range(const std::vector<HistogramBin>& bins,
                                  const std::array<int32_t, kRuleCount>& rules);

// The progress chart of a trial log: run numbers along the bottom, quality
// up the side with a margin of 5 % (at least 1) above the highest; from 0 when
// no quality is negative, else with the same margin below the lowest.
struct ProgressRanges {
  AxisRange runs;
  AxisRange quality;
  friend bool operator==(const ProgressRanges&, const ProgressRanges&) = default;
};
ProgressRanges progress_ranges(const std::vector<logs::TrialLine>& lines);

}  // namespace comparison
