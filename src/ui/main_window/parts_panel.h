#pragma once
// The parts table beside the chart: every part of the plan on screen with
// its due, the end of its last operation, its lateness and its state
// ("včas", "pozdě", "nedokončen"), sortable by any column; above it where the
// plan comes from and its score under the chosen criterion; under it the
// legend of the chart's marks. The user hides it with its "×" or with "Díly".

#include <QFrame>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <functional>

#include "plan/figures.h"

namespace ui {

class PartsPanel : public QFrame {
 public:
  static constexpr int kWidth = 270;

  explicit PartsPanel(QWidget* parent);

  // Shows the figures (copied into the table) under criterion 0 or 1.
  void show_plan(const plan::Figures& figures, int criterion);
  void set_criterion(int criterion);

  // Called when its "×" hides it.
  std::function<void()> closed;

  QTableWidget* table() const { return table_; }
  QLabel* score_label() const { return score_; }
  QLabel* source_label() const { return source_; }

  // The texts of the state column.
  static QString state_text(plan::PartState state);

 private:
  void show_score();

  QLabel* source_;
  QLabel* score_;
  QTableWidget* table_;
  QToolButton* close_;
  plan::Source shown_source_ = plan::Source::kNone;
  int32_t linear_ = 0;
  int32_t quadratic_ = 0;
  int criterion_ = 0;
};

}  // namespace ui
