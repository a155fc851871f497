#pragma once
// Runs the exact solver in a thread of its own on a private copy of the
// tables. It never touches a widget: progress leaves it as a queued signal
// (the solver reports about five times a second), and the result is taken
// once the thread has ended.

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

#include "shop/records.h"
#include "solver/solver.h"

namespace ui {

class OptimumWorker final : public QObject {
  Q_OBJECT

 public:
  OptimumWorker(const shop::ShopData& tables, bool linear, double timeLimitSeconds);
  ~OptimumWorker() override;

  // Starts the thread; `finished` follows when the search ends, stops at its
  // limit or is cancelled.
  void start();
  void cancel() { cancel_.store(true, std::memory_order_relaxed); }
  void wait();  // blocks until the thread has ended
  solver::Result take_result() { return std::move(result_); }

 Q_SIGNALS:
  void progressed(double seconds, int best, int bound);
  void finished();

 private:
  const shop::ShopData tables_;
  solver::Options options_;
  std::atomic<bool> cancel_{false};
  solver::Result result_;
  std::unique_ptr<QThread> thread_;
};

}  // namespace ui
