#pragma once
// Runs a comparison in a thread of its own. The worker owns the runner and
// the private tables; it never touches a widget. Progress leaves it as a
// signal at most every 50 ms; the result is taken once the thread has ended.

#include <QObject>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>

#include "comparison/runner.h"

namespace ui {

class ComparisonWorker final : public QObject {
  Q_OBJECT

 public:
  ComparisonWorker(const shop::ShopData& tables, std::mt19937::result_type seed, int randomRuns);
  ~ComparisonWorker() override;

  // Starts the thread; `finished` follows when the runs are done or cancelled.
  void start();
  // Asks the worker to stop after the run under way.
  void cancel() { cancel_.store(true, std::memory_order_relaxed); }
  // Blocks until the thread has ended.
  void wait();
  bool running() const { return thread_ && thread_->isRunning(); }
  // The result, moved out; valid after `finished`.
  ComparisonResult take_result() { return std::move(result_); }

 Q_SIGNALS:
  void progressed(int done, int total);
  void finished();

 private:
  void run();

  ComparisonRunner runner_;
  int random_runs_;
  std::atomic<bool> cancel_{false};
  ComparisonResult result_;
  std::unique_ptr<QThread> thread_;
};

}  // namespace ui
