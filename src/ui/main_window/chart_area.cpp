/*
 * Hosts the chart in a horizontally scrolling area. A time area holds the pool labels and the red
 * axis captions, and a names column sits in the viewport over it, so it stays put while time
 * scrolls. ChartView copies pool labels and maps plane x to view x at the current zoom, and two
 * ChartMarks overlays paint plan marks over the time area and the names column. sync, set_zoom and
 * resizeEvent all end in fit, which decides which axis captions show and how wide the time area
 * is; fit_touches_ counts the widget calls this makes.
 */
#include "ui/main_window/chart_area.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// An auto-filled white Window role makes the widget opaque; for names_ this hides the time area
// scrolling beneath it.
void fill_white(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, Qt::white);
  widget->setPalette(palette);
  widget->setBackgroundRole(QPalette::Window);
  widget->setAutoFillBackground(true);
}

}  // namespace

ChartArea::ChartArea(QWidget* parent, const QRect& geometry) : QScrollArea(parent) {
  setObjectName(QStringLiteral("chartArea"));
  setFrameShape(QFrame::NoFrame);
  setGeometry(geometry);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::NoFocus);
  fill_white(viewport());

  // The time area is as high as the view with the scroll bar shown, so the
  // bar never takes room from a label and nothing scrolls vertically.
  time_ = new QWidget;
  time_->setObjectName(QStringLiteral("chartTime"));
  time_->resize(geometry.width(), geometry.height() - horizontalScrollBar()->sizeHint().height());
  setWidget(time_);
  setWidgetResizable(false);

  for (int t = 0; t <= chart::kAxisLastTime; t += chart::kAxisStep) {
    auto* caption = new QLabel(QString::number(t), time_);
    // Captions are named with the time zero-padded to three digits, e.g. time 40 gives lblCi040.
    caption->setObjectName(QStringLiteral("lblCi%1").arg(t, 3, 10, QLatin1Char('0')));
    QPalette red = caption->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    caption->setPalette(red);
    caption->setMargin(0);
    caption->setGeometry(chart::x_of_time(t), chart::kAxisTop, caption->sizeHint().width(),
                         chart::kAxisHeight);
    // extent_ is still default-constructed here, so captions beyond its axis_end start hidden
    // until the first fit.
    caption->setVisible(t <= extent_.axis_end);
    axis_.push_back(caption);
  }

  // Over the time area, in the viewport, so it does not move with it.
  names_ = new QWidget(viewport());
  names_->setObjectName(QStringLiteral("chartNames"));
  // The column is as wide as the plane left of time 0 and as tall as the whole area.
  names_->setGeometry(0, 0, chart::kTimeOrigin, geometry.height());
  fill_white(names_);
  names_->raise();

  view_ = std::make_unique<ChartView>(time_, names_);
  // The time overlay maps plane x through the view's zoom; the names column does not zoom, so its
  // map is the identity.
  marks_ =
      new ChartMarks(time_, ChartMarks::Layer::kTime, [this](int32_t x) { return view_->x_of(x); });
  marks_->setGeometry(time_->rect());
  name_marks_ = new ChartMarks(names_, ChartMarks::Layer::kNames, [](int32_t x) { return x; });
  name_marks_->setGeometry(names_->rect());
  // One notch scrolls a few axis steps.
  horizontalScrollBar()->setSingleStep(chart::width_of_span(chart::kAxisStep));
}

ChartArea::~ChartArea() = default;

void ChartArea::sync(const chart::LabelPool& pool) {
  pool_ = &pool;
  // When view_->sync reports 0 and the area has been fitted once, nothing is raised or refit.
  if (view_->sync(pool) == 0 && fitted_) return;
  // The labels may have been restacked or reparented: the marks stay on top.
  marks_->raise();
  name_marks_->raise();
  // The two raise calls above count as widget touches.
  fit_touches_ += 2;
  fit(chart::chart_extent(pool));
}

void ChartArea::set_plan(const plan::Figures* figures) {
  marks_->set_plan(figures);
  name_marks_->set_plan(figures);
}

void ChartArea::set_zoom(double zoom, int anchor) {
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  // An unchanged zoom after clamping returns early, so zooming past a limit neither moves the axis
  // nor scrolls.
  if (zoom == view_->zoom()) return;
  // The plane x under the anchor, before and after.
  const double scene = horizontalScrollBar()->value() + anchor;
  // Scene x is scroll plus anchor; undoing the zoom about kTimeOrigin gives plane x. If
  // kTimeOrigin were 100, at zoom 2 with scroll 300 and anchor 100: scene 400, plane 100 + 300/2 =
  // 250; going to zoom 4 sets scroll to 100 + 150*4 - 100 = 600, and plane 250 stays under the
  // anchor.
  const double plane = chart::kTimeOrigin + (scene - chart::kTimeOrigin) / view_->zoom();
  view_->set_zoom(zoom);
  place_axis();
  // fit runs before setValue, so the scroll range already reflects the new width when the scroll
  // is set.
  fit(extent_);
  marks_->update();
  horizontalScrollBar()->setValue(
      static_cast<int>(chart::kTimeOrigin + (plane - chart::kTimeOrigin) * zoom - anchor));
}

