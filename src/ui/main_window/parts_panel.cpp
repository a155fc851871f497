/*
 * Builds the side panel: a title row with a close button, a source line, a large score line, a
 * sortable parts table and a legend. The legend paints the chart's own marks. show_plan copies one
 * plan's figures into the labels and rows and keeps the source and both scores. That lets
 * set_criterion rewrite only the score line later, without the figures. The close button hides the
 * panel itself and then calls closed, if set, so the owner can keep its toggle in step.
 */
#include "ui/main_window/parts_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QVBoxLayout>

#include "chart/layout.h"
#include "ui/codec.h"
#include "ui/main_window/chart_marks.h"

namespace ui {

namespace {

// kColumns is the number of real columns (5) and sizes the table.
enum Column { kPart, kDue, kEnd, kLateness, kState, kColumns };

// A cell that sorts by its number.
QTableWidgetItem* number_item(int32_t value) {
  // The int goes in DisplayRole, not as text, so sorting compares numbers. For example, 9 sorts
  // before 10, where as text "10" would come first.
  auto* item = new QTableWidgetItem;
  item->setData(Qt::DisplayRole, value);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// The chart's marks, each with what it means.
class Legend : public QWidget {
 public:
  explicit Legend(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("legend"));
    // Four sample lines of 17 px after a 2 px top offset end at y = 70. The extra 2 px gives 72 px
    // in all.
    setMinimumHeight(4 * kLine + 4);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Every sample uses the same part colour, so only the marks differ between the lines.
    const uint32_t fill = chart::part_colour(3);
    int y = 2;
    // Each sample fills a 40×12 bar, paints its mark over it, writes the text from x = 52 and
    // moves y down one line.
    auto sample = [&](const QString& text, auto mark) {
      const QRect bar(4, y + 2, 40, 12);
      painter.fillRect(bar, QColor::fromRgb(fill));
      mark(bar);
      painter.setPen(Qt::black);
      painter.drawText(QRect(52, y, width() - 52, kLine), Qt::AlignLeft | Qt::AlignVCenter, text);
      y += kLine;
    };
    sample(QStringLiteral("pozdě (silný rámeček)"),
           [&](const QRect& r) { paint_late_mark(painter, r); });
    sample(QStringLiteral("nedokončen (šrafování)"),
           [&](const QRect& r) { paint_unfinished_mark(painter, r); });
    sample(QStringLiteral("jiná operace nedokončeného dílu"),
           [&](const QRect& r) { paint_of_unfinished_part_mark(painter, r); });
    sample(QStringLiteral("přestávka stroje v operaci"), [&](const QRect& r) {
      // The break gap is drawn as an 8 px strip from x + 16 to x + 24 inside the 40 px bar.
      paint_break_gap(painter, QRect(r.left() + 16, r.top(), 8, r.height()));
    });
  }

 private:
  static constexpr int kLine = 17;
};

}  // namespace

PartsPanel::PartsPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("partsPanel"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);

