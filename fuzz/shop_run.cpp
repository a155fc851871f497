// The fuzz input is cut into shop files (Dily, Operace, Stroje, Kapacity, then
// the same four again for a second load over the first). Each load is followed
// by schedule-all runs with every rule and criterion, hand scheduling of every
// part and the chart layout, traces on. The shop check reads the same bytes.

#include <cstddef>
#include <cstdint>

#include "chart/layout.h"
#include "engine/hand_scheduling.h"
#include "engine/run.h"
#include "fuzz/fuzz_dir.h"
#include "fuzz/recording_host.h"
#include "shop/digits.h"
#include "shop/io_error.h"
#include "shop/shop_check.h"
#include "shop/shop_files.h"

namespace {

constexpr const char* kShopFiles[] = {shop::kPartsFile, shop::kOperationsFile, shop::kMachinesFile,
                                      shop::kCapacitiesFile};

void exercise(shop::ShopData& data, const std::filesystem::path& dir) {
  chart::LabelPool pool;
  fuzz::RecordingHost host(data, pool);
  for (int method = 0; method < 4; ++method) {
    for (int criterion = 0; criterion < 2; ++criterion) {
      try {
        pool.free_and_hide_all();  // the window's reset_chart
        shop::load_shop_files(data, dir);
        chart::show_static_layers(pool, data);
      } catch (const shop::IoError&) {
        return;  // a missing file ends the request, as in the window
      }
      host.method_index = method;
      host.criterion_index = criterion;
      int32_t bestQuality = 9999;
      const engine::RunResult run = engine::rozvrhni_vse(data, host);
      engine::kvalita_rozvrhu(host, host, run.quality, bestQuality);
    }
  }
  // Hand scheduling of every part, as the "Rozvrhnout" handler does for D01..D10.
  for (int k = 1; k <= 10; ++k) {
    const std::string id = "D" + shop::int_to_digits(k, 2);
    for (int j = 1; j <= data.operations.count && j <= data.operations.max; ++j) {
      if (data.operations[j].partId().str() == id && data.operations[j].start().str() == "000") {
        engine::rozvrhni_operaci(data, host, j);
      }
    }
    data.parts[k].nextOp()[0] = '0';
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const auto input = std::string_view(reinterpret_cast<const char*>(bytes), size);
  const auto pieces = fuzz::sections(input);
  const auto& dir = fuzz::scratch_dir();
  shop::ShopData data;
  for (std::size_t load = 0; load < 2; ++load) {
    for (std::size_t f = 0; f < 4; ++f) {
      const std::size_t k = load * 4 + f;
      fuzz::put_file(dir, kShopFiles[f], k < pieces.size() ? pieces[k] : std::string_view(),
                     k < pieces.size());
    }
    const auto piece = [&](std::size_t f) {
      const std::size_t k = load * 4 + f;
      return std::string(k < pieces.size() ? pieces[k] : std::string_view());
    };
    for (const shop::Finding& finding :
         shop::check_shop({piece(0), piece(1), piece(2), piece(3), load == 0})) {
      if (finding.text.empty()) __builtin_trap();
    }
    exercise(data, dir);
  }
  return 0;
}
