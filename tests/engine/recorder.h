#pragma once
// Test doubles for the engine: a Host that records every call in order, and
// a few helpers to build shops from record lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host.h"
#include "engine/quality.h"
#include "engine/run.h"
#include "shop/io_error.h"
#include "shop/records.h"

namespace engine_test {

// Thrown by the recorder when a run sends far more lines than any shop can
// need, so a loop that does not end fails the test instead of hanging it.
struct RunawayLoop : std::runtime_error {
  RunawayLoop() : std::runtime_error("runaway loop") {}
};

class Recorder : public engine::Host, public engine::RunRecord {
 public:
  // The shop the engine works on; the recorder only watches the calls.
  explicit Recorder(const shop::ShopData&) {}

  // Settings of the window controls.
  bool history = true;                // "Historie": trace lines are wanted
  bool watch = false;                 // "Sledovat"
  mutable std::deque<int> methods;    // "Metoda" per read; the last one stays
  int method_index = 0;               // used when `methods` is empty
  int criterion_index = 0;            // "Kritérium"
  std::deque<int> draws;              // results of random_below, in order; then...
  std::mt19937* generator = nullptr;  // ...uniform draws from this, or 0
  int32_t attempt_counter = 1;

  // Failures on demand: throw shop::IoError at the n-th trace line (1-based).
  int fail_at_trace = 0;
  bool fail_trial = false;
  bool fail_save = false;
  std::size_t line_limit = 2'000'000;

  // Everything the engine did, in order: "T <line>", "B <box>", "draw op row",
  // "visible 1", "quality <quality> <best>[ best attempt <n>]", "trial <line>",
  // "save", "random k".
  std::vector<std::string> events;
  std::vector<std::string> lines;  // the trace lines alone
  mutable int method_reads = 0;

  bool tracing() const override { return history || watch; }
  void trace_message(std::string_view line) override {
    if (fail_at_trace > 0 && static_cast<int>(lines.size()) + 1 == fail_at_trace) {
      throw shop::IoError("rozvrh.prn", "disk full");
    }
    if (lines.size() >= line_limit) throw RunawayLoop();
    lines.emplace_back(line);
    events.push_back("T " + std::string(line));
  }
  void message_box(std::string_view text) override { events.push_back("B " + std::string(text)); }

  void operation_placed(int operationSlot, int machineRow) override {
    events.push_back("draw " + std::to_string(operationSlot) + " " + std::to_string(machineRow));
  }

  int method() const override {
    ++method_reads;
    if (methods.empty()) return method_index;
    const int m = methods.front();
    if (methods.size() > 1) methods.pop_front();
    return m;
  }
  int criterion() const override { return criterion_index; }
  bool watching() const override { return watch; }

  void set_quality_visible(bool visible) override {
    events.push_back(std::string("visible ") + (visible ? "1" : "0"));
  }
  void show_quality(int32_t quality, int32_t best, std::optional<int32_t> bestAttempt) override {
    std::string event = "quality " + std::to_string(quality) + " " + std::to_string(best);
    if (bestAttempt) event += " best attempt " + std::to_string(*bestAttempt);
    events.push_back(event);
  }
  void write_trial_line(std::string_view line) override {
    if (fail_trial) throw shop::IoError("vysl/OptPrub001.txt", "disk full");
    events.push_back("trial " + std::string(line));
  }
  void save_best_schedule() override {
    if (fail_save) throw shop::IoError("Operace.opt", "disk full");
    events.push_back("save");
  }
  int random_below(int k) override {
    events.push_back("random " + std::to_string(k));
    if (draws.empty()) {
      return generator ? std::uniform_int_distribution<int>(0, k - 1)(*generator) : 0;
    }
    const int r = draws.front();
    draws.pop_front();
    EXPECT_TRUE(r >= 0 && r < k) << "draw " << r << " for k = " << k;
    return r;
  }
  int32_t attempt() const override { return attempt_counter; }
  void advance_attempt() override { attempt_counter = engine::next_attempt(attempt_counter); }

  // Events other than trace lines.
  std::vector<std::string> actions() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e.rfind("T ", 0) != 0) out.push_back(e);
    }
    return out;
  }
};

// A run and the request's record of it, as the window's request does them.
template <class Host>
engine::Unfinished run_and_record(shop::ShopData& shop, Host& host, int32_t& quality,
                                  int32_t& best) {
  const engine::RunResult run = engine::rozvrhni_vse(shop, host);
  quality = run.quality;
  engine::kvalita_rozvrhu(host, host, run.quality, best);
  return run.unfinished;
}

// The score of the tables by the host's "Kritérium", and the record of it.
inline void score_and_record(const shop::ShopData& shop, Recorder& host,
                             const engine::Unfinished& unfinished, int32_t& quality,
                             int32_t& best) {
  quality = engine::schedule_quality(shop, unfinished, host.criterion() == 0);
  engine::kvalita_rozvrhu(host, host, quality, best);
}

// Copies a line (without CR LF) into a record; CR LF is appended.
template <class Record>
void put(Record& record, std::string_view line) {
  std::string bytes(line);
  bytes += "\r\n";
  ASSERT_EQ(bytes.size(), Record::size) << "record line: " << line;
  std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
}

template <class Table>
void fill(Table& table, std::initializer_list<std::string_view> lines) {
  table.count = 0;
  for (auto line : lines) put(table[++table.count], line);
}

template <class Record>
std::string text_of(const Record& record) {
  return std::string(record.bytes.begin(), record.bytes.end() - 2);
}

// Lines of a CR LF text file.
inline std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  std::ostringstream all;
  all << in.rdbuf();
  const std::string bytes = all.str();
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", from);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(from));
      break;
    }
    lines.push_back(bytes.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

}  // namespace engine_test
