#include "workbench/controller.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>

#include "chart/layout.h"
#include "engine/hand_scheduling.h"
#include "engine/placement.h"
#include "engine/rules.h"
#include "engine/run.h"
#include "shop/digits.h"
#include "shop/shop_files.h"

namespace workbench {

namespace {

constexpr std::string_view kQualityCaption = "Kvalita rozvrhu: ";
constexpr std::string_view kBestAttemptHint = "Nejlep\x9A\xED pokus: ";  // Nejlepší pokus
constexpr std::string_view kPartDone =
    "D\xEDl je ji\x9E rozvr\x9E"
    "en";  // Díl je již rozvržen

}  // namespace

Controller::Controller(View& view, std::filesystem::path dir) : view_(view), dir_(std::move(dir)) {
  pool_.set_exhausted_handler([this](std::string_view text) { view_.show_message(text); });
}

void Controller::run_handler(const std::function<void()>& steps) {
  try {
    steps();
  } catch (const shop::IoError& error) {
    trial_.abandon();
    history_.abandon();
    view_.show_error(error);
  } catch (const std::exception& error) {
    trial_.abandon();
    history_.abandon();
    view_.show_message(error.what());
  }
}

void Controller::start() {
  run_handler([this] { initialise(); });
  check_shop();
}

void Controller::check_shop() {
  shop_check_ = shop::check_shop_folder(dir_);
  ++shop_check_version_;
}

void Controller::initialise() {
  random_.seed(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  best_quality_ = shop::kNoBestYet;
  attempt_ = 1;
  pool_.free_all();
  shop::load_shop_files(shop_, dir_);
  chart::show_static_layers(pool_, shop_);
  set_quality_visible(false);
  logs::create_history_file(dir_);
}

void Controller::reset_chart() {
  pool_.free_and_hide_all();
  shop::load_shop_files(shop_, dir_);
  chart::show_static_layers(pool_, shop_);
}

void Controller::reset() {
  run_handler([this] {
    reset_chart();
    set_quality_visible(false);
    view_.set_schedule_enabled(true);
  });
  check_shop();
}

void Controller::schedule() {
  view_.set_schedule_enabled(false);
  run_handler([this] {
    logs::open_history(history_, dir_);
    const int repetitions = view_.repetitions();
    const int k = view_.selected_param();
    best_quality_ = shop::kNoBestYet;
    attempt_ = 1;
    if (k == 0) {
      schedule_all(repetitions);
    } else if (k >= 1 && k <= shop_.parts.max) {
      schedule_part(k);
    }
    // Any other k (text typed into cmbParam that names no item): nothing to
    // schedule, and no part slot is looked at.
    history_.close();
  });
}

void Controller::schedule_all(int repetitions) {
  trial_.open(dir_);
  int left = repetitions;
  do {
    --left;
    // A trial log that could not be created ends the request here, with the
    // chart cleared and nothing scheduled.
    if (trial_.creation_failed()) {
      pool_.free_and_hide_all();
      trial_.raise_pending();
    }
    reset_chart();
    const engine::RunResult run = engine::rozvrhni_vse(shop_, *this);
    engine::kvalita_rozvrhu(*this, *this, run.quality, best_quality_);
  } while (left > 0 && view_.method() == engine::kRandomMethod);
  trial_.close();
}

void Controller::schedule_part(int k) {
  shop::TPart& part = shop_.parts[k];
  if (part.nextOp()[0] == '0') {
    view_.show_message(kPartDone);
    return;
  }
  std::string id = "D";
  id.append(shop::int_to_digits(k, 2));
  engine::place_part_by_hand(shop_, *this, id, [this](int j) {
    if (!view_.watching()) return;
    const shop::TOperation& op = shop_.operations[j];
    std::string line = "TForm1.btnRozvrhClick: Nalezena operace ";
    line.append(op.partId()).append(" ").append(op.opNo()).append(" ");
    line.append(op.machineGroup()).append(" ").append(op.duration());
    trace_message(line);
  });
  part.nextOp().set("0");
}

void Controller::restore_best() {
  run_handler([this] {
    initialise();
    restore_best_schedule();
  });
  check_shop();
}

void Controller::restore_best_schedule() {
  shop::BestScheduleReader reader(dir_);
  const int count = shop_.operations.used();
  for (int i = 1; i <= count; ++i) {
    shop::TOperation& op = shop_.operations[i];
    reader.read(op);
    // Drawn on the row it was saved with, written back as a placement writes it.
    const int row = shop::digits_to_int(op.workplace(), 2);
    engine::record_workplace(op, row);
    chart::show_operation_on_machine(pool_, shop_, i, row);
    if (view_.watching()) {
      std::string text = "Zobrazena operace ";
      text.append(shop::int_to_digits(i, 2)).append(" Pracoviste ").append(op.workplace());
      view_.show_message(text);
    }
  }
  reader.close();
}

bool Controller::tracing() const { return view_.history() || view_.watching(); }

void Controller::trace_message(std::string_view line) {
  if (view_.history()) history_.write_line(line);
  if (view_.watching()) {
    // The line is on disk before the box waits for the user.
    if (view_.history()) history_.flush();
    view_.show_message(line);
  }
}

void Controller::message_box(std::string_view text) { view_.show_message(text); }

void Controller::operation_placed(int operationSlot, int machineRow) {
  chart::show_operation_on_machine(pool_, shop_, operationSlot, machineRow);
}

int Controller::method() const { return view_.method(); }
int Controller::criterion() const { return view_.criterion(); }
bool Controller::watching() const { return view_.watching(); }

void Controller::set_quality_visible(bool visible) {
  if (quality_.visible == visible) return;
  quality_.visible = visible;
  ++quality_.version;
}

void Controller::show_quality(int32_t quality, int32_t best, std::optional<int32_t> bestAttempt) {
  if (bestAttempt) set_quality_text(quality_.hint, kBestAttemptHint, {*bestAttempt});
  set_quality_text(quality_.caption, kQualityCaption, {quality, best});
}

void Controller::set_quality_text(std::string& text, std::string_view prefix,
                                  std::initializer_list<int32_t> numbers) {
  // Each number by its last four digits, "/" between them; built without a
  // heap block, since a request shows up to 50000 scores.
  std::array<char, 64> shown;
  char* out = std::copy(prefix.begin(), prefix.end(), shown.begin());
  for (const int32_t number : numbers) {
    if (out != shown.begin() + prefix.size()) *out++ = '/';
    const std::string digits = shop::int_to_digits(number, 4);  // short: no heap block
    out = std::copy(digits.begin(), digits.end(), out);
  }
  const std::string_view view(shown.data(), static_cast<std::size_t>(out - shown.data()));
  if (text == view) return;
  text.assign(view);
  ++quality_.version;
}

void Controller::write_trial_line(std::string_view line) { trial_.write_line(line); }

void Controller::save_best_schedule() { shop::save_best_schedule(shop_, dir_); }

int Controller::random_below(int k) {
  if (k <= 1) return 0;
  return std::uniform_int_distribution<int>(0, k - 1)(random_);
}

}  // namespace workbench
