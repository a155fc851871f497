#include "ui/comparison/charts.h"

#include <QAreaSeries>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPixmap>
#include <QValueAxis>
#include <algorithm>

#include "ui/dialogs.h"

namespace ui {

namespace {

// The rules' marks, in rule order.
const std::array<QColor, comparison::kRuleCount> kRuleColours = {
    QColor(0xD0, 0x20, 0x20), QColor(0x20, 0x90, 0x20), QColor(0xE0, 0x80, 0x00)};

QValueAxis* make_axis(const QString& title, double from, double to) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setRange(from, to);
  // Qt hands an integer label to printf as a 64-bit number: "%d" would print
  // only its low 32 bits, wrong past 2^31 where nice numbers can reach.
  axis->setLabelFormat(QStringLiteral("%lld"));
  axis->applyNiceNumbers();
  return axis;
}

void attach(QChart* chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y) {
  chart->addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
}

// A small filled dot; drawn as one image per point, which keeps 50000
// points quick to paint.
QImage dot(const QColor& colour) {
  QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(0, 0, 4, 4));
  return image;
}

}  // namespace

QChart* make_histogram_chart(const std::vector<int32_t>& random,
                             const std::array<int32_t, comparison::kRuleCount>& rules,
                             bool linear_criterion) {
  auto* chart = new QChart;
  chart->setTitle(
      QStringLiteral("Kvalita %1 náhodných běhů (%2)")
          .arg(random.size())
          .arg(linear_criterion ? QStringLiteral("lineární") : QStringLiteral("kvadratická")));
  const std::vector<comparison::HistogramBin> bins = comparison::histogram_bins(random, 60);
  int most = 1;
  for (const comparison::HistogramBin& bin : bins) most = std::max(most, bin.count);

  // Bars as one stepped outline: a bin covers from - 0.5 .. to + 0.5.
  auto* upper = new QLineSeries;
  for (const comparison::HistogramBin& bin : bins) {
    upper->append(bin.from - 0.5, 0);
    upper->append(bin.from - 0.5, bin.count);
    upper->append(bin.to + 0.5, bin.count);
    upper->append(bin.to + 0.5, 0);
  }
  auto* bars = new QAreaSeries(upper);
  upper->setParent(bars);  // the area series does not own its outline
  bars->setName(method_name(comparison::kRandomMethod));
  bars->setBrush(QColor(0x40, 0x70, 0xC0));
  bars->setPen(QPen(QColor(0x20, 0x40, 0x80), 1));

  const comparison::AxisRange range = comparison::histogram_quality_range(bins, rules);
  auto* x = make_axis(
      linear_criterion ? QStringLiteral("Lineární kvalita") : QStringLiteral("Kvadratická kvalita"),
      range.from, range.to);
  auto* y = make_axis(QStringLiteral("Počet běhů"), 0, most * 1.1);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  attach(chart, bars, x, y);
  for (std::size_t i = 0; i < rules.size(); ++i) {
    auto* mark = new QLineSeries;
    mark->setName(QStringLiteral("%1: %2").arg(method_name(static_cast<int>(i))).arg(rules[i]));
    mark->setPen(QPen(kRuleColours[i], 3));
    mark->append(rules[i], 0);
    mark->append(rules[i], y->max());
    attach(chart, mark, x, y);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

QChart* make_progress_chart(const std::vector<logs::TrialLine>& lines, const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  QList<QPointF> dots;
  QList<QPointF> best;
  dots.reserve(static_cast<qsizetype>(lines.size()));
  for (const logs::TrialLine& line : lines) {
    dots.append(QPointF(line.attempt, line.quality));
    // The best after this run, as the run itself saw it.
    const int32_t now = std::min(line.previous_best, line.quality);
    if (best.isEmpty() || best.back().y() != now) {
      if (!best.isEmpty()) best.append(QPointF(line.attempt, best.back().y()));
      best.append(QPointF(line.attempt, now));
    }
  }
  if (!lines.empty()) best.append(QPointF(lines.back().attempt, best.back().y()));

  // Points without a line, each painted as one small image: a scatter
  // series makes an item per point and takes seconds for 50000.
  auto* runs = new QLineSeries;
  runs->setName(QStringLiteral("Kvalita běhu"));
  QPen noLine(QColor(0x40, 0x70, 0xC0));  // the legend takes the pen's colour
  noLine.setStyle(Qt::NoPen);
  runs->setPen(noLine);
  runs->setPointsVisible(true);
  runs->setMarkerSize(4);
  runs->setLightMarker(dot(QColor(0x40, 0x70, 0xC0, 0xA0)));
  runs->replace(dots);
  auto* running = new QLineSeries;
  running->setName(QStringLiteral("Nejlepší dosud"));
  running->setPen(QPen(QColor(0xD0, 0x20, 0x20), 2));
  running->replace(best);

  const comparison::ProgressRanges ranges = comparison::progress_ranges(lines);
  auto* x = make_axis(QStringLiteral("Běh"), ranges.runs.from, ranges.runs.to);
  auto* y = make_axis(QStringLiteral("Kvalita"), ranges.quality.from, ranges.quality.to);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  attach(chart, runs, x, y);
  attach(chart, running, x, y);
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

}  // namespace ui
