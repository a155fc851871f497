#include "ui/main_window/chart_view.h"

#include <QPalette>
#include <algorithm>

#include "chart/geometry.h"
#include "ui/codec.h"

namespace ui {

using chart::ElementKind;
using chart::LabelState;

namespace {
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
    if (pool.version(slot) == seen_[i]) continue;
    seen_[i] = pool.version(slot);
    const LabelState& state = pool.state(slot);
    if (state == shown_[i]) continue;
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
  QWidget* parent = chart::is_row_name(to.kind) ? names_ : time_area_;
  if (label->parentWidget() != parent) {
    label->setParent(parent);  // hidden now; shown again below when it is visible
    ++widget_touches_;
  }
  if (!to.visible) {
    if (label->isVisibleTo(label->parentWidget())) {
      label->hide();
      ++widget_touches_;
    }
  }
  if (to.left != from.left || to.top != from.top || to.width != from.width ||
      to.height != from.height) {
    // A negative width (an end before its start) shows as an empty label.
    label->setGeometry(to.left, to.top, std::max(to.width, 0), std::max(to.height, 0));
    ++widget_touches_;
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
    label->setToolTip(to.hint_on ? from_cp1250(to.hint) : QString());
    ++widget_touches_;
  }
  if (to.visible && !label->isVisibleTo(label->parentWidget())) {
    label->show();
    ++widget_touches_;
  }
}

}  // namespace ui
