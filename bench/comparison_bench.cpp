// comparison_bench: the comparison's random runs against the bare engine, on
// the same shop and the same random draws, in one process.
//
//   (a) engine alone: rozvrhni_vse on a ShopData restored from an in-memory
//       copy of the file state before every run (restore timed with it), with
//       a host that traces nothing and keeps nothing;
//   (b) the comparison: ComparisonRunner::run with the three rules and the
//       random runs, the figures of every run, and a progress callback that
//       looks at the clock after every run as the window's worker does.
//
// (a) and (b) alternate; the figures are medians. (b)'s linear qualities must
// add up to (a)'s. Exit status 1 when they do not.
//
// Usage: comparison_bench [--runs N] [--rounds R] [--seed S] [--shop DIR]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "comparison/runner.h"
#include "engine/host.h"
#include "engine/rules.h"
#include "engine/run.h"
#include "engine/silent_host.h"
#include "shop/records.h"
#include "shop/score.h"
#include "shop/shop_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
  int runs = 50000;
  int rounds = 5;
  uint32_t seed = 20240617;
  fs::path shop = BENCH_SHOP;
};

struct Timed {
  double us_per_run;
  int64_t quality_sum;
};

Timed bare_engine(const shop::ShopData& file_state, int runs, uint32_t seed) {
  engine::SilentHost host(seed);  // the bare engine: traces off, keeps nothing
  host.set_method(engine::kRandomMethod);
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

Timed comparison_runs(const shop::ShopData& file_state, int runs, uint32_t seed) {
  const std::atomic<bool> cancel{false};
  auto last = Clock::now();
  const auto t0 = Clock::now();
  comparison::ComparisonRunner runner(file_state, seed);
  int shown = 0;
  const comparison::ComparisonResult result = runner.run(runs, cancel, [&](int done, int) {
    const auto now = Clock::now();
    if (now - last < std::chrono::milliseconds(50)) return;
    last = now;
    shown = done;
  });
  const auto t1 = Clock::now();
  int64_t sum = 0;
  for (const comparison::RunFigures& run : result.random) sum += run.linear;
  if (shown > runs + comparison::kRuleCount) std::printf("progress past the end: %d\n", shown);
  return {std::chrono::duration<double, std::micro>(t1 - t0).count() / runs, sum};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int parse_int(const char* text, const char* what, long most) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > most) {
    std::fprintf(stderr, "comparison_bench: bad %s: %s\n", what, text);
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
                   "usage: comparison_bench [--runs N] [--rounds R] [--seed S] [--shop DIR]\n");
      std::exit(2);
    }
    const char* value = argv[++i];
    if (arg == "--runs") {
      options.runs = parse_int(value, "run count", comparison::kMaxRandomRuns);
    } else if (arg == "--rounds") {
      options.rounds = parse_int(value, "round count", 1000);
    } else if (arg == "--seed") {
      options.seed = static_cast<uint32_t>(parse_int(value, "seed", 2000000000));
    } else if (arg == "--shop") {
      options.shop = value;
    } else {
      std::fprintf(stderr, "comparison_bench: unknown option %s\n", arg.c_str());
      std::exit(2);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  shop::ShopData file_state;
  try {
    shop::load_shop_files(file_state, options.shop);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "comparison_bench: %s\n", error.what());
    return 2;
  }
  std::printf("shop %s, %d random runs, seed %u\n", options.shop.c_str(), options.runs,
              options.seed);

  bool same = true;
  std::vector<double> bare;
  std::vector<double> compared;
  for (int round = 1; round <= options.rounds; ++round) {
    const Timed a = bare_engine(file_state, options.runs, options.seed);
    const Timed b = comparison_runs(file_state, options.runs, options.seed);
    bare.push_back(a.us_per_run);
    compared.push_back(b.us_per_run);
    std::printf("round %d: (a) %.2f us/run  (b) %.2f us/run  b/a %.2f%s\n", round, a.us_per_run,
                b.us_per_run, b.us_per_run / a.us_per_run,
                a.quality_sum == b.quality_sum ? "" : "  QUALITIES DIFFER");
    same = same && a.quality_sum == b.quality_sum;
  }
  const double a = median(bare);
  const double b = median(compared);
  std::printf("median (a) bare engine, copy restore included: %.2f us/run, %.3f s for %d runs\n", a,
              a * options.runs / 1e6, options.runs);
  std::printf("median (b) comparison runner:                  %.2f us/run, %.3f s for %d runs\n", b,
              b * options.runs / 1e6, options.runs);
  std::printf("ratio b/a: %.2f (aim <= 1.3)\n", b / a);
  std::printf("same qualities: %s\n", same ? "yes" : "no");
  return same ? 0 : 1;
}
