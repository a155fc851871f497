/*
 * Turns a comparison result into rows and serves them to a view: comparison_rows gives one row per
 * rule plus best, median and worst rows when summarise yields a summary; the model shows the six
 * figures of kColumns and, once a bound is set, a gap column, and to_tsv writes the same grid with
 * a name column first for copying.
 */
#include "ui/comparison/table_model.h"

#include <array>

#include "comparison/optimum.h"
#include "ui/dialogs.h"

namespace ui {

namespace {

struct Column {
  const char16_t* header;
  // A pointer to a RunFigures member, so one table drives both data() and to_tsv(): figures.*value
  // reads that column's number.
  int32_t comparison::RunFigures::*value;
};

const std::array<Column, 6> kColumns = {{
    {u"Lineární kvalita", &comparison::RunFigures::linear},
    {u"Kvadratická kvalita", &comparison::RunFigures::quadratic},
    {u"Konec rozvrhu", &comparison::RunFigures::makespan},
    {u"Pozdní díly", &comparison::RunFigures::late_parts},
    {u"Největší zpoždění", &comparison::RunFigures::max_lateness},
    {u"Neumístěné operace", &comparison::RunFigures::not_placed},
}};

constexpr char16_t kGapHeader[] = u"Odstup od meze";

}  // namespace

std::vector<ComparisonRow> comparison_rows(const comparison::ComparisonResult& result,
                                           bool linear_criterion) {
  std::vector<ComparisonRow> rows;
  for (std::size_t i = 0; i < result.rules.size(); ++i) {
    // Rule i is named method_name(i), so the order of result.rules decides the names.
    rows.push_back({method_name(static_cast<int>(i)), result.rules[i]});
  }
  if (const std::optional<comparison::RandomSummary> summary =
          comparison::summarise(result.random, linear_criterion)) {
    rows.push_back(
        {method_name(comparison::kRandomMethod) + QStringLiteral(" – nejlepší"), summary->best});
    rows.push_back(
        {method_name(comparison::kRandomMethod) + QStringLiteral(" – medián"), summary->median});
    rows.push_back(
        {method_name(comparison::kRandomMethod) + QStringLiteral(" – nejhorší"), summary->worst});
  }
  return rows;
}

void ComparisonTableModel::set_rows(std::vector<ComparisonRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// A full reset because the gap column appears or disappears with the bound, which changes
// columnCount.
void ComparisonTableModel::set_bound(std::optional<int32_t> bound, bool linear_criterion) {
  beginResetModel();
  bound_ = bound;
  bound_linear_ = linear_criterion;
  endResetModel();
}

QString ComparisonTableModel::gap_cell(const ComparisonRow& row) const {
  // Called only while bound_ is set; the quality is taken under the bound's criterion, which may
  // differ from the one the rows were built with.
  return QString::fromStdString(comparison::gap_text(row.figures.quality(bound_linear_), *bound_));
}

int ComparisonTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ComparisonTableModel::columnCount(const QModelIndex& parent) const {
  // Six columns, seven with a bound.
  return parent.isValid() ? 0 : static_cast<int>(kColumns.size()) + (bound_ ? 1 : 0);
}

QVariant ComparisonTableModel::data(const QModelIndex& index, int role) const {
  // Every valid cell is right-aligned; only DisplayRole yields a value.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const ComparisonRow& row = rows_[static_cast<std::size_t>(index.row())];
  // The column after the six figures exists only with a bound, as checked against columnCount
  // above, so it is the gap.
  if (index.column() == static_cast<int>(kColumns.size())) return gap_cell(row);
  const comparison::RunFigures& figures = row.figures;
  return figures.*kColumns[static_cast<std::size_t>(index.column())].value;
}

QVariant ComparisonTableModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Horizontal) {
    if (section >= columnCount()) return {};
    if (section == static_cast<int>(kColumns.size())) return QString::fromUtf16(kGapHeader);
    return QString::fromUtf16(kColumns[static_cast<std::size_t>(section)].header);
  }
  // Vertical headers are the row names.
  if (section >= rowCount()) return {};
  return rows_[static_cast<std::size_t>(section)].name;
}

QString ComparisonTableModel::to_tsv() const {
  QStringList lines;
  QStringList header{QStringLiteral("Pravidlo")};
  for (const Column& column : kColumns) header << QString::fromUtf16(column.header);
  if (bound_) header << QString::fromUtf16(kGapHeader);
  lines << header.join(QLatin1Char('\t'));
  for (const ComparisonRow& row : rows_) {
    QStringList cells{row.name};
    for (const Column& column : kColumns) cells << QString::number(row.figures.*column.value);
    if (bound_) cells << gap_cell(row);
    lines << cells.join(QLatin1Char('\t'));
  }
  // Every line, the last included, ends in a newline; two rule rows with no bound give three lines
  // of seven tab-separated cells.
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace ui
