/*
 * Builds the exact solver's panel and drives one search at a time: find_optimum loads the shop
 * files, copies the tables and starts a BackgroundJob that runs solver::solve; progress is posted
 * back to job_progressed, and job_finished keeps the result together with the tables and criterion
 * it started from. save_optimum writes that schedule only when asked, while stop and set_folder
 * end a search by deleting its job. optimum_status_text words a result for the label, optionally
 * followed by the shop check's finding for its cause.
 */
#include "ui/comparison/optimum_panel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "comparison/optimum.h"
#include "comparison/shop_on_disk.h"
#include "shop/io_error.h"
#include "shop/shop_files.h"
#include "ui/codec.h"

namespace ui {

namespace {

constexpr int kDefaultLimitSeconds = 10;
constexpr int kMaxLimitSeconds = 3600;
// With the default 10 s limit the bar has 100 steps, and a report at 2.34 s shows lround(23.4) =
// 23.
constexpr int kProgressSteps = 10;  // progress bar steps per second of the limit
// Used instead when a failure budget is set: 250 failures spent of a budget of 1000 give 250 * 100
// / 1000 = 25 steps.
constexpr int kBudgetSteps = 100;   // progress bar steps of a whole budget

QPushButton* make_button(const char* name, const QString& caption) {
  auto* button = new QPushButton(caption);
  button->setObjectName(QLatin1String(name));
  return button;
}

// Shared by the live label in job_progressed and the final status text.
QString gap(int32_t quality, int32_t bound) {
  return QString::fromStdString(comparison::gap_text(quality, bound));
}

}  // namespace

// Makes sure the status ends in a full stop before the cause, so "žádný úplný rozvrh" becomes
// "žádný úplný rozvrh. Příčina: …"; the finding line goes through from_cp1250.
QString optimum_status_text(const solver::Result& result,
                            const std::optional<shop::Finding>& cause) {
  QString status = optimum_status_text(result);
  if (cause) {
    if (!status.endsWith(QLatin1Char('.'))) status += QLatin1Char('.');
    status += QStringLiteral(" Příčina: ") + from_cp1250(shop::finding_line(*cause));
  }
  return status;
}

QString optimum_status_text(const solver::Result& result) {
  // Built for every status but used only by kBestFound and by a cancelled search that has a
  // schedule.
  const QString found = QStringLiteral("nejlepší nalezený %1, mez %2 (odstup %3)")
                            .arg(result.quality)
                            .arg(result.bound)
                            .arg(gap(result.quality, result.bound));
  // Each listed Status returns from its case; the empty string after the switch is reached only
  // for a value outside them.
  switch (result.status) {
    case solver::Status::kOptimal:
      return QStringLiteral("Optimum %1, optimum prokázáno.").arg(result.quality);
    case solver::Status::kBestFound:
      return QStringLiteral("Časový limit: %1.").arg(found);
    case solver::Status::kNoSchedule:
      return QStringLiteral("žádný úplný rozvrh");
    case solver::Status::kNothingYet:
      return QStringLiteral("Časový limit: zatím bez úplného rozvrhu, mez %1.").arg(result.bound);
    case solver::Status::kCancelled:
      return result.hasSchedule ? QStringLiteral("Zrušeno: %1.").arg(found)
                                : QStringLiteral("Zrušeno: zatím bez úplného rozvrhu.");
    case solver::Status::kNotModelled:
      return QStringLiteral("Dílnu nelze modelovat: %1.")
          .arg(result.cause ? from_cp1250(shop::slot_text(*result.cause)) : QString());
  }
  return {};
}

// Save and Cancel start disabled and the bar reads 0 of 1, so it stays empty until a search sets
// its real range; the default message box is show_message_box over the panel.
OptimumPanel::OptimumPanel(std::filesystem::path dir, QWidget* parent)
    : QWidget(parent), dir_(std::move(dir)) {
  setObjectName(QStringLiteral("pnlOptimum"));
  spinLimit = new QSpinBox;
  spinLimit->setObjectName(QStringLiteral("spinLimit"));
  spinLimit->setRange(1, kMaxLimitSeconds);
  spinLimit->setValue(kDefaultLimitSeconds);
  spinLimit->setSuffix(QStringLiteral(" s"));
  btnOptimum = make_button("btnOptimum", QStringLiteral("Hledat optimum"));
  btnOptimumZrusit = make_button("btnOptimumZrusit", QStringLiteral("Zrušit"));
  btnOptimumZrusit->setEnabled(false);
  barOptimum = new QProgressBar;
  barOptimum->setObjectName(QStringLiteral("barOptimum"));
  barOptimum->setRange(0, 1);
  barOptimum->setValue(0);
  barOptimum->setTextVisible(false);
  lblOptimum = new QLabel;
  lblOptimum->setObjectName(QStringLiteral("lblOptimum"));
  lblOptimum->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblOptimum->setWordWrap(true);  // a cause can be a long sentence
  btnUlozitOptimum =
      make_button("btnUlozitOptimum", QStringLiteral("Uložit jako nejlepší variantu"));
  btnUlozitOptimum->setEnabled(false);
  btnUlozitOptimum->setToolTip(
      QStringLiteral("Zapíše rozvrh řešiče do Operace.opt; ukáže ho „Obnovit optimální“."));

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel(QStringLiteral("Optimum – časový limit:")));
  row->addWidget(spinLimit);
  row->addWidget(btnOptimum);
  row->addWidget(barOptimum, 1);
  row->addWidget(btnOptimumZrusit);
  auto* status = new QHBoxLayout;
  status->setContentsMargins(0, 0, 0, 0);
  status->addWidget(lblOptimum, 1);
  status->addWidget(btnUlozitOptimum);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(row);
  layout->addLayout(status);