void ChartArea::zoom_to_fit() {
  const chart::ChartExtent extent =
      pool_ != nullptr ? chart::chart_extent(*pool_) : chart::ChartExtent{};
  // Room is the viewport less the names column and the last caption's room. With room 600 and a
  // span of 1200 the zoom is 0.5, then clamped; with no plan, no span or no room it returns to 1.
  const int room = viewport()->width() - chart::kTimeOrigin - chart::kAxisCaptionRoom;
  const int span = extent.right - chart::kTimeOrigin;
  set_zoom(span > 0 && room > 0 ? static_cast<double>(room) / span : 1.0);
  scroll_to(0);
}

void ChartArea::place_axis() {
  // Captions at least this far apart: every k-th step when zoomed out.
  constexpr int kMinGap = 28;
  const double stepWidth = chart::width_of_span(chart::kAxisStep) * view_->zoom();
  // If a step were 10 px wide at zoom 1, at zoom 0.5 it is 5 px, so every = ceil(28/5) = 6 and
  // only every sixth caption shows.
  const int every = std::max(1, static_cast<int>(std::ceil(kMinGap / stepWidth)));
  for (std::size_t i = 0; i < axis_.size(); ++i) {
    const int t = static_cast<int>(i) * chart::kAxisStep;
    QLabel* caption = axis_[i];
    caption->move(view_->x_of(chart::x_of_time(t)), chart::kAxisTop);
    const bool shown = t <= extent_.axis_end && static_cast<int>(i) % every == 0;
    // setVisible runs only on a change, but each caption counts as a touch because each one is
    // moved.
    if (caption->isVisibleTo(time_) != shown) caption->setVisible(shown);
    ++fit_touches_;
  }
}

void ChartArea::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // The height stays one scroll bar less than the area, so nothing scrolls vertically; the width
  // stays as fit set it.
  time_->resize(time_->width(), height() - horizontalScrollBar()->sizeHint().height());
  names_->resize(names_->width(), height());
  name_marks_->resize(names_->size());
  if (fitted_) fit(extent_);
}

void ChartArea::fit(const chart::ChartExtent& extent) {
  // Off zoom 1, place_axis moves and filters every caption. At zoom 1 the captions keep the places
  // set at construction, and only their visibility is updated, on the first fit or when the axis
  // end changes.
  if (view_->zoom() != 1.0) {
    extent_ = extent;
    place_axis();
  } else if (!fitted_ || extent.axis_end != extent_.axis_end) {
    for (std::size_t i = 0; i < axis_.size(); ++i) {
      const bool shown = static_cast<int>(i) * chart::kAxisStep <= extent.axis_end;
      if (axis_[i]->isVisibleTo(time_) != shown) {
        axis_[i]->setVisible(shown);
        ++fit_touches_;
      }
    }
  }
  // The scrollable width as the chart's geometry gives it, stretched.
  chart::ChartExtent stretched = extent;
  stretched.right = view_->x_of(extent.right);
  const int lastCaption = view_->x_of(chart::x_of_time(extent.last_mark));
  // When scroll_width exceeds the window, the width reaches the stretched right edge or the last
  // caption plus its room, whichever is further.
  int width = chart::scroll_width(stretched, this->width());
  if (width > this->width())
    width = std::max(stretched.right, lastCaption + chart::kAxisCaptionRoom);
  if (width != time_->width()) {
    time_->resize(width, time_->height());
    ++fit_touches_;
  }
  // The time overlay follows the time area's size, so marks can be painted across its full width.
  if (marks_->size() != time_->size()) marks_->resize(time_->size());
  extent_ = extent;
  fitted_ = true;
}

int ChartArea::scroll_x() const { return horizontalScrollBar()->value(); }

void ChartArea::scroll_to(int x) { horizontalScrollBar()->setValue(x); }

QImage ChartArea::render_whole() const {
  QImage image(time_->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // The names column is drawn last at x 0, over the start of the time area, as it looks at scroll
  // 0.
  time_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  names_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

void ChartArea::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();  // 120 per notch
  if ((event->modifiers() & Qt::ControlModifier) && delta.y() != 0) {
    // Each 120 of angle delta is one notch: two notches up give 1.25 squared, about 1.56 times the
    // zoom, and one notch down divides by 1.25.
    const double factor = std::pow(kZoomStep, delta.y() / 120.0);
    // The wheel reaches here from the viewport: its position is the view's.
    set_zoom(zoom() * factor, static_cast<int>(event->position().x()));
    event->accept();
    return;
  }
  int notches = delta.x();
  // Without a horizontal delta, Shift makes the vertical wheel scroll horizontally; any other
  // wheel is ignored and passes on to the parent.
  if (notches == 0 && (event->modifiers() & Qt::ShiftModifier)) notches = delta.y();
  if (notches == 0) {
    event->ignore();
    return;
  }
  QScrollBar* bar = horizontalScrollBar();
  // The distance is notches times single step times the system's wheel lines; one 120 notch with 3
  // lines moves 3 steps, and a positive delta moves left.
  bar->setValue(bar->value() -
                notches * bar->singleStep() * QApplication::wheelScrollLines() / 120);
  event->accept();
}

}  // namespace ui
