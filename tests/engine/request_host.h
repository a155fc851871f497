#pragma once
// Whole scheduling requests without a window: the engine's silent host, which
// also keeps the best variant in memory as save_best_schedule would write it.

#include <cstdint>
#include <optional>

#include "engine/quality.h"
#include "engine/run.h"
#include "engine/silent_host.h"
#include "engine/unfinished.h"
#include "shop/records.h"

namespace engine_test {

class RequestHost final : public engine::SilentHost, public engine::RunRecord {
 public:
  RequestHost(shop::ShopData& shop, int method, int criterion, uint32_t seed)
      : SilentHost(seed), shop_(shop) {
    set_method(method);
    set_criterion(criterion);
  }

  void set_quality_visible(bool) override {}
  void show_quality(int32_t, int32_t, std::optional<int32_t>) override {}
  void write_trial_line(std::string_view) override {}
  void save_best_schedule() override { saved = shop_; }
  int32_t attempt() const override { return attempt_; }
  void advance_attempt() override { attempt_ = engine::next_attempt(attempt_); }

  std::optional<shop::ShopData> saved;  // the tables as last saved

 private:
  shop::ShopData& shop_;
  int32_t attempt_ = 1;
};

// What a request leaves: the best variant as saved, with what the run that
// saved it gave up on, and the best quality.
struct Request {
  std::optional<shop::ShopData> best;
  engine::Unfinished bestUnfinished;
  int32_t bestQuality = 9999;
};

// A request of `runs` runs, each from the shop as loaded (the window reloads
// the shop files before every run). `onRun(tables, unfinished, quality)` sees
// every run.
template <class OnRun>
Request run_request(const shop::ShopData& loaded, int method, int criterion, int runs,
                    uint32_t seed, OnRun onRun) {
  Request request;
  shop::ShopData shop = loaded;
  RequestHost host(shop, method, criterion, seed);
  for (int run = 0; run < runs; ++run) {
    shop = loaded;
    const engine::RunResult result = engine::rozvrhni_vse(shop, host);
    engine::kvalita_rozvrhu(host, host, result.quality, request.bestQuality);
    const engine::Unfinished& unfinished = result.unfinished;
    onRun(shop, unfinished, result.quality);
    if (host.saved) {
      request.best = std::move(host.saved);
      request.bestUnfinished = unfinished;
      host.saved.reset();
    }
  }
  return request;
}

}  // namespace engine_test