  connect(btnOptimum, &QPushButton::clicked, this, &OptimumPanel::find_optimum);
  connect(btnOptimumZrusit, &QPushButton::clicked, this, &OptimumPanel::cancel_optimum);
  connect(btnUlozitOptimum, &QPushButton::clicked, this, &OptimumPanel::save_optimum);
  message_box_ = [this](const QString& text) { show_message_box(this, text); };
}

// The search stops and its thread ends while the panel is still whole.
OptimumPanel::~OptimumPanel() { delete job_; }

void OptimumPanel::find_optimum() {
  // One search at a time: a press while one runs does nothing.
  if (job_) return;
  // The check of the same files gives the cause of a search that finds no
  // schedule.
  try {
    // A load error becomes a message box before any member is assigned, so the earlier result,
    // tables and check stay as they were.
    comparison::LoadedShop loaded = comparison::load_shop(dir_);
    // running_tables_ holds the tables of the search under way; tables_ is replaced only when it
    // ends, so tables() keeps matching result() meanwhile.
    running_tables_ = loaded.tables;
    check_ = std::move(loaded.check);
    bytes_ = std::move(loaded.bytes);
  } catch (const shop::IoError& error) {
    message_box_(error_text(error));
    return;
  }
  // The criterion is read once at start; a later change of the window's choice does not affect
  // this search.
  linear_running_ = linear_();
  // The tables and the result belong to the thread until `finished`.
  auto tables = std::make_shared<const shop::ShopData>(running_tables_);
  auto result = std::make_shared<solver::Result>();
  solver::Options options;
  options.linear = linear_running_;
  options.timeLimitSeconds = spinLimit->value();
  options.budget = budget_;
  job_ = new BackgroundJob(
      [this, tables, result, options](BackgroundJob& job) mutable {
        options.cancel = &job.cancelled();
        options.progress = [this, &job](const solver::Progress& progress) {
          // The solver calls this from the job's thread; job_progressed changes widgets, so it is
          // handed over through job.post rather than called directly.
          job.post([this, progress] { job_progressed(progress); });
        };
        *result = solver::solve(*tables, options);
      },
      this);
  // The shared result slot filled by the thread is moved out here once the job reports finished.
  connect(job_, &BackgroundJob::finished, this,
          [this, result] { job_finished(std::move(*result)); });
  // A failure budget gives a fixed 100-step bar; otherwise 10 steps per second of the limit, e.g.
  // 600 steps for 60 s.
  barOptimum->setRange(0,
                       budget_.failures > 0 ? kBudgetSteps : spinLimit->value() * kProgressSteps);
  barOptimum->setValue(0);
  lblOptimum->setText(QStringLiteral("Hledám…"));
  set_running(true);
  job_->start();
}

