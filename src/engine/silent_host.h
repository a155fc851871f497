#pragma once
// A host for running the engine with nobody watching: no trace, no boxes, no
// chart. It reads a fixed method and criterion and draws from its own seeded
// generator the same way the window does. One per thread: it shares nothing.

#include <cstdint>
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
  int random_below(int k) override;

 private:
  std::mt19937 random_;
  int method_ = 0;
  int criterion_ = 0;
};

}  // namespace engine
