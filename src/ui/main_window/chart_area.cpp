#include "ui/main_window/chart_area.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QWheelEvent>

namespace ui {

namespace {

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
    caption->setObjectName(QStringLiteral("lblCi%1").arg(t, 3, 10, QLatin1Char('0')));
    QPalette red = caption->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    caption->setPalette(red);
    caption->setMargin(0);
    caption->setGeometry(chart::x_of_time(t), chart::kAxisTop, caption->sizeHint().width(),
                         chart::kAxisHeight);
    caption->setVisible(t <= extent_.axis_end);
    axis_.push_back(caption);
  }

  // Over the time area, in the viewport, so it does not move with it.
  names_ = new QWidget(viewport());
  names_->setObjectName(QStringLiteral("chartNames"));
  names_->setGeometry(0, 0, chart::kTimeOrigin, geometry.height());
  fill_white(names_);
  names_->raise();

  view_ = std::make_unique<ChartView>(time_, names_);
  // One notch scrolls a few axis steps.
  horizontalScrollBar()->setSingleStep(chart::width_of_span(chart::kAxisStep));
}

ChartArea::~ChartArea() = default;

void ChartArea::sync(const chart::LabelPool& pool) {
  if (view_->sync(pool) == 0 && fitted_) return;
  fit(chart::chart_extent(pool));
}

void ChartArea::fit(const chart::ChartExtent& extent) {
  if (!fitted_ || extent.axis_end != extent_.axis_end) {
    for (std::size_t i = 0; i < axis_.size(); ++i) {
      const bool shown = static_cast<int>(i) * chart::kAxisStep <= extent.axis_end;
      if (axis_[i]->isVisibleTo(time_) != shown) {
        axis_[i]->setVisible(shown);
        ++fit_touches_;
      }
    }
  }
  const int width = chart::scroll_width(extent, this->width());
  if (width != time_->width()) {
    time_->resize(width, time_->height());
    ++fit_touches_;
  }
  extent_ = extent;
  fitted_ = true;
}

int ChartArea::scroll_x() const { return horizontalScrollBar()->value(); }

void ChartArea::scroll_to(int x) { horizontalScrollBar()->setValue(x); }

QImage ChartArea::render_whole() const {
  QImage image(time_->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  time_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  names_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

void ChartArea::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();  // 120 per notch
  int notches = delta.x();
  if (notches == 0 && (event->modifiers() & Qt::ShiftModifier)) notches = delta.y();
  if (notches == 0) {
    event->ignore();
    return;
  }
  QScrollBar* bar = horizontalScrollBar();
  bar->setValue(bar->value() -
                notches * bar->singleStep() * QApplication::wheelScrollLines() / 120);
  event->accept();
}

}  // namespace ui
