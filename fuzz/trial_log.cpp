// The fuzz input is a trial log. The reader's work must stay linear in its
// size. The lines it accepts go on to the numbers the "Průběh" picture is
// drawn from (its axis ranges) and to the histogram's bins of their
// qualities, so that the sanitizers see the arithmetic the window would do on
// those values.

#include "logs/trial_log.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "comparison/chart_ranges.h"

namespace {

constexpr double kLowest = std::numeric_limits<int32_t>::min();
constexpr double kHighest = std::numeric_limits<int32_t>::max();

// An axis the labels can print: within 32 bits and not empty.
void check(const comparison::AxisRange& range) {
  if (!(range.from >= kLowest && range.to <= kHighest && range.from < range.to)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const auto text = std::string_view(reinterpret_cast<const char*>(bytes), size);
  std::vector<logs::TrialLine> lines;
  std::size_t work = 0;
  try {
    logs::TrialLogContent log = logs::parse_trial_log(text, "vysl/OptPrub001.txt", &work);
    // Only a last line can be torn.
    if (log.torn_line != 0 && log.torn_line != static_cast<int>(log.lines.size()) + 1) std::abort();
    lines = std::move(log.lines);
  } catch (const logs::TrialLogError& error) {
    // The box quotes a bounded piece of the line, whatever its length.
    if (std::strlen(error.what()) > 200) std::abort();
  }
  // One pass over the text, whatever it holds.
  if (work > 16 * size) std::abort();
  const comparison::ProgressRanges ranges = comparison::progress_ranges(lines);
  check(ranges.runs);
  check(ranges.quality);
  for (const logs::TrialLine& line : lines) {
    if (line.attempt < ranges.runs.from || line.attempt > ranges.runs.to ||
        line.quality < ranges.quality.from || line.quality > ranges.quality.to) {
      std::abort();
    }
  }

  std::vector<int32_t> qualities;
  qualities.reserve(lines.size());
  for (const logs::TrialLine& line : lines) qualities.push_back(line.quality);
  const std::vector<comparison::HistogramBin> bins = comparison::histogram_bins(qualities, 60);
  if (bins.size() > 60 || (bins.empty() != qualities.empty())) std::abort();
  std::size_t counted = 0;
  for (const comparison::HistogramBin& bin : bins) counted += static_cast<std::size_t>(bin.count);
  if (counted != qualities.size()) std::abort();
  std::array<int32_t, comparison::kRuleCount> rules{};
  for (std::size_t i = 0; i < rules.size() && i < lines.size(); ++i) {
    rules[i] = lines[i].previous_best;
  }
  check(comparison::histogram_quality_range(bins, rules));
  return 0;
}
