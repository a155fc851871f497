// request_bench: a "Vše" request with "Náhodně" and many runs, in the real
// window, against the bare engine on the same shop and the same random draws.
//
//   (a) engine alone: rozvrhni_vse on a ShopData restored from an in-memory
//       copy of the file state before every run (the restore is timed with
//       it), with a host that traces nothing and keeps nothing;
//   (b) the request: schedule() of a ui::MainWindow (offscreen platform) with
//       "Vše", "Náhodně" and the spin edit at the run count: shop reloads,
//       chart, trial log, Operace.opt and the final widget sync included;
//   (c) for comparison, the part of (b) that the request cannot skip:
//       reloading the four shop files, which every run must do (a file
//       changed or removed during the request has to be seen).
//
// (a), (c) and (b) alternate; the figures are medians. Every (b) is checked
// against a plain loop that reloads the shop files for each run, schedules
// with the same draws, writes its own trial log and saves its own
// Operace.opt: both files must be byte for byte the window's. A last request
// with a hundredth of the runs must touch the window's chart widgets (pool
// labels, axis captions, the chart's width) and lblKvalita exactly as often
// as the big ones. Exit status 1 on any mismatch.
//
// Usage: request_bench [--runs N] [--rounds R] [--seed S] [--shop DIR]
//                      [--profile a|b]
// --profile runs only (a) or only (b), once and unchecked, for perf record.

#include <QApplication>
#include <QRadioButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/quality.h"
#include "engine/rules.h"
#include "engine/run.h"
#include "engine/silent_host.h"
#include "logs/logs.h"
#include "shop/records.h"
#include "shop/score.h"
#include "shop/shop_files.h"
#include "ui/codec.h"
#include "ui/main_window/main_window.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
  int runs = 50000;
  int rounds = 3;
  uint32_t seed = 20240617;
  fs::path shop = BENCH_SAMPLE_SHOP;
  std::string profile;  // "a" or "b": only that part, once, for a profiler
};

// The bare engine's host: the random rule, linear score, traces off, no
// labels, and the window's draws from a seeded generator; keeps nothing.
class BareHost : public engine::SilentHost {
 public:
  explicit BareHost(uint32_t seed) : SilentHost(seed) { set_method(engine::kRandomMethod); }
};

// The slow, plain path: every run reloads the files and writes its line at
// once; a better run saves Operace.opt with the shop layer's own routine.
class ReferenceHost final : public BareHost, public engine::RunRecord {
 public:
  ReferenceHost(shop::ShopData& shop, const fs::path& dir, uint32_t seed)
      : BareHost(seed), shop_(shop), dir_(dir), log_(dir / "reference.txt", std::ios::binary) {}
  void write_trial_line(std::string_view line) override {
    log_.write(line.data(), static_cast<std::streamsize>(line.size()));
    log_.write("\r\n", 2);
    log_.flush();
  }
  void save_best_schedule() override { shop::save_best_schedule(shop_, dir_); }
  void set_quality_visible(bool) override {}
  void show_quality(int32_t, int32_t, std::optional<int32_t>) override {}
  int32_t attempt() const override { return attempt_; }
  void advance_attempt() override { attempt_ = engine::next_attempt(attempt_); }

  void close() { log_.close(); }

