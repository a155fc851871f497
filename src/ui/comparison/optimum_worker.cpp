/*
 * Fills the solver options once in the constructor, wiring the cancel flag and a callback that
 * emits progressed from the solver's thread; start runs solver::solve on a new thread and forwards
 * that thread's end, queued, as finished, after which take_result moves the result out.
 */
#include "ui/comparison/optimum_worker.h"

namespace ui {

OptimumWorker::OptimumWorker(const shop::ShopData& tables, bool linear, double timeLimitSeconds)
    : tables_(tables) {
  options_.linear = linear;
  options_.timeLimitSeconds = timeLimitSeconds;
  options_.cancel = &cancel_;
  options_.progress = [this](const solver::Progress& progress) {
    Q_EMIT progressed(progress.seconds, progress.best, progress.bound);
  };
}

OptimumWorker::~OptimumWorker() {
  cancel();
  wait();
}

void OptimumWorker::start() {
  thread_.reset(QThread::create([this] { result_ = solver::solve(tables_, options_); }));
  // Emitted by the ending thread, queued to this object's thread after every
  // progress signal.
  connect(thread_.get(), &QThread::finished, this, &OptimumWorker::finished, Qt::QueuedConnection);
  thread_->start();
}

void OptimumWorker::wait() {
  if (thread_) thread_->wait();
}

}  // namespace ui
