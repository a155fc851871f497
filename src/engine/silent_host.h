#pragma once
// A host for running the engine with nobody watching: no trace, no boxes, no
// chart, no labels, no trial log, no save. It reads a fixed method and
// criterion, keeps its own attempt counter and draws from its own seeded
// generator the same way the window does. One per thread: it shares nothing.

#include <cstdint>
#include <optional>
#include <random>

#include "engine/host.h"

namespace engine {

class SilentHost : public Host {
 public:
  explicit SilentHost(std::mt19937::result_type seed) : random_(seed) {}

  void set_method(int method) { method_ = method; }
  void set_criterion(int criterion) { criterion_ = criterion; }

  bool tracing() const override { return false; }
  void trace_message(std::string_view) override {}
  void message_box(std::string_view) override {}
  void operation_placed(int, int) override {}
  int method() const override { return method_; }
  int criterion() const override { return criterion_; }
  bool watching() const override { return false; }
  void set_quality_visible(bool) override {}
  void show_quality(int32_t, int32_t, std::optional<int32_t>) override {}
  void write_trial_line(std::string_view) override {}
  void save_best_schedule() override {}
  int random_below(int k) override;
  int32_t attempt() const override { return attempt_; }
  void advance_attempt() override { attempt_ = next_attempt(attempt_); }

 private:
  std::mt19937 random_;
  int method_ = 0;
  int criterion_ = 0;
  int32_t attempt_ = 1;
};

}  // namespace engine
