#include "ui/comparison/charts.h"

#include <QAreaSeries>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPixmap>
#include <QValueAxis>
#include <algorithm>

#include "ui/dialogs.h"
#include "ui/png_file.h"

namespace ui {

namespace {

// The rules' marks, in rule order.
const std::array<QColor, comparison::kRuleCount> kRuleColours = {
    QColor(0xD0, 0x20, 0x20), QColor(0x20, 0x90, 0x20), QColor(0xE0, 0x80, 0x00)};

QValueAxis* make_axis(const QString& title, double from, double to) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setRange(from, to);
  axis->setLabelFormat(QStringLiteral("%d"));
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

std::vector<HistogramBin> histogram_bins(const std::vector<int32_t>& values, int maxBins) {
  if (values.empty() || maxBins < 1) return {};
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  const int64_t span = int64_t{*high} - *low + 1;
  const int64_t width = (span + maxBins - 1) / maxBins;
  std::vector<HistogramBin> bins(static_cast<std::size_t>((span + width - 1) / width));
  for (std::size_t i = 0; i < bins.size(); ++i) {
    bins[i].from = static_cast<int32_t>(*low + static_cast<int64_t>(i) * width);
    bins[i].to = static_cast<int32_t>(std::min<int64_t>(bins[i].from + width - 1, *high));
  }
  for (const int32_t value : values) ++bins[static_cast<std::size_t>((value - *low) / width)].count;
  return bins;
}

QChart* make_histogram_chart(const std::vector<int32_t>& random,
                             const std::array<int32_t, comparison::kRuleCount>& rules,
                             bool linear_criterion) {
  auto* chart = new QChart;
  chart->setTitle(
      QStringLiteral("Kvalita %1 náhodných běhů (%2)")
          .arg(random.size())
          .arg(linear_criterion ? QStringLiteral("lineární") : QStringLiteral("kvadratická")));
  const std::vector<HistogramBin> bins = histogram_bins(random, 60);
  int most = 1;
  for (const HistogramBin& bin : bins) most = std::max(most, bin.count);

  // Bars as one stepped outline: a bin covers from - 0.5 .. to + 0.5.
  auto* upper = new QLineSeries;
  for (const HistogramBin& bin : bins) {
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

  double from = bins.empty() ? rules[0] : bins.front().from - 0.5;
  double to = bins.empty() ? rules[0] : bins.back().to + 0.5;
  bool negative = !bins.empty() && bins.front().from < 0;
  for (const int32_t q : rules) {
    from = std::min(from, q - 1.0);
    to = std::max(to, q + 1.0);
    negative = negative || q < 0;
  }
  // Half a bin or a mark's margin below 0 would make the axis start far left.
  if (!negative) from = std::max(from, 0.0);
  auto* x = make_axis(
      linear_criterion ? QStringLiteral("Lineární kvalita") : QStringLiteral("Kvadratická kvalita"),
      from, to);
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
  int32_t low = 0;
  int32_t high = 1;
  int32_t first = 0;
  int32_t last = 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const logs::TrialLine& line = lines[i];
    dots.append(QPointF(line.attempt, line.quality));
    // The best after this run, as the run itself saw it.
    const int32_t now = std::min(line.previous_best, line.quality);
    if (i == 0) {
      low = high = line.quality;
      first = last = line.attempt;
    }
    low = std::min(low, line.quality);
    high = std::max(high, line.quality);
    first = std::min(first, line.attempt);
    last = std::max(last, line.attempt);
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

  // Qualities are not negative but for damaged shop data; the axis starts at
  // 0 then, so the running best is not pushed up by a margin below it.
  const double margin = std::max(1.0, (high - low) * 0.05);
  auto* x = make_axis(QStringLiteral("Běh"), first, std::max(last, first + 1));
  auto* y = make_axis(QStringLiteral("Kvalita"), low >= 0 ? 0.0 : low - margin, high + margin);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  attach(chart, runs, x, y);
  attach(chart, running, x, y);
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

QString save_png(QWidget* widget, const QString& path) {
  const std::optional<QString> reason = save_png_atomically(widget->grab().toImage(), path);
  return reason ? path + QStringLiteral(": ") + *reason : QString();
}

}  // namespace ui
