#include "ui/background_job.h"

#include <utility>

namespace ui {

BackgroundJob::BackgroundJob(Work work, QObject* parent)
    : QObject(parent), work_(std::move(work)) {}

BackgroundJob::~BackgroundJob() {
  cancel();
  wait();
}

void BackgroundJob::start() {
  thread_.reset(QThread::create([this] { work_(*this); }));
  // Emitted by the ending thread; queued to this object's thread, after
  // every call the work has posted.
  connect(thread_.get(), &QThread::finished, this, &BackgroundJob::finished, Qt::QueuedConnection);
  thread_->start();
}

void BackgroundJob::wait() {
  if (thread_) thread_->wait();
}

void BackgroundJob::post(std::function<void()> call) {
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

}  // namespace ui
