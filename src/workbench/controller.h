#pragma once
// The window's work without the widgets: start-up, "Reset", "Rozvrhnout",
// "Obnovit optimální", the logs, the engine's host and the record of each
// run (engine::RunRecord). It owns what lives across requests (shop tables,
// label pool, quality label, bestQuality, attempt, the open history file and
// trial log, the random source) and reads the controls through View. Files
// are found in `dir`.
//
// Every handler ends at the first shop::IoError: the files it opened are
// closed without further checks, the error goes to View::show_error, and what
// was done before stays done.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "chart/label_pool.h"
#include "engine/hand_scheduling.h"
#include "engine/host.h"
#include "engine/quality.h"
#include "engine/rules.h"
#include "logs/logs.h"
#include "logs/text_file.h"
#include "plan/figures.h"
#include "shop/records.h"
#include "shop/score.h"
#include "shop/shop_check.h"
#include "workbench/view.h"

namespace workbench {

// The "Metoda" item "Náhodně": the one method a request repeats.
inline constexpr int kRandomMethod = engine::kRandomMethod;

// lblKvalita as plain data; the window copies it like the pool labels.
struct QualityLabel {
  bool visible = true;
  std::string caption;  // windows-1250
  std::string hint;
  uint64_t version = 0;
};

class Controller final : public engine::Host, public engine::RunRecord {
 public:
  Controller(View& view, std::filesystem::path dir);

  // Start-up: seed the random source, bestQuality 9999 and attempt 1,
  // free the pool (labels keep showing), load the shop, draw the static
  // layers, hide the quality label, recreate rozvrh.prn. Then the shop check.
  void start();
  // Makes dir the working folder and shows its shop: as "Reset" does, or
  // with the whole initialisation when dir has no rozvrh.prn yet (it creates
  // it). A folder that holds none of the four shop files (a shop not saved
  // yet) shows an empty chart and no box; its shop check says what is missing.
  void open_folder(std::filesystem::path dir);
  // "Reset": redraw the chart from the files, hide the quality label, enable
  // "Rozvrhnout". Then the shop check.
  void reset();
  // "Rozvrhnout": one scheduling request. Leaves "Rozvrhnout" disabled.
  void schedule();
  // "Obnovit optimální": start(), then the best schedule from Operace.opt.
  // Then the shop check. A saved record whose part, operation number, group
  // or duration differs from the loaded operation in its slot ends it with a
  // box naming the first such record and field; then no plan is shown.
  void restore_best();

  // The operation slots placed by the last "Obnovit optimální", until the
  // next load of the shop files. A hand request works around them.
  const engine::KeptPlaces& restored_places() const { return restored_; }

  // The shop check of the last load the user started (start-up, "Reset",
  // "Obnovit optimální"), whether the load succeeded or not. It only reads:
  // no file, box or trace line comes of it, and the runs never see it.
  const shop::FolderCheck& shop_check() const { return shop_check_; }
  uint64_t shop_check_version() const { return shop_check_version_; }

  const chart::LabelPool& pool() const { return pool_; }
  // The figures of the plan the chart shows: the last run of a request, the
  // restored best schedule, or a part placed by hand; Source::kNone while
  // nothing scheduled is drawn. Computed when a handler has drawn a plan,
  // never per run; the version moves with every change.
  const plan::Figures& plan() const { return plan_; }
  uint64_t plan_version() const { return plan_version_; }
  // The shop tables as the files gave them at the last load.
  const shop::ShopData& loaded_shop() const { return loaded_; }
  const QualityLabel& quality_label() const { return quality_; }
  shop::ShopData& shop() { return shop_; }
  int32_t best_quality() const { return best_quality_; }
  const std::filesystem::path& dir() const { return dir_; }

  // Called after every run of a "Vše" request with the number of runs made;
  // false makes that run the request's last, which then ends as after its
  // last repetition. Unset, every repetition runs.
  void set_after_run(std::function<bool(int runs)> hook) { after_run_ = std::move(hook); }
  // Takes from `other` (on the same folder, between requests) what a request
  // works on and leaves: the shop tables, the chart, the quality label, the
  // plan, the best score, the attempt counter and the random source.
  void take_request_state(const Controller& other);

  // Replaces the clock seed of the last initialisation so that a bench or a
  // test can repeat the same random draws. The program itself never calls it.
  void seed_random(std::mt19937::result_type seed) { random_.seed(seed); }

  // engine::Host: the trace, the controls, the random source, the chart.
  bool tracing() const override;
  void trace_message(std::string_view line) override;
  void message_box(std::string_view text) override;
  void operation_placed(int operationSlot, int machineRow) override;
  int method() const override;
  int criterion() const override;
  bool watching() const override;
  int random_below(int k) override;
  // engine::RunRecord: the request's record of its runs.
  void set_quality_visible(bool visible) override;
  void show_quality(int32_t quality, int32_t best, std::optional<int32_t> bestAttempt) override;
  void write_trial_line(std::string_view line) override;
  void save_best_schedule() override;
  int32_t attempt() const override { return attempt_; }
  void advance_attempt() override { attempt_ = engine::next_attempt(attempt_); }

 private:
  void run_handler(const std::function<void()>& steps);
  void initialise();
  // reset_chart: frees and hides the whole pool, reloads the shop files and
  // draws the static layers. A load failure leaves the chart empty.
  void reset_chart();
  // The label's text: prefix, then numbers by their last four digits.
  void set_quality_text(std::string& text, std::string_view prefix,
                        std::initializer_list<int32_t> numbers);
  void schedule_all(int repetitions);
  void schedule_part(int k);
  void restore_best_schedule();
  void load_shop();
  void check_shop();
  void set_plan(plan::Figures figures);

  View& view_;
  std::filesystem::path dir_;
  shop::ShopData shop_;
  shop::ShopData loaded_;  // shop_ as the last load left it
  plan::Figures plan_;
  uint64_t plan_version_ = 0;
  engine::KeptPlaces restored_;
  chart::LabelPool pool_;
  QualityLabel quality_;
  int32_t best_quality_ = shop::kNoBestYet;
  int32_t attempt_ = 1;
  logs::TextFile history_;
  logs::TrialLog trial_;
  std::mt19937 random_;
  shop::FolderCheck shop_check_;
  uint64_t shop_check_version_ = 0;
  std::function<bool(int runs)> after_run_;
};

}  // namespace workbench
