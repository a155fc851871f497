#pragma once
// Whole scheduling requests without a window: a silent host that draws by
// writing `workplace`, draws random numbers from a seeded generator and keeps
// the best variant in memory as save_best_schedule would write it.

#include <cstdint>
#include <optional>
#include <random>

#include "engine/host.h"
#include "engine/run.h"
#include "engine/unfinished.h"
#include "shop/records.h"

namespace engine_test {

class RequestHost final : public engine::Host {
 public:
  RequestHost(shop::ShopData& shop, int method, int criterion, uint32_t seed)
      : shop_(shop), method_(method), criterion_(criterion), random_(seed) {}

  bool tracing() const override { return false; }
  void trace_message(std::string_view) override {}
  void message_box(std::string_view) override {}
  void show_operation_on_machine(int operationSlot, int machineRow) override {
    auto workplace = shop_.operations[operationSlot].workplace();
    workplace[0] = static_cast<char>('0' + machineRow / 10 % 10);
    workplace[1] = static_cast<char>('0' + machineRow % 10);
  }
  int method() const override { return method_; }
  int criterion() const override { return criterion_; }
  bool watching() const override { return false; }
  void set_quality_visible(bool) override {}
  void set_quality_caption(std::string_view) override {}
  void set_quality_hint(std::string_view) override {}
  void write_trial_line(std::string_view) override {}
  void save_best_schedule() override { saved = shop_; }
  int random_below(int k) override { return std::uniform_int_distribution<int>(0, k - 1)(random_); }
  int32_t& attempt() override { return attempt_; }

  std::optional<shop::ShopData> saved;  // the tables as last saved

 private:
  shop::ShopData& shop_;
  int method_;
  int criterion_;
  std::mt19937 random_;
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
    int32_t quality = 0;
    const engine::Unfinished unfinished =
        engine::rozvrhni_vse(shop, host, quality, request.bestQuality);
    onRun(shop, unfinished, quality);
    if (host.saved) {
      request.best = std::move(host.saved);
      request.bestUnfinished = unfinished;
      host.saved.reset();
    }
  }
  return request;
}

}  // namespace engine_test
