#pragma once
// An engine host for fuzzing: every trace line goes into memory, the chart is
// the real label pool, and the random source is a fixed generator so a crash
// reproduces from its input alone.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "chart/label_pool.h"
#include "chart/layout.h"
#include "engine/host.h"
#include "engine/quality.h"
#include "shop/records.h"

namespace fuzz {

class RecordingHost final : public engine::Host, public engine::RunRecord {
 public:
  RecordingHost(shop::ShopData& shop, chart::LabelPool& pool) : shop_(shop), pool_(pool) {}

  int method_index = 0;
  int criterion_index = 0;
  bool watching_on = true;

  bool tracing() const override { return true; }
  void trace_message(std::string_view line) override { keep(line); }
  void message_box(std::string_view text) override { keep(text); }
  void operation_placed(int operationSlot, int machineRow) override {
    chart::show_operation_on_machine(pool_, shop_, operationSlot, machineRow);
  }
  int method() const override { return method_index; }
  int criterion() const override { return criterion_index; }
  bool watching() const override { return watching_on; }
  void set_quality_visible(bool) override {}
  void show_quality(int32_t quality, int32_t best, std::optional<int32_t> bestAttempt) override {
    shown_ += int64_t{quality} + best + bestAttempt.value_or(0);
  }
  void write_trial_line(std::string_view line) override { keep(line); }
  void save_best_schedule() override { ++saves; }
  int random_below(int k) override { return std::uniform_int_distribution<int>(0, k - 1)(random_); }
  int32_t attempt() const override { return attempt_; }
  void advance_attempt() override { attempt_ = engine::next_attempt(attempt_); }

  int saves = 0;

 private:
  // Bounded so a long run cannot grow memory; the bytes are still touched.
  void keep(std::string_view text) {
    if (log_.size() > (1u << 16)) log_.clear();
    log_.append(text);
    log_.push_back('\n');
  }

  shop::ShopData& shop_;
  chart::LabelPool& pool_;
  std::string log_;
  std::mt19937 random_{12345};
  int32_t attempt_ = 1;
  int64_t shown_ = 0;
};

}  // namespace fuzz
