/*
 * Mirrors a chart::LabelPool onto one QLabel per pool slot, made once by the constructor. sync
 * skips each slot whose version equals the one it recorded last, and apply compares the new state
 * with the last shown one field by field, calling Qt only for what differs. place maps plane
 * coordinates through the zoom, and set_zoom places every time-area label again from its last
 * shown state. shown_ and seen_ record what each widget holds, so they must change only together
 * with the widget.
 */
#include "ui/main_window/chart_view.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

#include "chart/geometry.h"
#include "ui/codec.h"

namespace ui {

using chart::ElementKind;
using chart::LabelState;

namespace {
// The background colour takes effect only because every pool label has autoFillBackground on; the
// text colour is forced to black whatever the fill.
void set_fill(QLabel* label, uint32_t rgb) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(rgb));
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
}
}  // namespace

ChartView::ChartView(QWidget* time_area, QWidget* names)
    : time_area_(time_area), names_(names != nullptr ? names : time_area) {
  for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot) {
    auto* label = new QLabel(time_area_);
    label->setObjectName(QStringLiteral("Label%1").arg(slot, 3, 10, QLatin1Char('0')));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMargin(0);
    label->setIndent(0);
    label->setAutoFillBackground(true);
    // shown_ is value-initialised to LabelState{}, so after this the widget agrees with shown_,
    // and apply later sets only what differs from a default state.
    set_fill(label, LabelState{}.fill);
    label->setGeometry(0, 0, 0, 0);
    label->hide();
    labels_[static_cast<std::size_t>(slot - 1)] = label;
  }
}

int ChartView::sync(const chart::LabelPool& pool) {
  int changed = 0;
  bool restack = false;
  for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot) {
    const auto i = static_cast<std::size_t>(slot - 1);
    // seen_ starts at 0 for every slot; an unchanged version costs one comparison and no widget
    // work.
    if (pool.version(slot) == seen_[i]) continue;
    seen_[i] = pool.version(slot);
    const LabelState& state = pool.state(slot);
    // A version bump that ends at an equal state still records the version, but touches no widget.
    if (state == shown_[i]) continue;
    // Raising is needed only when some slot's kind changed, since only a kind change can move a
    // label into or out of the scheduled-operation set.
    restack = restack || state.kind != shown_[i].kind;
    apply(labels_[i], shown_[i], state);
    shown_[i] = state;
    ++changed;
  }
  // Scheduled operations lie inside their machine's capacity bar: keep them
  // above every other chart label, in slot order among themselves.
  if (restack) {
    for (std::size_t i = 0; i < labels_.size(); ++i) {
      if (shown_[i].kind == ElementKind::kScheduledOperation) {
        labels_[i]->raise();
        ++widget_touches_;
      }
    }
  }
  if (changed > 0) ++sync_count_;
  label_updates_ += changed;
  return changed;
}

void ChartView::apply(QLabel* label, const LabelState& from, const LabelState& to) {
  // names_ is time_area_ when no names widget was given, so then no label ever changes parent.
  QWidget* parent = chart::is_row_name(to.kind) ? names_ : time_area_;
  if (label->parentWidget() != parent) {
    label->setParent(parent);  // hidden now; shown again below when it is visible
    ++widget_touches_;
  }
  if (!to.visible) {
    // Hiding only a label that is visible keeps widget_touches_ a count of real calls.
    if (label->isVisibleTo(label->parentWidget())) {
      label->hide();
      ++widget_touches_;
    }
  }
  // A change between row name and any other kind places the label again even with equal
  // coordinates, because zoom applies only outside the names column.
  if (to.left != from.left || to.top != from.top || to.width != from.width ||
      to.height != from.height || chart::is_row_name(to.kind) != chart::is_row_name(from.kind)) {
    place(label, to);
  }
  if (to.fill != from.fill) {
    set_fill(label, to.fill);
    ++widget_touches_;
  }
  if (to.bold != from.bold) {
    QFont font = label->font();
    font.setBold(to.bold);
    label->setFont(font);
    ++widget_touches_;
  }
  if (to.caption != from.caption) {
    label->setText(from_cp1250(to.caption));
    ++widget_touches_;
  }
  if (to.hint != from.hint || to.hint_on != from.hint_on) {
    // With hint_on false the tooltip is cleared, while to.hint is still kept in shown_ for the
    // next comparison.
    label->setToolTip(to.hint_on ? from_cp1250(to.hint) : QString());
    ++widget_touches_;
  }
  // Showing comes last, after parent, geometry, fill, font and text are set.
  if (to.visible && !label->isVisibleTo(label->parentWidget())) {
    label->show();
    ++widget_touches_;
  }
}

void ChartView::place(QLabel* label, const LabelState& state) {
  // A negative width (an end before its start) shows as an empty label.
  const int width = std::max(state.width, 0);
  const int height = std::max(state.height, 0);
  if (chart::is_row_name(state.kind) || zoom_ == 1.0) {
    label->setGeometry(state.left, state.top, width, height);
  } else {
    // The right edge is summed in 64 bits so left plus width cannot overflow int32; the zoomed
    // width is then right minus left after mapping. Example at zoom 1.5: left = kTimeOrigin + 10,
    // width 8 gives x_of values origin + 15 and origin + 27, so width 12.
    const int64_t right = int64_t{state.left} + width;
    const int left = x_of(state.left);
    label->setGeometry(left, state.top, x_of(static_cast<int32_t>(right)) - left, height);
  }
  ++widget_touches_;
}

// Distances from kTimeOrigin are scaled and rounded to the nearest pixel, so kTimeOrigin itself
// stays in place at every zoom.
int ChartView::x_of(int32_t plane_x) const {
  if (zoom_ == 1.0) return plane_x;
  return chart::kTimeOrigin +
         static_cast<int>(std::lround((static_cast<double>(plane_x) - chart::kTimeOrigin) * zoom_));
}

void ChartView::set_zoom(double zoom) {
  // An unchanged zoom, compared exactly, places nothing.
  if (zoom == zoom_) return;
  zoom_ = zoom;
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    // Hidden ones too: a label shown again with its old state is not placed anew.
    if (!chart::is_row_name(shown_[i].kind)) place(labels_[i], shown_[i]);
  }
}

}  // namespace ui