  auto* title = new QLabel(QStringLiteral("Díly"), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  close_ = new QToolButton(this);
  close_->setObjectName(QStringLiteral("btnDilyZavrit"));
  close_->setText(QStringLiteral("×"));
  close_->setToolTip(QStringLiteral("Skrýt tabulku dílů"));
  close_->setAutoRaise(true);
  // The panel hides itself first, so closed runs with the panel already hidden. closed may be left
  // empty.
  connect(close_, &QToolButton::clicked, this, [this] {
    hide();
    if (closed) closed();
  });
  auto* header = new QHBoxLayout;
  header->addWidget(title);
  header->addStretch();
  header->addWidget(close_);

  source_ = new QLabel(this);
  source_->setObjectName(QStringLiteral("lblPlan"));
  source_->setWordWrap(true);
  score_ = new QLabel(this);
  score_->setObjectName(QStringLiteral("lblSkore"));
  QFont big = score_->font();
  big.setPixelSize(16);
  big.setBold(true);
  score_->setFont(big);

  table_ = new QTableWidget(0, kColumns, this);
  table_->setObjectName(QStringLiteral("tblDily"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Díl"), QStringLiteral("Termín"),
                                     QStringLiteral("Konec"), QStringLiteral("Zpoždění"),
                                     QStringLiteral("Stav")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(18);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->horizontalHeader()->setMinimumSectionSize(20);
  const int widths[] = {34, 46, 42, 56};
  // Only the first four columns get fixed widths (178 px together). The state column stretches to
  // fill the rest.
  for (int c = 0; c < 4; ++c) table_->setColumnWidth(c, widths[c]);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A sort order is set before sorting is enabled, so rows start ordered by part.
  table_->sortByColumn(kPart, Qt::AscendingOrder);
  table_->setSortingEnabled(true);
  table_->setToolTip(QStringLiteral("Klepnutím na záhlaví sloupce se tabulka seřadí"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 6);
  layout->setSpacing(4);
  layout->addLayout(header);
  layout->addWidget(source_);
  layout->addWidget(score_);
  layout->addWidget(table_, 1);
  layout->addWidget(new Legend(this));
  // The empty figures set the source and score texts by the same rules as any later plan.
  show_plan(plan::Figures{}, 0);
}

QString PartsPanel::state_text(plan::PartState state) {
  switch (state) {
    case plan::PartState::kOnTime:
      return QStringLiteral("včas");
    case plan::PartState::kLate:
      return QStringLiteral("pozdě");
    case plan::PartState::kUnfinished:
      return QStringLiteral("nedokončen");
  }
  // This is reached only for a value outside the three listed states, and gives an empty cell.
  return QString();
}

void PartsPanel::show_plan(const plan::Figures& figures, int criterion) {
  shown_source_ = figures.source;
  linear_ = figures.linear;
  quadratic_ = figures.quadratic;
  criterion_ = criterion;
  switch (figures.source) {
    case plan::Source::kNone:
      source_->setText(QStringLiteral("Na grafu není žádný rozvrh."));
      break;
    case plan::Source::kRun:
      source_->setText(QStringLiteral("Poslední běh požadavku (pokus %1)").arg(figures.attempt));
      break;
    case plan::Source::kRestored:
      source_->setText(QStringLiteral("Nejlepší uložený rozvrh (Operace.opt)"));
      break;
    case plan::Source::kByHand:
      source_->setText(QStringLiteral("Díl rozvržený ručně"));
      break;
  }
  show_score();

  // Sorting is off while rows are filled. With it on, each setItem could move its row, and the
  // later cells of a part would land in another row. Turning it back on re-sorts by the column the
  // user last chose.
  table_->setSortingEnabled(false);
  // With no plan, the table is emptied even if figures.parts holds entries.
  table_->setRowCount(
      figures.source == plan::Source::kNone ? 0 : static_cast<int>(figures.parts.size()));
  if (figures.source != plan::Source::kNone) {
    int row = 0;
    for (const plan::PartFigures& part : figures.parts) {
      table_->setItem(row, kPart, new QTableWidgetItem(from_cp1250(part.id)));
      table_->setItem(row, kDue, number_item(part.due));
      // A part without an end gets an empty cell, so its row keeps five items.
      table_->setItem(row, kEnd, part.has_end ? number_item(part.end) : new QTableWidgetItem);
      table_->setItem(row, kLateness, number_item(part.lateness));
      auto* state = new QTableWidgetItem(state_text(part.state));
      // Late and unfinished states are shown in bold; on-time parts are not.
      if (part.state != plan::PartState::kOnTime) {
        QFont bold = state->font();
        bold.setBold(true);
        state->setFont(bold);
      }
      table_->setItem(row, kState, state);
      ++row;
    }
  }
  table_->setSortingEnabled(true);
}

void PartsPanel::set_criterion(int criterion) {
  criterion_ = criterion;
  show_score();
}

void PartsPanel::show_score() {
  const QString criterion =
      criterion_ == 0 ? QStringLiteral("lineární") : QStringLiteral("kvadratické");
  // Without a plan, the score shows a dash whatever the criterion.
  if (shown_source_ == plan::Source::kNone) {
    score_->setText(QStringLiteral("Skóre plánu: –"));
  } else {
    // For example, criterion 0 with linear_ = 123 shows "Skóre plánu: 123 (lineární)". Any other
    // criterion shows quadratic_.
    score_->setText(QStringLiteral("Skóre plánu: %1 (%2)")
                        .arg(criterion_ == 0 ? linear_ : quadratic_)
                        .arg(criterion));
  }
}

}  // namespace ui
