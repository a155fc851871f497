/*
 * Runs one comparison of the engine's fixed rules and random runs, shows its table and histogram,
 * and draws the latest trial log's progress. compare() loads the tables and starts a BackgroundJob
 * whose throttled progress comes back through post() to job_progressed(). job_finished() takes the
 * result on the window's thread. show_result() rebuilds the table and histogram from result_ and
 * the optimum panel's solver result for the criterion on show, and it runs after a comparison, a
 * criterion change, a solver end and a folder change. job_ is the only job in flight; deleting it
 * cancels the job and waits for it, so set_folder, closeEvent and the destructor remove it before
 * the state it captures goes.
 */
#include "ui/comparison/comparison_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <chrono>

#include "comparison/optimum.h"
#include "comparison/shop_on_disk.h"
#include "logs/logs.h"
#include "logs/trial_log.h"
#include "shop/io_error.h"
#include "shop/shop_files.h"
#include "ui/codec.h"
#include "ui/comparison/charts.h"
#include "ui/findings_text.h"
#include "ui/png_file.h"
#include "ui/save_dialog.h"

namespace ui {

namespace {

// Progress is posted at most once per 50 ms, but the final step (done == total) is always posted.
constexpr auto kProgressEvery = std::chrono::milliseconds(50);

QPushButton* make_button(const char* name, const QString& caption) {
  auto* button = new QPushButton(caption);
  button->setObjectName(QLatin1String(name));
  return button;
}

// "Optimum" with what is known of it.
QString optimum_row_name(const solver::Result& result) {
  // kOptimal is shown as proven. kCancelled and every other status (best found and the rest) carry
  // the solver's bound in the name.
  switch (result.status) {
    case solver::Status::kOptimal:
      return QStringLiteral("Optimum (prokázáno)");
    case solver::Status::kCancelled:
      return QStringLiteral("Optimum (zrušeno, mez %1)").arg(result.bound);
    default:
      return QStringLiteral("Optimum (nejlepší nalezený, mez %1)").arg(result.bound);
  }
}

QChartView* make_chart_view(const char* name) {
  // Each view starts with an empty chart, so later code can always delete view->chart() after
  // replacing it.
  auto* view = new QChartView(new QChart);
  view->setObjectName(QLatin1String(name));
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumHeight(260);
  return view;
}

}  // namespace

ComparisonWindow::ComparisonWindow(std::filesystem::path dir, QWidget* parent)
    : QWidget(parent, Qt::Window), dir_(std::move(dir)) {
  setObjectName(QStringLiteral("Porovnani"));
  setWindowTitle(QStringLiteral("Porovnání"));
  resize(1120, 760);  // room for all seven column headers

  spinBehy = new QSpinBox;
  spinBehy->setObjectName(QStringLiteral("spinBehy"));
  spinBehy->setRange(1, comparison::kMaxRandomRuns);
  spinBehy->setSingleStep(10);
  spinBehy->setValue(1000);
  cmbKriterium = new QComboBox;
  cmbKriterium->setObjectName(QStringLiteral("cmbKriterium"));
  cmbKriterium->addItems({QStringLiteral("Lineární"), QStringLiteral("Kvadratické")});
  btnPorovnat = make_button("btnPorovnat", QStringLiteral("Porovnat"));
  btnZrusit = make_button("btnZrusit", QStringLiteral("Zrušit"));
  btnZrusit->setEnabled(false);
  barPostup = new QProgressBar;
  barPostup->setObjectName(QStringLiteral("barPostup"));
  // A 0..1 range at 0 shows an empty bar before the first comparison.
  barPostup->setRange(0, 1);
  barPostup->setValue(0);
  lblStav = new QLabel;
  lblStav->setObjectName(QStringLiteral("lblStav"));

  auto* controls = new QHBoxLayout;
  controls->addWidget(new QLabel(QStringLiteral("Náhodných běhů:")));
  controls->addWidget(spinBehy);
  controls->addWidget(new QLabel(QStringLiteral("Kritérium náhodných běhů:")));
  controls->addWidget(cmbKriterium);
  controls->addWidget(btnPorovnat);
  controls->addWidget(barPostup, 1);
  controls->addWidget(btnZrusit);

  lblDilna = new QLabel;
  lblDilna->setObjectName(QStringLiteral("lblDilna"));
  // Plain text, so the shop check's findings are never read as rich text.
  lblDilna->setTextFormat(Qt::PlainText);
  tblVysledky = new QTableView;
  tblVysledky->setObjectName(QStringLiteral("tblVysledky"));
  tblVysledky->setModel(&model_);
  tblVysledky->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  tblVysledky->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tblVysledky->setEditTriggers(QAbstractItemView::NoEditTriggers);
  btnKopirovat = make_button("btnKopirovat", QStringLiteral("Kopírovat tabulku"));

  chvHistogram = make_chart_view("chvHistogram");
  btnUlozitHistogram = make_button("btnUlozitHistogram", QStringLiteral("Uložit PNG…"));
  chvPrubeh = make_chart_view("chvPrubeh");
  btnPrubeh = make_button("btnPrubeh", QStringLiteral("Načíst poslední záznam pokusů"));
  btnUlozitPrubeh = make_button("btnUlozitPrubeh", QStringLiteral("Uložit PNG…"));

  auto* tablePane = new QWidget;
  auto* tableLayout = new QVBoxLayout(tablePane);
  tableLayout->setContentsMargins(0, 0, 0, 0);
  tableLayout->addWidget(lblDilna);
  tableLayout->addWidget(tblVysledky);
  auto* tableButtons = new QHBoxLayout;
  tableButtons->addWidget(lblStav, 1);
  tableButtons->addWidget(btnKopirovat);
  tableLayout->addLayout(tableButtons);

  auto* histogramPane = new QWidget;
  auto* histogramLayout = new QVBoxLayout(histogramPane);
  histogramLayout->addWidget(chvHistogram, 1);
  auto* histogramButtons = new QHBoxLayout;
  histogramButtons->addStretch(1);
  histogramButtons->addWidget(btnUlozitHistogram);
  histogramLayout->addLayout(histogramButtons);

  auto* progressPane = new QWidget;
  auto* progressLayout = new QVBoxLayout(progressPane);
  progressLayout->addWidget(chvPrubeh, 1);
  auto* progressButtons = new QHBoxLayout;
  progressButtons->addWidget(btnPrubeh);
  progressButtons->addStretch(1);
  progressButtons->addWidget(btnUlozitPrubeh);
  progressLayout->addLayout(progressButtons);

  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("tabObrazky"));
  tabs->addTab(histogramPane, QStringLiteral("Histogram"));
  tabs->addTab(progressPane, QStringLiteral("Průběh"));

  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->addWidget(tablePane);
  splitter->addWidget(tabs);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);

  optimum = new OptimumPanel(dir_);
  // The panel reads the criterion through this callback when it needs it. Index 0 is linear.
  optimum->set_criterion([this] { return cmbKriterium->currentIndex() == 0; });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(optimum);
  layout->addWidget(splitter, 1);

  connect(btnPorovnat, &QPushButton::clicked, this, &ComparisonWindow::compare);
  connect(btnZrusit, &QPushButton::clicked, this, &ComparisonWindow::cancel);
  connect(btnPrubeh, &QPushButton::clicked, this, &ComparisonWindow::load_trial_log);
  connect(btnKopirovat, &QPushButton::clicked, this, &ComparisonWindow::copy_table);
  connect(btnUlozitHistogram, &QPushButton::clicked, this, &ComparisonWindow::save_histogram);
  connect(btnUlozitPrubeh, &QPushButton::clicked, this, &ComparisonWindow::save_progress);
  // A criterion change redraws from the stored runs, which hold both qualities, without running
  // again.
  connect(cmbKriterium, &QComboBox::currentIndexChanged, this, [this] { show_result(); });
  // When the solver ends, the shop check comes from the panel and its row joins the table.
  connect(optimum, &OptimumPanel::optimum_ended, this, [this] {
    show_shop_check(optimum->shop_check());
    show_result();
  });
  show_shop_check(shop::check_shop_folder(dir_));

  message_box_ = [this](const QString& text) { show_message_box(this, text); };
  // The panel's boxes go through message_box_ at call time, so whatever message_box_ holds then
  // serves both.
  optimum->set_message_box([this](const QString& text) { message_box_(text); });
  save_path_ = [this](const QString& suggested) {
    return ask_png_path(this, QStringLiteral("Uložit obrázek"), suggested);
  };
}

