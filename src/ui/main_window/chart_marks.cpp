/*
 * Paints plan marks in transparent overlays. The overlay on the time area draws hatching,
 * outlines, break gaps and bar captions per operation, and the one on the names column draws part
 * name marks and lateness. Both read the plan::Figures given by set_plan on every paint; nothing
 * is drawn without figures or when their source is kNone. The free paint_ functions save and
 * restore the painter, so a caller's pen and brush are unchanged.
 */
#include "ui/main_window/chart_marks.h"

#include <QPaintEvent>
#include <algorithm>

#include "chart/geometry.h"
#include "chart/layout.h"
#include "shop/digits.h"
#include "ui/codec.h"

namespace ui {

namespace {

constexpr int kBarHeight = 12;  // a scheduled operation's bar
constexpr int kBoxHeight = 15;  // part name box, operation in its part row
constexpr int kNameWidth = 50;  // part name box
constexpr int kLatenessLeft = 62;

// Black text on light fills, white on dark ones.
QColor text_on(uint32_t fill) {
  // fill is 0xRRGGBB, and the weighted sum is its luma on 0..255. Pure blue 0x0000FF gives
  // 114*255/1000 = 29, under 140, so white text; yellow 0xFFFF00 gives 225, so black.
  const int r = (fill >> 16) & 0xFF, g = (fill >> 8) & 0xFF, b = fill & 0xFF;
  return (299 * r + 587 * g + 114 * b) / 1000 < 140 ? QColor(Qt::white) : QColor(Qt::black);
}

}  // namespace

void paint_late_mark(QPainter& painter, const QRect& rect) {
  painter.save();
  painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  // The 2 px pen is centred on the path, so the rectangle is inset by 1 to keep the whole outline
  // inside rect.
  painter.drawRect(rect.adjusted(1, 1, -1, -1));
  painter.restore();
}

void paint_unfinished_mark(QPainter& painter, const QRect& rect) {
  painter.save();
  painter.fillRect(rect, QBrush(Qt::black, Qt::BDiagPattern));
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  // Shrinking by 1 keeps the 1 px outline's right and bottom edges inside rect.
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.restore();
}

void paint_of_unfinished_part_mark(QPainter& painter, const QRect& rect) {
  painter.save();
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.restore();
}

void paint_break_gap(QPainter& painter, const QRect& rect) {
  painter.save();
  // White covers the bar's fill under the gap, then a dotted line at mid-height shows the break.
  painter.fillRect(rect, Qt::white);
  painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
  const int middle = rect.top() + rect.height() / 2;
  painter.drawLine(rect.left(), middle, rect.right(), middle);
  painter.restore();
}

ChartMarks::ChartMarks(QWidget* parent, Layer layer, std::function<int(int32_t)> x_of)
    : QWidget(parent), layer_(layer), x_of_(std::move(x_of)) {
  setObjectName(layer == Layer::kTime ? QStringLiteral("chartMarks")
                                      : QStringLiteral("chartNameMarks"));
  // Mouse events pass through to the labels below, and no background is filled, so only the
  // painted marks cover them.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
}

void ChartMarks::set_plan(const plan::Figures* figures) {
  figures_ = figures;
  update();
}

void ChartMarks::paintEvent(QPaintEvent*) {
  if (figures_ == nullptr || figures_->source == plan::Source::kNone) return;
  QPainter painter(this);
  if (layer_ == Layer::kTime) {
    paint_time(painter);
  } else {
    paint_names(painter);
  }
}

void ChartMarks::paint_time(QPainter& painter) {
  const QFontMetrics metrics(font());
  auto span_rect = [&](int32_t from, int32_t to, int top, int height) {
    const int left = x_of_(chart::x_of_time(from));
    return QRect(left, top, x_of_(chart::x_of_time(to)) - left, height);
  };
  for (const plan::OperationFigures& op : figures_->operations) {
    const plan::PartFigures* part = figures_->part(op.part_id);
    // Unfinished work in its part's row, where the static layer shows it.
    const int partRow = shop::digits_to_int(std::string_view(op.part_id).substr(1), 2);
    if (op.unfinished && partRow >= 1 && partRow <= 10) {
      // The box runs from the deadline for the operation's duration, e.g. deadline 40 and duration
      // 15 cover times 40..55.
      const QRect box = span_rect(op.deadline, op.deadline + op.duration,
                                  chart::part_row_top(partRow), kBoxHeight);
      if (box.width() > 0) paint_unfinished_mark(painter, box);
    }
    // Operations not placed, machine rows outside 0..99 and empty or inverted spans get no bar.
    if (!op.placed || op.machine_row < 0 || op.machine_row > 99 || op.end <= op.start) continue;
    const int top = chart::scheduled_top(op.machine_row);
    std::vector<plan::Span> pieces = op.segments;
    // Without segments the operation is one piece from start to end.
    if (pieces.empty()) pieces.push_back({op.start, op.end});
    // Each gap between consecutive segments is painted as a break before the pieces get their
    // marks.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
      const QRect gap = span_rect(pieces[i].to, pieces[i + 1].from, top, kBarHeight);
      if (gap.width() > 0) paint_break_gap(painter, gap);
    }
    const bool late = part != nullptr && part->state == plan::PartState::kLate;
    const bool ofUnfinished = part != nullptr && part->state == plan::PartState::kUnfinished;
    QRect widest;
    for (const plan::Span& piece : pieces) {
      const QRect rect = span_rect(piece.from, piece.to, top, kBarHeight);
      if (rect.width() <= 0) continue;
      // The operation's own unfinished state wins over its part's late or unfinished state.
      if (op.unfinished) {
        paint_unfinished_mark(painter, rect);
      } else if (late) {
        paint_late_mark(painter, rect);
      } else if (ofUnfinished) {
        paint_of_unfinished_part_mark(painter, rect);
      }
      // The caption goes in the widest piece, and only when it fits with 2 px of padding on each
      // side.
      if (rect.width() > widest.width()) widest = rect;
    }
    const QString caption = from_cp1250(op.caption());
    if (widest.width() >= metrics.horizontalAdvance(caption) + 4) {
      // The text colour follows the part's chart colour, so the caption stays readable on the bar
      // under it.
      painter.setPen(text_on(chart::part_colour(op.part_slot)));
      painter.drawText(widest.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
    }
  }
}

void ChartMarks::paint_names(QPainter& painter) {
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  for (const plan::PartFigures& part : figures_->parts) {
    // Name boxes sit at kNameLeft in the part's row: late parts get an outline, unfinished ones a
    // hatch.
    const QRect box(chart::kNameLeft, chart::part_row_top(part.slot), kNameWidth, kBoxHeight);
    if (part.state == plan::PartState::kLate) {
      paint_late_mark(painter, box);
    } else if (part.state == plan::PartState::kUnfinished) {
      paint_unfinished_mark(painter, box);
    }
    // Lateness shows as "+N" from kLatenessLeft to 2 px short of time 0.
    if (part.lateness > 0) {
      painter.setPen(Qt::black);
      painter.drawText(
          QRect(kLatenessLeft, box.top(), chart::kTimeOrigin - kLatenessLeft - 2, kBoxHeight),
          Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("+%1").arg(part.lateness));
    }
  }
}

}  // namespace ui
