// Bins and axis ranges of the comparison's pictures on ordinary and extreme
// values: a trial log can hold any 32-bit number, and the ranges must hold
// them without overflowing and without leaving the 32-bit range.
#include "comparison/chart_ranges.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using comparison::AxisRange;
using logs::TrialLine;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct ProgressCase {
  const char* name;
  std::vector<TrialLine> lines;
  AxisRange runs;
  AxisRange quality;
};

TEST(ChartRanges, ProgressAxesHoldEveryRunWithinThe32BitRange) {
  const std::vector<ProgressCase> cases = {
      {"empty log", {}, {0, 1}, {0, 2}},
      {"ordinary runs: from 0, 5 % above",
       {{1, 433, 9999}, {2, 400, 433}, {3, 512, 400}},
       {1, 3},
       {0, 512 + 112 * 0.05}},
      {"one run: at least one unit wide", {{7, 0, 9999}}, {7, 8}, {0, 1}},
      {"negative quality: the margin below too", {{1, -20, 9999}, {2, 0, -20}}, {1, 2}, {-21, 1}},
      // The highest and lowest 32-bit qualities side by side: 2^32 apart.
      {"quality span past 32 bits",
       {{1, kMax, 9999}, {2, -1, 9999}},
       {1, 2},
       {-1 - 2147483648.0 * 0.05, kMax}},
      {"last possible run number", {{kMax, 5, 9999}}, {kMax - 1.0, kMax}, {0, 6}},
      {"every extreme", {{kMin, kMin, kMin}, {kMax, kMax, kMax}}, {kMin, kMax}, {kMin, kMax}},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.name);
    const comparison::ProgressRanges ranges = comparison::progress_ranges(c.lines);
    EXPECT_EQ(ranges.runs, c.runs);
    EXPECT_DOUBLE_EQ(ranges.quality.from, c.quality.from);
    EXPECT_DOUBLE_EQ(ranges.quality.to, c.quality.to);
  }
}

TEST(ChartRanges, HistogramBinsCoverTheWholeSpan) {
  EXPECT_EQ(comparison::histogram_bins({5, 3, 3}, 60),
            (std::vector<comparison::HistogramBin>{{3, 3, 2}, {4, 4, 0}, {5, 5, 1}}));
  EXPECT_EQ(comparison::histogram_bins({}, 60), std::vector<comparison::HistogramBin>{});

  for (const std::vector<int32_t>& values :
       {std::vector<int32_t>{kMax, -1}, std::vector<int32_t>{kMin, kMax, 0, kMin}}) {
    const std::vector<comparison::HistogramBin> bins = comparison::histogram_bins(values, 60);
    ASSERT_FALSE(bins.empty());
    ASSERT_LE(bins.size(), 60u);
    EXPECT_EQ(bins.front().from, std::min(values[0], values[1]));
    EXPECT_EQ(bins.back().to, kMax);
    int counted = 0;
    for (std::size_t i = 0; i < bins.size(); ++i) {
      EXPECT_LE(bins[i].from, bins[i].to);
      if (i > 0) {
        EXPECT_EQ(int64_t{bins[i - 1].to} + 1, bins[i].from);
      }
      counted += bins[i].count;
    }
    EXPECT_EQ(counted, static_cast<int>(values.size()));

    const AxisRange range = comparison::histogram_quality_range(bins, {kMax, kMin, 0});
    EXPECT_EQ(range, (AxisRange{kMin, kMax}));
  }
  // Nothing negative: the axis starts at 0, not half a bin below.
  EXPECT_EQ(comparison::histogram_quality_range(comparison::histogram_bins({0, 4}, 60), {2, 3, 4}),
            (AxisRange{0, 5}));
}

}  // namespace
