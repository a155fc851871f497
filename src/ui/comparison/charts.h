#pragma once
// The two pictures of the "Porovnání" window (Qt Charts).

#include <QChart>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "comparison/chart_ranges.h"
#include "comparison/runner.h"
#include "logs/trial_log.h"

namespace ui {

// Histogram of the random runs' quality with the three rules marked.
QChart* make_histogram_chart(const std::vector<int32_t>& random,
                             const std::array<int32_t, comparison::kRuleCount>& rules,
                             bool linear_criterion);

// One dot per run's quality and the running best, run number along the bottom.
QChart* make_progress_chart(const std::vector<logs::TrialLine>& lines, const QString& title);

}  // namespace ui
