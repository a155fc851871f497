#pragma once
// The table of the "Porovnání" window: one row per rule or random summary,
// one column per figure. Rows and columns are plain lists, so another row
// (a proven optimum, say) or another column is one more entry.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "comparison/runner.h"

namespace ui {

struct ComparisonRow {
  QString name;
  comparison::RunFigures figures;
};

// The rows of a finished comparison: the three rules, then the random runs
// as best, median and worst by the given criterion (none without runs).
std::vector<ComparisonRow> comparison_rows(const comparison::ComparisonResult& result,
                                           bool linear_criterion);

class ComparisonTableModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void set_rows(std::vector<ComparisonRow> rows);
  // With a bound, one more column: each row's distance to it by the given
  // criterion (percent of the bound).
  void set_bound(std::optional<int32_t> bound, bool linear_criterion);
  const std::vector<ComparisonRow>& rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The table with its headers as tab-separated text, lines ending in LF
  // (what spreadsheets take from the clipboard).
  QString to_tsv() const;

 private:
  QString gap_cell(const ComparisonRow& row) const;

  std::vector<ComparisonRow> rows_;
  std::optional<int32_t> bound_;
  bool bound_linear_ = true;
};

}  // namespace ui
