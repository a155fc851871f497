// shop_check_bench: what the shop check costs beside a load of the same
// shop. The shop editor runs check_shop on every keystroke, on bytes already
// in memory; the window reads the files and checks them after every load the
// user starts. Prints microseconds per call and the ratios to one
// load_shop_files of the same folder.
//
// Usage: shop_check_bench [--rounds N] [FOLDER...]   (default: the two samples)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shop/shop_check.h"
#include "shop/shop_files.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class Work>
double microseconds_per_call(int rounds, Work work) {
  work();  // warm caches
  const auto start = Clock::now();
  for (int i = 0; i < rounds; ++i) work();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / rounds;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 20000;
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else {
      folders.emplace_back(arg);
    }
  }
  if (folders.empty()) folders = {BENCH_SAMPLE_SHOP, BENCH_LA01_SHOP};

  std::printf("%-40s %10s %10s %12s %14s %14s\n", "shop", "load µs", "check µs", "folder µs",
              "check/load", "folder/load");
  for (const std::string& folder : folders) {
    const shop::ShopFileBytes bytes = shop::read_shop_file_bytes(folder);
    std::size_t findings = 0;
    shop::ShopData data{};
    const double load = microseconds_per_call(rounds, [&] { shop::load_shop_files(data, folder); });
    const double check =
        microseconds_per_call(rounds, [&] { findings += shop::check_shop(bytes).size(); });
    const double whole = microseconds_per_call(
        rounds, [&] { findings += shop::check_shop_folder(folder).findings.size(); });
    std::printf("%-40s %10.1f %10.1f %12.1f %14.2f %14.2f\n", folder.c_str(), load, check, whole,
                check / load, whole / load);
    if (findings > 0) std::printf("  (%zu findings counted)\n", findings);
  }
  return 0;
}
