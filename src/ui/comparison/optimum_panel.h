#pragma once
// The exact solver's part of the "Porovnání" window: a time limit, "Hledat
// optimum" and its "Zrušit", the progress of the search against the limit,
// the status (best found, bound, "optimum prokázáno" or "žádný úplný
// rozvrh"), and "Uložit jako nejlepší variantu", which writes the solver's
// schedule to Operace.opt (atomically) for "Obnovit optimální". Nothing is
// written without that press.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "shop/records.h"
#include "shop/shop_check.h"
#include "solver/solver.h"
#include "ui/background_job.h"
#include "ui/dialogs.h"

namespace ui {

class OptimumPanel final : public QWidget {
  Q_OBJECT

 public:
  explicit OptimumPanel(std::filesystem::path dir, QWidget* parent = nullptr);
  ~OptimumPanel() override;

  void set_message_box(MessageBoxFn show) { message_box_ = std::move(show); }
  // Where the criterion comes from at every start (the window's choice).
  void set_criterion(std::function<bool()> linear) { linear_ = std::move(linear); }
  // A fixed amount of work in place of the time limit (tests): every search
  // then ends the same way on any machine. The bar shows the budget spent.
  void set_budget(solver::Budget budget) { budget_ = budget; }

  void find_optimum();    // "Hledat optimum": loads the shop files, starts
  void cancel_optimum();  // "Zrušit"
  void save_optimum();    // "Uložit jako nejlepší variantu"
  // Stops a search under way and waits for it (the window is closing).
  void stop();
  // Works on dir from now on: a search under way stops, and the result of
  // the last one goes (it belongs to the other folder's shop).
  void set_folder(std::filesystem::path dir);

  bool running() const { return job_ != nullptr; }
  // The last search that ended, with the tables it started from and its
  // criterion.
  const std::optional<solver::Result>& result() const { return result_; }
  const shop::ShopData& tables() const { return tables_; }
  // The shop check of the files the last search started from.
  const shop::FolderCheck& shop_check() const { return check_; }
  bool linear() const { return result_linear_; }

  QSpinBox* spinLimit;
  QPushButton* btnOptimum;
  QPushButton* btnOptimumZrusit;
  QProgressBar* barOptimum;
  QLabel* lblOptimum;
  QPushButton* btnUlozitOptimum;

 Q_SIGNALS:
  void optimum_ended();

 private:
  void job_progressed(const solver::Progress& progress);
  void job_finished(solver::Result result);
  void set_running(bool running);

  std::filesystem::path dir_;
  BackgroundJob* job_ = nullptr;  // the search under way, a child of the panel
  std::optional<solver::Result> result_;
  shop::ShopData tables_{};
  shop::ShopData running_tables_{};
  shop::FolderCheck check_;
  shop::ShopFileBytes bytes_;  // of the files the last search started from
  bool linear_running_ = true;
  bool result_linear_ = true;
  std::function<bool()> linear_ = [] { return true; };
  solver::Budget budget_;
  MessageBoxFn message_box_;
};

// The status line of an ended search, as the panel shows it.
QString optimum_status_text(const solver::Result& result);
// The same, followed by the finding of the shop check that words the cause
// the result names.
QString optimum_status_text(const solver::Result& result,
                            const std::optional<shop::Finding>& cause);

}  // namespace ui
