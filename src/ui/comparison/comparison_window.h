#pragma once
// "Porovnání": every rule side by side on the shop files of the working
// folder, the random runs as a histogram, and the progress of the latest
// trial log. Non-modal; works on its own copy of the tables in a background
// thread and writes nothing into the working folder but the pictures the
// user saves there.

#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "comparison/runner.h"
#include "shop/shop_check.h"
#include "ui/background_job.h"
#include "ui/comparison/optimum_panel.h"
#include "ui/comparison/table_model.h"
#include "ui/dialogs.h"

namespace ui {

class ComparisonWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit ComparisonWindow(std::filesystem::path dir, QWidget* parent = nullptr);
  ~ComparisonWindow() override;

  // Replaces the modal box (title "Porovnání", text, OK); tests record instead.
  void set_message_box(MessageBoxFn show) { message_box_ = std::move(show); }
  // Replaces the save dialog: gets the suggested file (in the working folder),
  // returns the chosen path or "" when cancelled.
  void set_save_path(PathDialogFn ask) { save_path_ = std::move(ask); }
  // A fixed seed for the random runs instead of the clock's (tests, benches).
  void set_seed(std::optional<std::mt19937::result_type> seed) { seed_ = seed; }
  // Tests: called in the worker's thread after every run, with the runs done,
  // before the next run begins; a cancel from there stops at a known count.
  void set_run_hook(std::function<void(int done)> hook) { run_hook_ = std::move(hook); }

  // Works on dir from now on (the program's working folder moved): runs
  // under way stop, and what was shown of the other folder's shop goes.
  void set_folder(std::filesystem::path dir);
  const std::filesystem::path& dir() const { return dir_; }

  // "Porovnat": loads the four shop files once and starts the runs.
  void compare();
  // "Zrušit": stops the runs after the one under way.
  void cancel();
  // "Načíst záznam": the latest trial log of vysl/ in the "Průběh" view.
  void load_trial_log();
  void copy_table();
  void save_histogram();
  void save_progress();

  bool running() const { return job_ != nullptr; }
  const std::optional<comparison::ComparisonResult>& result() const { return result_; }
  const ComparisonTableModel& table() const { return model_; }
  int progress_runs() const { return trial_runs_; }

  QSpinBox* spinBehy;
  QComboBox* cmbKriterium;
  QPushButton* btnPorovnat;
  QPushButton* btnZrusit;
  QProgressBar* barPostup;
  QLabel* lblStav;
  // The shop check of the files last read here, above the table: "Dílna: bez
  // nálezů" or "Dílna: N nálezů", the findings in its hint.
  QLabel* lblDilna;
  QTableView* tblVysledky;
  QPushButton* btnKopirovat;
  QChartView* chvHistogram;
  QPushButton* btnUlozitHistogram;
  QChartView* chvPrubeh;
  QPushButton* btnPrubeh;
  QPushButton* btnUlozitPrubeh;
  // The exact solver: its row "Optimum" and the distance of every row to its
  // bound join the table.
  OptimumPanel* optimum;

 Q_SIGNALS:
  // After a comparison ended, finished or cancelled.
  void comparison_ended();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void job_progressed(int done, int total);
  void job_finished(comparison::ComparisonResult result);
  void show_result();
  void show_shop_check(const shop::FolderCheck& check);
  void set_running(bool running);
  void save_chart(QChartView* view, const QString& suggested);

  std::filesystem::path dir_;
  ComparisonTableModel model_;
  BackgroundJob* job_ = nullptr;  // the runs under way, a child of the window
  std::optional<comparison::ComparisonResult> result_;
  std::optional<std::mt19937::result_type> seed_;
  MessageBoxFn message_box_;
  PathDialogFn save_path_;
  std::function<void(int done)> run_hook_;
  int trial_runs_ = 0;
};

}  // namespace ui
