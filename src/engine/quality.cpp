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

constexpr std::string_view kLastTimeText = "999";
static_assert(shop::kLastTime == 999);

// Lateness summed (linear) or squared and summed (quadratic). The sum is kept
// in 64 bits: damaged digit fields can make squares whose 32-bit sum would
// overflow, and a non-negative sum keeps the root defined.
int64_t lateness_sum(const shop::ShopData& shop, const Unfinished& unfinished, bool linear) {
  int64_t sum = 0;
  const int partCount = used_slots(shop.parts);
  const int operationCount = used_slots(shop.operations);
  for (int p = 1; p <= partCount; ++p) {
    const shop::TPart& part = shop.parts[p];
    const char lastOpNo =
        static_cast<char>(static_cast<unsigned char>(part.nextOp()[0]) - 1);  // wraps like nextOp
    for (int o = 1; o <= operationCount; ++o) {
      const shop::TOperation& operation = shop.operations[o];
      if (operation.partId().str() != part.id().str() || operation.opNo()[0] != lastOpNo) {
        continue;
      }
      const bool gaveUp = unfinished[o];
      if (!shop::text_less(part.due(), gaveUp ? kLastTimeText : operation.end())) continue;
      const int64_t lateness = scored_end(shop, unfinished, o) - shop::digits_to_int(part.due());
      sum += linear ? lateness : lateness * lateness;
    }
  }
  return sum;
}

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

int32_t scored_end(const shop::ShopData& shop, const Unfinished& unfinished, int operationSlot) {
  return unfinished[operationSlot] ? shop::kLastTime
                                   : shop::digits_to_int(shop.operations[operationSlot].end());
}

int32_t schedule_quality(const shop::ShopData& shop, const Unfinished& unfinished, bool linear) {
  const int64_t sum = lateness_sum(shop, unfinished, linear);
  // A linear sum stays far inside 32 bits (at most 50 operations of a few
  // ten thousand each); the root of a quadratic sum does too.
  return linear ? static_cast<int32_t>(sum)
                : static_cast<int32_t>(std::trunc(std::sqrt(static_cast<double>(sum))));
}

void kvalita_rozvrhu(const shop::ShopData& shop, Host& host, const Unfinished& unfinished,
                     int32_t& quality, int32_t& bestQuality) {
  quality = schedule_quality(shop, unfinished, host.criterion() == 0);

  host.set_quality_visible(true);
  trace(host, "Pokus: ", Digits{host.attempt(), 4}, " Kvalita: ", Digits{quality, 4},
        " MinKvalita: ", Digits{bestQuality, 4});

  char trialLine[48];
  char* end = trialLine;
  for (const int32_t number : {host.attempt(), quality, bestQuality}) {
    end = put_right_aligned(end, number, 5);
  }
  host.write_trial_line(std::string_view(trialLine, static_cast<std::size_t>(end - trialLine)));

  if (quality < bestQuality) {
    bestQuality = quality;
    host.save_best_schedule();
    trace(host,
          "rozvrhni_vseUlo\x9E"
          "ena varianta ",
          Digits{host.attempt(), 4});
    LineBuffer hint;
    host.set_quality_hint(build_line(hint, "Nejlep\x9A\xED pokus: ", Digits{host.attempt(), 4}));
  }

  LineBuffer caption;
  host.set_quality_caption(
      build_line(caption, "Kvalita rozvrhu: ", Digits{quality, 4}, "/", Digits{bestQuality, 4}));

  int32_t& attempt = host.attempt();
  attempt = static_cast<int32_t>(static_cast<uint32_t>(attempt) + 1u);
}

}  // namespace engine
