#pragma once
// "Rozvrhnout" for a "Vše" request with "Sledovat" off: the runs go to a
// thread of their own (a workbench::DetachedRequest in a BackgroundJob) and
// the window keeps drawing. Meanwhile a progress bar counts the runs,
// "Zrušit" ends the request after the run under way, and every control that
// changes the request or the files is disabled: a click on one is swallowed,
// never kept for later. When the request ends, its state goes back to the
// controller, the controls are as they were, and the window brings its
// widgets up to date; the bar then says how many runs were made.

#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "ui/background_job.h"
#include "workbench/controller.h"
#include "workbench/detached_request.h"

namespace ui {

class RequestRunner final : public QObject {
  Q_OBJECT

 public:
  // What the runner needs of the window.
  struct Window {
    QWidget* widget = nullptr;  // the bar and "Zrušit" are made on it
    workbench::Controller* controller = nullptr;
    // Brings the widgets up to date with the controller.
    std::function<void()> sync;
    // A modal box over up-to-date widgets; returns when it is closed.
    std::function<void(const QString& text)> box;
    // Disabled while a request runs.
    std::vector<QWidget*> locked;
  };
  explicit RequestRunner(Window window);
  // Ends a request under way as finish_now() does.
  ~RequestRunner() override;

  bool running() const { return job_ != nullptr; }
  // Starts the request with the controls given; "Rozvrhnout" is the
  // caller's to disable.
  void start(workbench::RequestControls controls);
  // Asks the request to stop after the run under way; from any thread.
  void cancel();
  // Cancels the request under way, waits for its thread and ends it here
  // (closing the window).
  void finish_now();
  // The chart no longer shows the request: the bar goes.
  void clear();

  // Called in the request's thread after every run with the runs made.
  // Tests cancel or hold a request at a known run with it.
  void set_run_hook(std::function<void(int runs)> hook) { run_hook_ = std::move(hook); }

  QProgressBar* barPozadavek;
  QPushButton* btnZrusit;

 Q_SIGNALS:
  // The request has ended and the widgets show its result.
  void ended();

 private:
  void show_progress();
  void end();
  // In the request's thread: the box in the window's thread, then back.
  void box_from_request(std::string_view text);

  Window window_;
  std::unique_ptr<workbench::DetachedRequest> request_;
  BackgroundJob* job_ = nullptr;  // the request under way, deleted by end()
  QTimer progress_timer_;
  std::vector<std::pair<QPointer<QWidget>, bool>> locked_;  // with their state before
  std::function<void(int runs)> run_hook_;
  // A box asked for by the request: it waits until the box is closed or the
  // request is abandoned.
  std::mutex box_mutex_;
  std::condition_variable box_closed_;
  bool abandoned_ = false;
};

}  // namespace ui
