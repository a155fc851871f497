#include "comparison/chart_ranges.h"

#include <algorithm>
#include <limits>

namespace comparison {

namespace {

constexpr double kLowest = std::numeric_limits<int32_t>::min();
constexpr double kHighest = std::numeric_limits<int32_t>::max();

// Within the 32-bit range and at least one unit wide.
AxisRange clamped(double from, double to) {
  from = std::clamp(from, kLowest, kHighest - 1);
  return {from, std::clamp(to, from + 1, kHighest)};
}

}  // namespace

std::vector<HistogramBin> histogram_bins(const std::vector<int32_t>& values, int maxBins) {
  if (values.empty() || maxBins < 1) return {};
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  const int64_t low = *lowest;
  const int64_t high = *highest;
  const int64_t span = high - low + 1;
  const int64_t width = (span + maxBins - 1) / maxBins;
  std::vector<HistogramBin> bins(static_cast<std::size_t>((span + width - 1) / width));
  for (std::size_t i = 0; i < bins.size(); ++i) {
    const int64_t from = low + static_cast<int64_t>(i) * width;
    bins[i].from = static_cast<int32_t>(from);
    bins[i].to = static_cast<int32_t>(std::min(from + width - 1, high));
  }
  for (const int32_t value : values) ++bins[static_cast<std::size_t>((value - low) / width)].count;
  return bins;
}

AxisRange histogram_quality_range(const std::vector<HistogramBin>& bins,
                                  const std::array<int32_t, kRuleCount>& rules) {
  double from = bins.empty() ? rules[0] : bins.front().from - 0.5;
  double to = bins.empty() ? rules[0] : bins.back().to + 0.5;
  bool negative = !bins.empty() && bins.front().from < 0;
  for (const int32_t q : rules) {
    from = std::min(from, q - 1.0);
    to = std::max(to, q + 1.0);
    negative = negative || q < 0;
  }
  // Half a bin or a mark's margin below 0 would make the axis start far left.
  if (!negative) from = std::max(from, 0.0);
  return clamped(from, to);
}

ProgressRanges progress_ranges(const std::vector<logs::TrialLine>& lines) {
  if (lines.empty()) return {{0, 1}, {0, 2}};  // a small empty chart
  int64_t low = lines.front().quality;
  int64_t high = low;
  int64_t first = lines.front().attempt;
  int64_t last = first;
  for (const logs::TrialLine& line : lines) {
    low = std::min<int64_t>(low, line.quality);
    high = std::max<int64_t>(high, line.quality);
    first = std::min<int64_t>(first, line.attempt);
    last = std::max<int64_t>(last, line.attempt);
  }
  // Qualities are not negative but for damaged shop data; the axis starts at
  // 0 then, so the running best is not pushed up by a margin below it.
  const double margin = std::max(1.0, static_cast<double>(high - low) * 0.05);
  const double bottom = low >= 0 ? 0.0 : static_cast<double>(low) - margin;
  return {clamped(static_cast<double>(first), static_cast<double>(std::max(last, first + 1))),
          clamped(bottom, static_cast<double>(high) + margin)};
}

}  // namespace comparison