// The runs stop and their thread ends while the window is still whole.
ComparisonWindow::~ComparisonWindow() { delete job_; }

void ComparisonWindow::set_folder(std::filesystem::path dir) {
  // The panel switches folders first. Then a running comparison is deleted, which cancels it and
  // waits, so no progress or result for the old folder arrives.
  optimum->set_folder(dir);
  if (job_) {
    delete job_;  // cancels and waits; its posted progress goes with it
    job_ = nullptr;
    set_running(false);
  }
  dir_ = std::move(dir);
  // Results, counters and charts of the old folder are cleared before the new folder's check is
  // shown.
  result_.reset();
  trial_runs_ = 0;
  barPostup->setValue(0);
  lblStav->clear();
  show_result();
  for (QChartView* view : {chvHistogram, chvPrubeh}) {
    QChart* old = view->chart();
    // The view gets its new chart before the old one is deleted.
    view->setChart(new QChart);
    delete old;
  }
  show_shop_check(shop::check_shop_folder(dir_));
}

void ComparisonWindow::compare() {
  // Only one comparison runs at a time.
  if (job_) return;
  // The tables are read once, here; every run restores them from this copy.
  comparison::LoadedShop loaded;
  try {
    loaded = comparison::load_shop(dir_);
  } catch (const shop::IoError& error) {
    message_box_(error_text(error));
    return;
  }
  show_shop_check(loaded.check);
  const shop::ShopData& tables = loaded.tables;
  // A set seed_ repeats a comparison; without one the clock gives a new seed each time.
  const auto seed = seed_.value_or(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  const int runs = spinBehy->value();
  // The runner and the result belong to the thread until `finished`.
  auto runner = std::make_shared<comparison::ComparisonRunner>(tables, seed);
  auto result = std::make_shared<comparison::ComparisonResult>();
  job_ = new BackgroundJob(
      [this, runner, result, runs, hook = run_hook_](BackgroundJob& job) {
        auto last = std::chrono::steady_clock::now();
        *result = runner->run(runs, job.cancelled(), [&](int done, int total) {
          // The hook is copied into the job and runs on the worker thread for every step, before
          // the throttle.
          if (hook) hook(done);
          const auto now = std::chrono::steady_clock::now();
          if (done != total && now - last < kProgressEvery) return;
          last = now;
          // Widgets are touched only on the window's thread, so the update is posted rather than
          // made here.
          job.post([this, done, total] { job_progressed(done, total); });
        });
      },
      this);
  // finished comes after every posted progress call, so the result is complete when it is moved
  // out.
  connect(job_, &BackgroundJob::finished, this,
          [this, result] { job_finished(std::move(*result)); });
  // The total counts the rule runs too: with 1000 random runs the bar goes to kRuleCount + 1000.
  barPostup->setRange(0, comparison::kRuleCount + runs);
  barPostup->setValue(0);
  lblStav->setText(QStringLiteral("Probíhá porovnání…"));
  set_running(true);
  job_->start();
}

void ComparisonWindow::cancel() {
  if (job_) job_->cancel();
}

void ComparisonWindow::job_progressed(int done, int total) {
  barPostup->setRange(0, total);
  barPostup->setValue(done);
}

void ComparisonWindow::job_finished(comparison::ComparisonResult result) {
  // The thread has already ended, so wait() returns at once. deleteLater() is used because this
  // handler runs inside the job's own signal.
  job_->wait();
  job_->deleteLater();
  job_ = nullptr;
  if (result.cancelled) {
    // A cancelled comparison leaves the last complete one on show.
    lblStav->setText(
        QStringLiteral("Zrušeno po %1 z %2 běhů.").arg(result.runs_done).arg(barPostup->maximum()));
  } else {
    result_ = std::move(result);
    barPostup->setValue(barPostup->maximum());
    lblStav->setText(QStringLiteral("Hotovo: %1 náhodných běhů.").arg(result_->random.size()));
    show_result();
  }
  set_running(false);
  // Emitted after the window is idle again, so listeners see it ready for another comparison.
  Q_EMIT comparison_ended();
}

void ComparisonWindow::show_result() {
  const bool linear = cmbKriterium->currentIndex() == 0;
  std::vector<ComparisonRow> rows;
  if (result_) rows = comparison_rows(*result_, linear);
  // The solver's row, and the distance of every row to its bound when the
  // bound is for the criterion on show.
  std::optional<int32_t> bound;
  // The solver's row appears whenever it has a schedule, whatever criterion is on show.
  if (const auto& solved = optimum->result(); solved && solved->hasSchedule) {
    rows.push_back(
        {optimum_row_name(*solved), comparison::optimum_figures(*solved, optimum->tables())});
  }
  // A bound is used only when the solver's criterion matches the one on show. kNothingYet has no
  // row but still gives a bound.
  if (const auto& solved = optimum->result();
      solved && optimum->linear() == linear &&
      (solved->hasSchedule || solved->status == solver::Status::kNothingYet)) {
    bound = solved->bound;
  }
  model_.set_rows(std::move(rows));
  model_.set_bound(bound, linear);
  // Without a comparison the table can still hold the solver's row, but no histogram is drawn.
  if (!result_) return;
  std::vector<int32_t> qualities;
  qualities.reserve(result_->random.size());
  for (const comparison::RunFigures& run : result_->random)
    qualities.push_back(run.quality(linear));
  std::array<int32_t, comparison::kRuleCount> rules{};
  for (std::size_t i = 0; i < rules.size(); ++i) rules[i] = result_->rules[i].quality(linear);
  QChart* old = chvHistogram->chart();
  chvHistogram->setChart(make_histogram_chart(qualities, rules, linear));
  delete old;
}

void ComparisonWindow::show_shop_check(const shop::FolderCheck& check) {
  lblDilna->setText(findings_caption(check));
  lblDilna->setToolTip(findings_hint(check));
}

void ComparisonWindow::set_running(bool running) {
  btnPorovnat->setEnabled(!running);
  spinBehy->setEnabled(!running);
  btnZrusit->setEnabled(running);
}

void ComparisonWindow::load_trial_log() {
  // The newest trial log in the folder is drawn; with none a box says so.
  const std::optional<int32_t> number = logs::latest_trial_log_number(dir_);
  if (!number) {
    message_box_(QStringLiteral("Ve složce vysl není žádný záznam pokusů."));
    return;
  }
  const std::string name = logs::trial_log_name(*number);
  logs::TrialLogContent log;
  try {
    log = logs::read_trial_log(dir_, name);
  } catch (const shop::IoError& error) {
    message_box_(error_text(error));
    return;
  } catch (const logs::TrialLogError& error) {
    message_box_(from_cp1250(error.what()));
    return;
  }
  trial_runs_ = static_cast<int>(log.lines.size());
  QString title =
      QStringLiteral("Průběh: %1 (%2 běhů").arg(from_cp1250(name)).arg(log.lines.size());
  // A log whose writing stopped (a full disk): its good lines, and a word on the rest.
  if (log.torn_line != 0) {
    title += QStringLiteral("; poslední řádek %1 je neúplný, vynechán").arg(log.torn_line);
  }
  title += QLatin1Char(')');
  QChart* old = chvPrubeh->chart();
  chvPrubeh->setChart(make_progress_chart(log.lines, title));
  delete old;
}

void ComparisonWindow::copy_table() { QGuiApplication::clipboard()->setText(model_.to_tsv()); }

void ComparisonWindow::save_histogram() {
  save_chart(chvHistogram, QStringLiteral("histogram.png"));
}

void ComparisonWindow::save_progress() { save_chart(chvPrubeh, QStringLiteral("prubeh.png")); }

void ComparisonWindow::save_chart(QChartView* view, const QString& suggested) {
  const FolderName folder(dir_);
  // The dialog starts at the suggested name in the shop folder, and a .png suffix is ensured. An
  // empty path ends without saving.
  const QString path = with_png_suffix(save_path_(QDir(folder.path()).filePath(suggested)));
  if (path.isEmpty()) return;
  try {
    // The view is grabbed as currently drawn and written atomically.
    save_png_atomically(view->grab().toImage(), path);
  } catch (const shop::IoError& error) {
    // The error names the path as the user knows it, not as stored.
    message_box_(file_error_text(folder.shown(path), error));
  }
}

void ComparisonWindow::closeEvent(QCloseEvent* event) {
  // The solver is stopped along with the comparison.
  optimum->stop();
  // A closed window computes nothing more; its results stay for the next show.
  if (job_) {
    delete job_;  // cancels and waits; its posted progress goes with it
    job_ = nullptr;
    set_running(false);
    lblStav->setText(QStringLiteral("Zrušeno."));
  }
  QWidget::closeEvent(event);
}

}  // namespace ui
