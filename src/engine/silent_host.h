#pragma once
// A host for running the engine with nobody watching: no trace, no boxes, no
// labels, no trial log, no save. It records the machine row in the operation
// as the chart would, reads a fixed method and criterion, keeps its own
// attempt counter and draws from its own seeded generator the same way the
// window does. One per thread: it shares nothing.

#include <random>

#include "engine/host.h"
#include "shop/records.h"

namespace engine {

class SilentHost : public Host {
 public:
  SilentHost(shop::ShopData& shop, std::mt19937::result_type seed) : shop_(shop), random_(seed) {}

  void set_method(int method) { method_ = method; }
  void set_criterion(int criterion) { criterion_ = criterion; }

  bool tracing() const override { return false; }
  void trace_message(std::string_view) override {}
  void message_box(std::string_view) override {}
  void show_operation_on_machine(int operationSlot, int machineRow) override;
  int method() const override { return method_; }
  int criterion() const override { return criterion_; }
  bool watching() const override { return false; }
  void set_quality_visible(bool) override {}
  void set_quality_caption(std::string_view) override {}
  void set_quality_hint(std::string_view) override {}
  void write_trial_line(std::string_view) override {}
  void save_best_schedule() override {}
  int random_below(int k) override;
  int32_t& attempt() override { return attempt_; }

 private:
  shop::ShopData& shop_;
  std::mt19937 random_;
  int method_ = 0;
  int criterion_ = 0;
  int32_t attempt_ = 1;
};

}  // namespace engine
