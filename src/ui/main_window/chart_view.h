#pragma once
// Copies the chart's label states to the 200 pool QLabels. Only slots whose
// version moved since the last sync are looked at, and of those only the
// properties that differ from what the widget already shows are set, so a
// request of any number of runs costs one sync of at most 200 labels. Row
// names live in their own frozen column; a label whose element changes
// between a name and anything else moves to the other parent.

#include <QLabel>
#include <array>
#include <cstdint>

#include "chart/label_pool.h"

namespace ui {

class ChartView {
 public:
  // Creates Label001..Label200 on time_area, hidden, in slot order. Row names
  // go to names (time_area when null); both parents share one origin.
  explicit ChartView(QWidget* time_area, QWidget* names = nullptr);

  // Returns the number of labels changed.
  int sync(const chart::LabelPool& pool);

  // Stretches time by `zoom` (1: the chart's own 8 pixels per unit): every
  // label of the time area is placed again. Row names keep their place.
  void set_zoom(double zoom);
  double zoom() const { return zoom_; }
  // Where plane x lies in the time area at the current zoom.
  int x_of(int32_t plane_x) const;

  QLabel* label(int slot) const { return labels_.at(static_cast<std::size_t>(slot - 1)); }
  int sync_count() const { return sync_count_; }  // syncs that changed a widget
  int64_t label_updates() const { return label_updates_; }
  // Calls made on the pool QLabels (geometry, palette, font, text, hint,
  // show, hide, raise, reparent), counted so a bench can see that a request's widget
  // work does not grow with its runs.
  int64_t widget_touches() const { return widget_touches_; }

 private:
  void apply(QLabel* label, const chart::LabelState& from, const chart::LabelState& to);

  void place(QLabel* label, const chart::LabelState& state);

  QWidget* time_area_;
  double zoom_ = 1.0;
  QWidget* names_;
  std::array<QLabel*, chart::LabelPool::kSlots> labels_{};
  std::array<chart::LabelState, chart::LabelPool::kSlots> shown_{};
  std::array<uint64_t, chart::LabelPool::kSlots> seen_{};
  int sync_count_ = 0;
  int64_t label_updates_ = 0;
  int64_t widget_touches_ = 0;
};

}  // namespace ui
