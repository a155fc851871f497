// scroll_bench: how smoothly the chart scrolls. The real window on a shop
// wider than the view (la01 by default) after a "Termín" request, swept from
// one end to the other and back in equal steps; every step is timed from the
// scroll bar's move until the events it caused (the repaint of the view) are
// processed. A second sweep forces a full repaint of the view at every step,
// the worst case when no part of the old picture can be reused.
//
// Run it offscreen (the default) or on a display (QT_QPA_PLATFORM=xcb under
// xvfb-run) to include the copy to the X server.
//
// Usage: scroll_bench [--shop DIR] [--step PIXELS] [--sweeps N]

#include <QApplication>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/main_window/main_window.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Figures {
  double median_ms, p95_ms, max_ms, total_ms;
  std::size_t steps;
};

Figures summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  double total = 0;
  for (const double m : ms) total += m;
  const auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * ms.size()))]; };
  return {at(0.5), at(0.95), ms.back(), total, ms.size()};
}

// Sweeps 0 -> end -> 0 in steps of `step` pixels; each step's time in ms.
std::vector<double> sweep(ui::ChartArea& area, int step, bool full_repaint) {
  std::vector<double> ms;
  const int end = area.horizontalScrollBar()->maximum();
  std::vector<int> stops;
  for (int x = step; x < end; x += step) stops.push_back(x);
  stops.push_back(end);
  for (int x = end - step; x > 0; x -= step) stops.push_back(x);
  stops.push_back(0);
  for (const int x : stops) {
    const auto t0 = Clock::now();
    area.scroll_to(x);
    if (full_repaint) area.viewport()->repaint();
    QApplication::processEvents();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return ms;
}

void print(const char* what, const Figures& f) {
  std::printf("%-28s %4zu steps  median %6.2f ms  p95 %6.2f ms  max %6.2f ms  sweep %7.1f ms\n",
              what, f.steps, f.median_ms, f.p95_ms, f.max_ms, f.total_ms);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path shop = BENCH_LA01_SHOP;
  int step = 64;
  int sweeps = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--shop")
      shop = argv[i + 1];
    else if (arg == "--step")
      step = std::max(1, std::atoi(argv[i + 1]));
    else if (arg == "--sweeps")
      sweeps = std::max(1, std::atoi(argv[i + 1]));
    else {
      std::fprintf(stderr, "usage: scroll_bench [--shop DIR] [--step PIXELS] [--sweeps N]\n");
      return 2;
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  std::string pattern = (fs::temp_directory_path() / "scroll_bench.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 2;
  const fs::path dir = pattern;
  fs::copy(shop, dir, fs::copy_options::recursive);
  fs::create_directories(dir / "vysl");

  int result = 0;
  {
    ui::MainWindow form(dir);
    form.set_message_box(
        [](const QString& text) { std::printf("box: %s\n", text.toLocal8Bit().constData()); });
    form.show();
    while (!form.initialised()) QApplication::processEvents();
    form.findChild<QRadioButton*>(QStringLiteral("RdgMetoda0"))->click();  // "Termín"
    form.schedule();
    QApplication::processEvents();
    ui::ChartArea& area = form.chart_area();
    int bars = 0;
    for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot) {
      bars += form.controller().pool().state(slot).visible;
    }
    std::printf("platform %s, shop %s: %d labels shown, chart %d px wide, view %d px, step %d px\n",
                qPrintable(QGuiApplication::platformName()), shop.c_str(), bars,
                area.time_area()->width(), area.viewport()->width(), step);
    if (area.horizontalScrollBar()->maximum() == 0) {
      std::printf("the chart fits the view: nothing to scroll\n");
      result = 1;
    } else {
      std::vector<double> scrolled, repainted;
      for (int s = 0; s < sweeps; ++s) {
        const std::vector<double> a = sweep(area, step, false);
        const std::vector<double> b = sweep(area, step, true);
        scrolled.insert(scrolled.end(), a.begin(), a.end());
        repainted.insert(repainted.end(), b.begin(), b.end());
      }
      print("scroll + events", summarise(scrolled));
      print("scroll + full repaint", summarise(repainted));
      std::printf("(one frame at 60 Hz: 16.7 ms)\n");
    }
  }
  fs::remove_all(dir);
  return result;
}
