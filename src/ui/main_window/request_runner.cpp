/*
 * Runs a request on a BackgroundJob thread while the window stays responsive. start locks the
 * listed widgets, shows the bar and "Zrušit", and starts the job; a timer then polls the runs done
 * every 50 ms. When the job ends, end hands the request's state back to the controller, restores
 * each widget's enabled state, syncs the window and shows any write errors. end runs either from
 * the job's signal or from finish_now. A message the request wants shown is posted to the window's
 * thread, and the request's thread blocks until the box closes or the runner abandons it.
 */
#include "ui/main_window/request_runner.h"

#include <string>

#include "ui/codec.h"

namespace ui {

namespace {

// How often the bar follows the runs made.
constexpr int kProgressEveryMs = 50;

}  // namespace

RequestRunner::RequestRunner(Window window) : window_(std::move(window)) {
  barPozadavek = new QProgressBar(window_.widget);
  barPozadavek->setObjectName(QStringLiteral("barPozadavek"));
  barPozadavek->setGeometry(740, 678, 216, 20);
  barPozadavek->setTextVisible(true);
  barPozadavek->setAlignment(Qt::AlignCenter);
  barPozadavek->hide();
  btnZrusit = new QPushButton(QStringLiteral("Zrušit"), window_.widget);
  btnZrusit->setObjectName(QStringLiteral("btnZrusit"));
  btnZrusit->setGeometry(958, 677, 70, 22);
  btnZrusit->setToolTip(QStringLiteral("Ukončit požadavek po běhu, který právě probíhá"));
  btnZrusit->hide();
  connect(btnZrusit, &QPushButton::clicked, this, &RequestRunner::cancel);
  progress_timer_.setInterval(kProgressEveryMs);
  connect(&progress_timer_, &QTimer::timeout, this, &RequestRunner::show_progress);
}

RequestRunner::~RequestRunner() { finish_now(); }

void RequestRunner::start(workbench::RequestControls controls) {
  // Only one request at a time; a start while one runs is ignored.
  if (job_ != nullptr) return;
  {
    std::lock_guard lock(box_mutex_);
    // Clears the flag left set by an earlier finish_now.
    abandoned_ = false;
  }
  request_ = std::make_unique<workbench::DetachedRequest>(
      *window_.controller, controls, [this](std::string_view text) { box_from_request(text); });
  locked_.clear();
  // Each widget's previous enabled state is kept, so end restores it instead of enabling
  // everything. QPointer lets end skip a widget deleted meanwhile.
  for (QWidget* widget : window_.locked) {
    locked_.emplace_back(widget, widget->isEnabled());
    widget->setEnabled(false);
  }
  barPozadavek->setRange(0, request_->planned());
  barPozadavek->setValue(0);
  barPozadavek->setFormat(QStringLiteral("%v z %m běhů"));
  barPozadavek->show();
  btnZrusit->setEnabled(true);
  btnZrusit->show();
  workbench::DetachedRequest* request = request_.get();
  job_ = new BackgroundJob(
      [request, hook = run_hook_](BackgroundJob& job) { request->run(job.cancelled(), hook); },
      this);
  connect(job_, &BackgroundJob::finished, this, &RequestRunner::end);
  progress_timer_.start();
  job_->start();
}

void RequestRunner::cancel() {
  // job_ is set before the request's thread starts and reset only after it
  // has ended, so the request's thread may read it here.
  if (job_ != nullptr) job_->cancel();
}

// abandoned_ is set and waiters are woken before wait(). Otherwise a request thread blocked in
// box_from_request would never return, because its box needs this thread, which would be stuck in
// wait().
void RequestRunner::finish_now() {
  if (job_ == nullptr) return;
  {
    // A box the request waits for will not be shown now.
    std::lock_guard lock(box_mutex_);
    abandoned_ = true;
  }
  box_closed_.notify_all();
  job_->cancel();
  job_->wait();
  end();
}

void RequestRunner::clear() {
  if (job_ == nullptr) barPozadavek->hide();
}

void RequestRunner::show_progress() {
  if (request_) barPozadavek->setValue(request_->runs_done());
}

void RequestRunner::end() {
  if (job_ == nullptr) return;
  // The thread must be finished before its state is handed back.
  job_->wait();
  // Called from the job's signal or directly: the job goes once nothing of it
  // is on the stack, and with it any box it posted that was never shown.
  job_->deleteLater();
  job_ = nullptr;
  progress_timer_.stop();
  const std::vector<shop::IoError> errors = request_->hand_back(*window_.controller);
  const int done = request_->runs_done();
  const int planned = request_->planned();
  barPozadavek->setValue(done);
  if (request_->cancelled()) {
    barPozadavek->setFormat(QStringLiteral("Zrušeno po %1 z %2 běhů.").arg(done).arg(planned));
  } else if (done < planned) {
    barPozadavek->setFormat(
        QStringLiteral("Přerušeno chybou po %1 z %2 běhů.").arg(done).arg(planned));
  } else {
    barPozadavek->setFormat(QStringLiteral("Hotovo, běhů: %1.").arg(done));
  }
  request_.reset();
  btnZrusit->hide();
  for (const auto& [widget, enabled] : locked_) {
    if (widget) widget->setEnabled(enabled);
  }
  locked_.clear();
  window_.sync();
  for (const shop::IoError& error : errors) window_.box(error_text(error));
  Q_EMIT ended();
}

void RequestRunner::box_from_request(std::string_view text) {
  // The flag is shared with the posted task, so the task may still set it after this call has
  // returned on abandonment.
  auto closed = std::make_shared<bool>(false);
  std::unique_lock lock(box_mutex_);
  // Once abandoned, no box is posted and the request's thread goes on at once.
  if (abandoned_) return;
  job_->post([this, closed, shown = from_cp1250(text)] {
    window_.box(shown);
    {
      std::lock_guard done(box_mutex_);
      *closed = true;
    }
    box_closed_.notify_all();
  });
  // Releases the lock while waiting, so the window's thread can take it to mark the box closed.
  box_closed_.wait(lock, [&] { return *closed || abandoned_; });
}

}  // namespace ui