void OptimumPanel::cancel_optimum() {
  if (job_) job_->cancel();
}

void OptimumPanel::job_progressed(const solver::Progress& progress) {
  const int step = budget_.failures > 0
                       ? static_cast<int>(progress.failures * kBudgetSteps / budget_.failures)
                       : static_cast<int>(std::lround(progress.seconds * kProgressSteps));
  // A report past the limit would overshoot the bar, so the step is capped at its maximum.
  barOptimum->setValue(std::min(barOptimum->maximum(), step));
  const int best = progress.best;
  const int bound = progress.bound;
  // A negative best means no complete schedule yet, so only the bound is shown.
  lblOptimum->setText(best < 0 ? QStringLiteral("Hledám… mez %1.").arg(bound)
                               : QStringLiteral("Hledám… nejlepší nalezený %1, mez %2 (odstup %3).")
                                     .arg(best)
                                     .arg(bound)
                                     .arg(gap(best, bound)));
}

void OptimumPanel::job_finished(solver::Result result) {
  // Waits for the thread to end; deleteLater defers the deletion because this runs from the job's
  // own finished signal.
  job_->wait();
  job_->deleteLater();
  job_ = nullptr;
  result_ = std::move(result);
  // Only now do tables() and linear() switch to the inputs of the search that ended.
  tables_ = running_tables_;
  result_linear_ = linear_running_;
  // A cancelled search shows how far it got.
  if (result_->status != solver::Status::kCancelled) barOptimum->setValue(barOptimum->maximum());
  // cause_finding gets the bytes of the files this search loaded, so the cause matches those files
  // and not a later reading.
  lblOptimum->setText(optimum_status_text(*result_, comparison::cause_finding(*result_, bytes_)));
  set_running(false);
  Q_EMIT optimum_ended();
}

void OptimumPanel::save_optimum() {
  // Without an ended search holding a complete schedule a direct call does nothing, as the button
  // is disabled then.
  if (!result_ || !result_->hasSchedule) return;
  try {
    shop::save_best_schedule(result_->schedule, dir_);
  } catch (const shop::IoError& error) {
    message_box_(error_text(error));
    return;
  }
  // A failed write leaves the status as it was; a successful one restates it without the cause and
  // adds where the schedule went.
  lblOptimum->setText(optimum_status_text(*result_) + QStringLiteral(" Uloženo do Operace.opt."));
}

void OptimumPanel::stop() {
  if (!job_) return;
  delete job_;  // cancels and waits; its posted progress goes with it
  job_ = nullptr;
  set_running(false);
  // Unlike job_finished, no result is kept and optimum_ended is not emitted.
  lblOptimum->setText(QStringLiteral("Zrušeno."));
}

void OptimumPanel::set_folder(std::filesystem::path dir) {
  stop();
  dir_ = std::move(dir);
  // Everything of the other folder goes, so nothing from it can be saved into the new one.
  result_.reset();
  tables_ = {};
  check_ = {};
  bytes_ = {};
  barOptimum->setValue(0);
  lblOptimum->clear();
  btnUlozitOptimum->setEnabled(false);
}

void OptimumPanel::set_running(bool running) {
  btnOptimum->setEnabled(!running);
  spinLimit->setEnabled(!running);
  btnOptimumZrusit->setEnabled(running);
  // Save is enabled only while idle and when the last ended search has a complete schedule.
  btnUlozitOptimum->setEnabled(!running && result_ && result_->hasSchedule);
}

}  // namespace ui
