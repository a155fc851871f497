#include "workbench/controller.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "chart/layout.h"
#include "engine/hand_scheduling.h"
#include "engine/placement.h"
#include "engine/rules.h"
#include "engine/run.h"
#include "shop/czech.h"
#include "shop/digits.h"
#include "shop/shop_files.h"

namespace workbench {

namespace {

constexpr std::string_view kQualityCaption = "Kvalita rozvrhu: ";
constexpr std::string_view kBestAttemptHint = "Nejlep\x9A\xED pokus: ";  // Nejlepší pokus
constexpr std::string_view kPartDone =
    "D\xEDl je ji\x9E rozvr\x9E"
    "en";  // Díl je již rozvržen

bool fs_exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// The first saved record that differs from the loaded operation in its slot,
// in a field that fixes what the record stands for: the message naming it,
// empty when they all agree.
std::string first_stale_record(const shop::ShopData& shop,
                               const std::vector<shop::TOperation>& saved) {
  struct Compared {
    std::string_view (*field)(const shop::TOperation&);
    const char* what;  // UTF-8, as "záznam N má …"
  };
  static constexpr Compared kCompared[] = {
      {[](const shop::TOperation& op) { return op.partId().str(); }, "díl"},
      {[](const shop::TOperation& op) { return op.opNo().str(); }, "číslo operace"},
      {[](const shop::TOperation& op) { return op.machineGroup().str(); }, "skupinu strojů"},
      {[](const shop::TOperation& op) { return op.duration().str(); }, "dobu"},
  };
  for (std::size_t k = 0; k < saved.size(); ++k) {
    const shop::TOperation& loaded = shop.operations[static_cast<int>(k) + 1];
    for (const Compared& compared : kCompared) {
      const std::string_view was = compared.field(saved[k]);
      const std::string_view is = compared.field(loaded);
      if (was == is) continue;
      const std::string record = std::to_string(k + 1);
      std::string text = shop::cp1250("Operace.opt nepatří k Operace.txt: záznam " + record +
                                      " má " + compared.what + " „");
      text.append(was).append(shop::cp1250("“, operace " + record + " v Operace.txt „"));
      text.append(is).append(shop::cp1250("“. Rozvrh se nezobrazí."));
      return text;
    }
  }
  return {};
}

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
  load_shop();
  chart::show_static_layers(pool_, shop_);
  set_quality_visible(false);
  logs::create_history_file(dir_);
}

void Controller::load_shop() {
  // Whatever a restore placed is forgotten with the tables it was placed in,
  // and the plan drawn from them leaves the screen.
  restored_.reset();
  if (plan_.source != plan::Source::kNone) set_plan({});
  shop::load_shop_files(shop_, dir_);
  loaded_ = shop_;
}

void Controller::set_plan(plan::Figures figures) {
  plan_ = std::move(figures);
  ++plan_version_;
}

void Controller::take_request_state(const Controller& other) {
  shop_ = other.shop_;
  loaded_ = other.loaded_;
  plan_ = other.plan_;
  plan_version_ = other.plan_version_;
  restored_ = other.restored_;
  pool_ = other.pool_;
  // The copy's box is this controller's view.
  pool_.set_exhausted_handler([this](std::string_view text) { view_.show_message(text); });
  quality_ = other.quality_;
  best_quality_ = other.best_quality_;
  attempt_ = other.attempt_;
  random_ = other.random_;
}

void Controller::reset_chart() {
  pool_.free_and_hide_all();
  load_shop();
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

void Controller::open_folder(std::filesystem::path dir) {
  dir_ = std::move(dir);
  const bool any_shop_file =
      std::ranges::any_of(std::array{shop::kPartsFile, shop::kOperationsFile, shop::kMachinesFile,
                                     shop::kCapacitiesFile},
                          [&](const char* name) { return fs_exists(dir_ / name); });
  if (!any_shop_file) {
    pool_.free_and_hide_all();
    restored_.reset();
    shop_ = shop::ShopData{};
    set_quality_visible(false);
    check_shop();
    return;
  }
  if (fs_exists(dir_ / "rozvrh.prn")) {
    reset();
  } else {
    start();
  }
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
  engine::Unfinished unfinished;
  int32_t last_attempt = 0;
  int left = repetitions;
  int runs = 0;
  bool go_on = true;
  do {
    --left;
    // A trial log that could not be created ends the request here, with the
    // chart cleared and nothing scheduled.
    if (trial_.creation_failed()) {
      pool_.free_and_hide_all();
      trial_.raise_pending();
    }
    reset_chart();
    const int32_t attempt = attempt_;
    const engine::RunResult run = engine::rozvrhni_vse(shop_, *this);
    engine::kvalita_rozvrhu(*this, *this, run.quality, best_quality_);
    unfinished = run.unfinished;
    last_attempt = attempt;
    go_on = !after_run_ || after_run_(++runs);
  } while (go_on && left > 0 && view_.method() == engine::kRandomMethod);
  // The chart shows the last run; its figures follow it.
  set_plan(plan::of_run(loaded_, shop_, unfinished, last_attempt));
  trial_.close();
}

void Controller::schedule_part(int k) {
  shop::TPart& part = shop_.parts[k];
  std::string id = "D";
  id.append(shop::int_to_digits(k, 2));
  if (part.nextOp()[0] == '0' || engine::all_kept(shop_, restored_, id)) {
    view_.show_message(kPartDone);
    return;
  }
  // A restored plan holds: the machines are busy until its work on them ends.
  engine::occupy_kept_places(shop_, restored_);
  engine::place_part_by_hand(
      shop_, *this, id,
      [this](int j) {
        if (!view_.watching()) return;
        const shop::TOperation& op = shop_.operations[j];
        std::string line = "TForm1.btnRozvrhClick: Nalezena operace ";
        line.append(op.partId()).append(" ").append(op.opNo()).append(" ");
        line.append(op.machineGroup()).append(" ").append(op.duration());
        trace_message(line);
      },
      restored_);
  part.nextOp().set("0");
  set_plan(plan::of_placed(loaded_, shop_, plan::Source::kByHand));
}

void Controller::restore_best() {
  run_handler([this] {
    initialise();
    restore_best_schedule();
  });
  check_shop();
}

void Controller::restore_best_schedule() {
  // Every record is read and compared before any is shown: a schedule saved
  // for other operations is not drawn over this table.
  const int count = shop_.operations.used();
  std::vector<shop::TOperation> saved(static_cast<std::size_t>(count));
  std::size_t read = 0;
  std::optional<shop::IoError> short_file;
  {
    shop::BestScheduleReader reader(dir_);
    try {
      for (; read < saved.size(); ++read) reader.read(saved[read]);
      reader.close();
    } catch (const shop::IoError& error) {
      short_file = error;
    }
  }
  saved.resize(read);
  if (const std::string stale = first_stale_record(shop_, saved); !stale.empty()) {
    // No plan: also the bars of an earlier request, which the initialisation
    // freed without hiding, go.
    for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot) {
      if (!pool_.taken(slot) && pool_.state(slot).visible) pool_.label(slot).visible = false;
    }
    if (short_file) throw *short_file;
    view_.show_message(stale);
    return;
  }
  for (int i = 1; i <= static_cast<int>(saved.size()); ++i) {
    shop::TOperation& op = shop_.operations[i];
    op = saved[static_cast<std::size_t>(i - 1)];
    if (op.start().str() != "000" || op.end().str() != "000") restored_.set(i);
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
  // What was read is on the chart, also when the file ended early.
  set_plan(plan::of_placed(loaded_, shop_, plan::Source::kRestored));
  if (short_file) throw *short_file;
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
