#pragma once
// What the chart's labels cannot say, painted over them: the caption of a
// machine bar where it fits ("D01.2"), the machine's break inside a bar cut
// by it, and the marks of late and unfinished parts. The marks differ in
// shape, not in hue: a late part's bars and name get a heavy outline, an
// unfinished operation is hatched, and so is an unfinished part's name.
// The overlay takes no mouse events, so the labels' hints stay, and it
// reads the plan's figures only; the label pool is left as it is.

#include <QPainter>
#include <QRect>
#include <QWidget>
#include <functional>

#include "plan/figures.h"

namespace ui {

// The marks themselves, shared by the chart and its legend.
void paint_late_mark(QPainter& painter, const QRect& rect);
void paint_unfinished_mark(QPainter& painter, const QRect& rect);
void paint_break_gap(QPainter& painter, const QRect& rect);
// The other bars of an unfinished part.
void paint_of_unfinished_part_mark(QPainter& painter, const QRect& rect);

class ChartMarks : public QWidget {
 public:
  enum class Layer { kTime, kNames };
  // x_of maps the chart's plane x to the layer's x at the current zoom.
  ChartMarks(QWidget* parent, Layer layer, std::function<int(int32_t)> x_of);

  // Null: nothing to mark. The figures must outlive the next set_plan.
  void set_plan(const plan::Figures* figures);
  const plan::Figures* figures() const { return figures_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paint_time(QPainter& painter);
  void paint_names(QPainter& painter);

  Layer layer_;
  std::function<int(int32_t)> x_of_;
  const plan::Figures* figures_ = nullptr;
};

}  // namespace ui