 private:
  shop::ShopData& shop_;
  fs::path dir_;
  std::ofstream log_;
  int32_t attempt_ = 1;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing " + path.filename().string() + ">";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path make_scratch(const fs::path& shop, const char* what) {
  std::string pattern = (fs::temp_directory_path() / "request_bench.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  const fs::path dir = fs::path(pattern) / what;
  fs::create_directories(dir / "vysl");
  for (const char* name :
       {shop::kPartsFile, shop::kOperationsFile, shop::kMachinesFile, shop::kCapacitiesFile}) {
    fs::copy_file(shop / name, dir / name);
  }
  return dir;
}

struct Expected {
  std::string trial_log;
  std::string best_schedule;
  int64_t quality_sum = 0;
};

Expected reference(const fs::path& dir, int runs, uint32_t seed) {
  shop::ShopData shop;
  ReferenceHost host(shop, dir, seed);
  int32_t quality = 0;
  int32_t best = shop::kNoBestYet;
  Expected expected;
  for (int run = 0; run < runs; ++run) {
    shop::load_shop_files(shop, dir);
    quality = engine::rozvrhni_vse(shop, host).quality;
    engine::kvalita_rozvrhu(host, host, quality, best);
    expected.quality_sum += quality;
  }
  host.close();
  expected.trial_log = read_file(dir / "reference.txt");
  expected.best_schedule = read_file(dir / shop::kBestScheduleFile);
  return expected;
}

struct BareResult {
  double us_per_run;
  int64_t quality_sum;
};

BareResult bare_engine(const shop::ShopData& file_state, int runs, uint32_t seed) {
  BareHost host(seed);
  shop::ShopData shop;
  int64_t sum = 0;
  const auto t0 = Clock::now();
  for (int run = 0; run < runs; ++run) {
    shop = file_state;
    sum += engine::rozvrhni_vse(shop, host).quality;
  }
  const auto t1 = Clock::now();
  return {std::chrono::duration<double, std::micro>(t1 - t0).count() / runs, sum};
}

// What every run of the request must pay on top of the engine: reloading
// the four shop files (open, read to the end, close; 14 system calls for the
// sample shop).
double reload_only(const fs::path& dir, int runs) {
  shop::ShopData shop;
  const auto t0 = Clock::now();
  for (int run = 0; run < runs; ++run) shop::load_shop_files(shop, dir);
  const auto t1 = Clock::now();
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / runs;
}

struct RequestResult {
  double us_per_run = 0;
  int64_t touches = 0;
  bool identical = false;
};

// A fresh window, as the program starts it, then one timed click. Without
// `expected` nothing is checked.
RequestResult window_request(const fs::path& dir, int runs, uint32_t seed,
                             const Expected* expected) {
  ui::MainWindow form(dir);
  QStringList boxes;
  form.set_message_box([&](const QString& text) { boxes << text; });
  form.show();
  while (!form.initialised()) QApplication::processEvents();
  form.cmbParam->setCurrentIndex(0);
  form.findChild<QRadioButton*>(QStringLiteral("RdgMetoda%1").arg(engine::kRandomMethod))->click();
  form.SpinKolikrat->setValue(runs);
  form.controller().seed_random(seed);
  fs::remove(dir / shop::kBestScheduleFile);  // what the request saves, not an earlier one
  const fs::path log = dir / logs::trial_log_name(logs::next_trial_log_number(dir));
  const int64_t touches = form.label_touches();

  const auto t0 = Clock::now();
  form.schedule();
  // The runs go on in the background; the request ends when its result is back.
  while (form.request().running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const auto t1 = Clock::now();

  RequestResult result;
  result.us_per_run = std::chrono::duration<double, std::micro>(t1 - t0).count() / runs;
  result.touches = form.label_touches() - touches;
  for (const QString& box : boxes) std::printf("  box: %s\n", box.toLocal8Bit().constData());
  if (expected == nullptr) return result;
  const std::string trial_log = read_file(log);
  const std::string best = read_file(dir / shop::kBestScheduleFile);
  result.identical = boxes.isEmpty() && trial_log == expected->trial_log &&
                     best == expected->best_schedule && form.SpinKolikrat->value() == runs;
  if (trial_log != expected->trial_log) {
    std::printf("  trial log differs: %zu bytes, expected %zu\n", trial_log.size(),
                expected->trial_log.size());
  }
  if (best != expected->best_schedule) std::printf("  Operace.opt differs\n");
  return result;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int parse_int(const char* text, const char* what) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > 50000000) {
    std::fprintf(stderr, "request_bench: bad %s: %s\n", what, text);
    std::exit(2);
  }
  return static_cast<int>(value);
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr,
                   "usage: request_bench [--runs N] [--rounds R] [--seed S] [--shop DIR] "
                   "[--profile a|b]\n");
      std::exit(2);
    }
    const char* value = argv[++i];
    if (arg == "--runs") {
      options.runs = parse_int(value, "run count");
      if (options.runs > 50000) {
        std::fprintf(stderr, "request_bench: the spin edit takes at most 50000 runs\n");
        std::exit(2);
      }
    } else if (arg == "--rounds") {
      options.rounds = parse_int(value, "round count");
    } else if (arg == "--seed") {
      options.seed = static_cast<uint32_t>(parse_int(value, "seed"));
    } else if (arg == "--shop") {
      options.shop = value;
    } else if (arg == "--profile" &&
               (std::strcmp(value, "a") == 0 || std::strcmp(value, "b") == 0)) {
      options.profile = value;
    } else {
      std::fprintf(stderr, "request_bench: unknown option %s\n", arg.c_str());
      std::exit(2);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  const fs::path window_dir = make_scratch(options.shop, "window");
  const fs::path reference_dir = make_scratch(options.shop, "reference");
  std::printf("shop %s, %d runs, seed %u, window folder %s\n", options.shop.c_str(), options.runs,
              options.seed, window_dir.c_str());

  shop::ShopData file_state;
  shop::load_shop_files(file_state, window_dir);
  if (!options.profile.empty()) {
    const double us =
        options.profile == "a"
            ? bare_engine(file_state, options.runs, options.seed).us_per_run
            : window_request(window_dir, options.runs, options.seed, nullptr).us_per_run;
    std::printf("(%s) %.2f us/run (unchecked)\n", options.profile.c_str(), us);
    fs::remove_all(window_dir.parent_path());
    fs::remove_all(reference_dir.parent_path());
    return 0;
  }
  const Expected expected = reference(reference_dir, options.runs, options.seed);

  bool ok = true;
  std::vector<double> bare;
  std::vector<double> reload;
  std::vector<double> request;
  int64_t touches = -1;
  for (int round = 1; round <= options.rounds; ++round) {
    const BareResult a = bare_engine(file_state, options.runs, options.seed);
    const double c = reload_only(window_dir, options.runs);
    const RequestResult b = window_request(window_dir, options.runs, options.seed, &expected);
    bare.push_back(a.us_per_run);
    reload.push_back(c);
    request.push_back(b.us_per_run);
    std::printf(
        "round %d: (a) %.2f us/run  (b) %.2f us/run  b/a %.2f  (c) reload %.2f us/run  "
        "QLabel touches %lld%s\n",
        round, a.us_per_run, b.us_per_run, b.us_per_run / a.us_per_run, c,
        static_cast<long long>(b.touches), b.identical ? "" : "  OUTPUT DIFFERS");
    if (a.quality_sum != expected.quality_sum) {
      std::printf("  (a) scored other schedules than the reference\n");
      ok = false;
    }
    ok = ok && b.identical && (touches < 0 || touches == b.touches);
    touches = b.touches;
  }

  // The same request with far fewer runs must touch the widgets as often.
  const int few = std::max(1, options.runs / 100);
  const fs::path few_dir = make_scratch(options.shop, "few");
  const fs::path few_reference_dir = make_scratch(options.shop, "few_reference");
  const Expected few_expected = reference(few_reference_dir, few, options.seed);
  const RequestResult small = window_request(few_dir, few, options.seed, &few_expected);
  std::printf("QLabel touches: %lld for %d runs, %lld for %d runs\n",
              static_cast<long long>(touches), options.runs, static_cast<long long>(small.touches),
              few);
  const bool touches_fixed = small.touches == touches;
  ok = ok && small.identical && touches_fixed;

  const double a = median(bare);
  const double b = median(request);
  const double c = median(reload);
  std::printf("median (a) bare engine, copy restore included: %.2f us/run\n", a);
  std::printf("median (b) request in the window:              %.2f us/run\n", b);
  std::printf("median (c) shop reload alone:                  %.2f us/run\n", c);
  std::printf("ratio b/a: %.2f\n", b / a);
  std::printf("rest of the request, b - a - c: %.2f us/run\n", b - a - c);
  std::printf("touches independent of runs: %s\n", touches_fixed ? "yes" : "no");
  std::printf("identical: %s\n", ok ? "yes" : "no");

  for (const fs::path& dir : {window_dir, reference_dir, few_dir, few_reference_dir}) {
    fs::remove_all(dir.parent_path());
  }
  return ok ? 0 : 1;
}
