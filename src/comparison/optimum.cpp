#include "comparison/optimum.h"

#include <cstdio>

#include "engine/quality.h"

namespace comparison {

RunFigures optimum_figures(const solver::Result& result, const shop::ShopData& asLoaded) {
  engine::Unfinished handed;
  for (int o = 1; o <= asLoaded.operations.used(); ++o) handed.mark(o);
  const engine::Unfinished none;
  return figures_of(result.schedule, asLoaded, none, handed,
                    engine::schedule_quality(result.schedule, none, true));
}

std::string gap_text(int32_t quality, int32_t bound) {
  char text[32];
  if (quality == bound) return "0 %";
  if (bound > 0) {
    std::snprintf(text, sizeof text, "%.1f %%", 100.0 * (quality - bound) / bound);
  } else {
    std::snprintf(text, sizeof text, "%+d", quality - bound);
  }
  return text;
}

const shop::Finding* finding_behind(const std::vector<shop::Finding>& findings,
                                    solver::Status status) {
  using shop::FindingKind;
  const auto explains = [status](const shop::Finding& f) {
    switch (status) {
      case solver::Status::kNoSchedule:
        return f.kind == FindingKind::kGroupWithoutMachine ||
               f.kind == FindingKind::kBrokenInterval || f.kind == FindingKind::kWorkBeyondTime;
      case solver::Status::kNotModelled:
        // A deadline is not read by the model.
        return f.kind == FindingKind::kShifted ||
               (f.kind == FindingKind::kNotDigits && f.field != "deadline") ||
               f.kind == FindingKind::kUnknownPart || f.kind == FindingKind::kOperationOrder;
      default:
        return false;
    }
  };
  const auto it = std::find_if(findings.begin(), findings.end(), explains);
  return it == findings.end() ? nullptr : &*it;
}

}  // namespace comparison
