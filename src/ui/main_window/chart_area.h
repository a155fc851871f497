#pragma once
// The chart region of the window, everything above the control panel. The
// time area (pool labels and the red time axis) scrolls horizontally as far
// as the chart reaches; the row names left of time 0 stay put over it, like
// a spreadsheet's frozen first column. At scroll 0 and zoom 1 every label
// sits where the chart's geometry puts it in the window. The region grows
// with the window; zoom stretches time only, rows keep their place.

#include <QImage>
#include <QLabel>
#include <QRect>
#include <QScrollArea>
#include <memory>
#include <vector>

#include "chart/geometry.h"
#include "chart/label_pool.h"
#include "plan/figures.h"
#include "ui/main_window/chart_marks.h"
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
  // The plan whose marks are painted over the chart (null: none).
  void set_plan(const plan::Figures* figures);

  // Zoom of the time axis: 1 is the chart's own scale. Kept within
  // kMinZoom..kMaxZoom; the time at the view's x `anchor` stays put.
  static constexpr double kMinZoom = 0.1;
  static constexpr double kMaxZoom = 8.0;
  static constexpr double kZoomStep = 1.25;
  double zoom() const { return view_->zoom(); }
  void set_zoom(double zoom, int anchor = 0);
  void zoom_in() { set_zoom(zoom() * kZoomStep, viewport()->width() / 2); }
  void zoom_out() { set_zoom(zoom() / kZoomStep, viewport()->width() / 2); }
  // "Celý rozvrh": time 0 to the end of the drawn plan fills the view.
  void zoom_to_fit();
  const ChartMarks& marks() const { return *marks_; }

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
  // A horizontal wheel, or Shift with a vertical one, scrolls the time area;
  // Ctrl with a vertical one zooms about the mouse.
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fit(const chart::ChartExtent& extent);
  void place_axis();

  QWidget* time_;
  QWidget* names_;
  std::unique_ptr<ChartView> view_;
  ChartMarks* marks_;
  ChartMarks* name_marks_;
  std::vector<QLabel*> axis_;  // the caption of time kAxisStep * i
  chart::ChartExtent extent_;
  bool fitted_ = false;
  const chart::LabelPool* pool_ = nullptr;
  int64_t fit_touches_ = 0;
};

}  // namespace ui
