#include "engine/quality.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/fields.h"
#include "engine/trace.h"
#include "shop/digits.h"
#include "shop/time_range.h"

namespace engine {
namespace {

// number in decimal, right-aligned in `width` characters with blanks on the
// left and more room when it needs it: printf's %5d, without the cost of
// printf once per run. Returns the end of what was written.
char* put_right_aligned(char* out, int32_t number, int width) {
  char digits[16];
  const char* digitsEnd = std::to_chars(digits, digits + sizeof digits, number).ptr;
  for (auto pad = width - (digitsEnd - digits); pad > 0; --pad) *out++ = ' ';
  return std::copy(static_cast<const char*>(digits), digitsEnd, out);
}

}  // namespace

bool part_unfinished(const shop::ShopData& shop, const Unfinished& unfinished, int partSlot) {
  const shop::TPart& part = shop.parts[partSlot];
  const int operationCount = shop.operations.used();
  for (int o = 1; o <= operationCount; ++o) {
    const shop::TOperation& operation = shop.operations[o];
    if (part_of(operation, part) && (unfinished[o] || is_next_of(operation, part))) return true;
  }
  return false;
}

int32_t schedule_quality(const shop::ShopData& shop, const Unfinished& unfinished, bool linear) {
  // Kept in 64 bits: damaged digit fields can make squares whose 32-bit sum
  // would overflow, and a non-negative sum keeps the root defined.
  int64_t sum = 0;
  for_each_lateness(shop, unfinished, [&](const Lateness& late) {
    const int64_t lateness = late.lateness;
    sum += linear ? lateness : lateness * lateness;
  });
  // A linear sum stays far inside 32 bits (at most 50 operations of a few
  // ten thousand each); the root of a quadratic sum does too.
  return linear ? static_cast<int32_t>(sum) : shop::truncated_root(sum);
}

void kvalita_rozvrhu(Trace& host, RunRecord& record, int32_t quality, int32_t& bestQuality) {
  record.set_quality_visible(true);
  trace(host, "Pokus: ", Digits{record.attempt(), 4}, " Kvalita: ", Digits{quality, 4},
        " MinKvalita: ", Digits{bestQuality, 4});

  char trialLine[48];
  char* end = trialLine;
  for (const int32_t number : {record.attempt(), quality, bestQuality}) {
    end = put_right_aligned(end, number, 5);
  }
  record.write_trial_line(std::string_view(trialLine, static_cast<std::size_t>(end - trialLine)));

  std::optional<int32_t> bestAttempt;
  if (quality < bestQuality) {
    bestQuality = quality;
    record.save_best_schedule();
    trace(host,
          "rozvrhni_vseUlo\x9E"
          "ena varianta ",
          Digits{record.attempt(), 4});
    bestAttempt = record.attempt();
  }
  record.show_quality(quality, bestQuality, bestAttempt);
  record.advance_attempt();
}

}  // namespace engine
