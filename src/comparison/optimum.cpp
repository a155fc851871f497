/*
 * Shows the exact solver in the comparison: its schedule scored like a rule run, a quality's
 * distance to its bound as text, and the check finding for the cause it names.
 */
#include "comparison/optimum.h"

#include <cstdio>

#include "engine/quality.h"

namespace comparison {

RunFigures optimum_figures(const solver::Result& result, const shop::ShopData& asLoaded) {
  engine::Unfinished handed;
  // All loaded operations count as handed over, and none as given up.
  for (int o = 1; o <= asLoaded.operations.used(); ++o) handed.mark(o);
  const engine::Unfinished none;
  return figures_of(result.schedule, asLoaded, none, handed,
                    engine::schedule_quality(result.schedule, none, true));
}

std::string gap_text(int32_t quality, int32_t bound) {
  char text[32];
  if (quality == bound) return "0 %";
  if (bound > 0) {
    // Quality 45 over bound 40 gives 100 * 5 / 40, printed "12.5 %".
    std::snprintf(text, sizeof text, "%.1f %%", 100.0 * (quality - bound) / bound);
  } else {
    std::snprintf(text, sizeof text, "%+d", quality - bound);
  }
  return text;
}

std::optional<shop::Finding> cause_finding(const solver::Result& result,
                                           const shop::ShopFileBytes& files) {
  if (!result.cause) return std::nullopt;
  return shop::finding_for(files, *result.cause);
}

}  // namespace comparison
