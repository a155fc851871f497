#pragma once
// The chart region of the window, everything above the control panel. The
// time area (pool labels and the red time axis) scrolls horizontally as far
// as the chart reaches; the row names left of time 0 stay put over it, like
// a spreadsheet's frozen first column. At scroll 0 every label sits where the
// chart's geometry puts it in the window.

#include <QImage>
#include <QLabel>
#include <QRect>
#include <QScrollArea>
#include <memory>
#include <vector>

#include "chart/geometry.h"
#include "chart/label_pool.h"
#include "ui/main_window/chart_view.h"

namespace ui {

class ChartArea : public QScrollArea {
 public:
  ChartArea(QWidget* parent, const QRect& geometry);
  ~ChartArea() override;

  // Copies the pool to its labels, then fits the axis and the scrollable
  // width to the chart. Call it when a handler ends or before a modal box,
  // never per run.
  void sync(const chart::LabelPool& pool);

  const ChartView& view() const { return *view_; }
  // Calls made on the chart's widgets: the pool labels (ChartView), the axis
  // captions and the time area's width.
  int64_t widget_touches() const { return view_->widget_touches() + fit_touches_; }
  QWidget* time_area() const { return time_; }
  QWidget* names_column() const { return names_; }
  int scroll_x() const;
  void scroll_to(int x);
  // The whole chart at its full scrollable width: time area, axis and names.
  QImage render_whole() const;

 protected:
  // A horizontal wheel, or Shift with a vertical one, scrolls the time area.
  void wheelEvent(QWheelEvent* event) override;

 private:
  void fit(const chart::ChartExtent& extent);

  QWidget* time_;
  QWidget* names_;
  std::unique_ptr<ChartView> view_;
  std::vector<QLabel*> axis_;  // the caption of time kAxisStep * i
  chart::ChartExtent extent_;
  bool fitted_ = false;
  int64_t fit_touches_ = 0;
};

}  // namespace ui
