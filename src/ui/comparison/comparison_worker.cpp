/*
 * Runs the comparison on a thread made in start, with the shared cancel flag and a throttled
 * progress callback; the thread's end is forwarded, queued, as finished, after which take_result
 * may move the result out.
 */
#include "ui/comparison/comparison_worker.h"

namespace ui {

namespace {
constexpr auto kProgressEvery = std::chrono::milliseconds(50);
}

ComparisonWorker::ComparisonWorker(const shop::ShopData& tables, std::mt19937::result_type seed,
                                   int randomRuns)
    : runner_(tables, seed), random_runs_(randomRuns) {}

ComparisonWorker::~ComparisonWorker() {
  cancel();
  wait();
}

void ComparisonWorker::start() {
  thread_.reset(QThread::create([this] { run(); }));
  // Emitted by the ending thread; queued to this object's (the window's)
  // thread, after every progress signal.
  connect(thread_.get(), &QThread::finished, this, &ComparisonWorker::finished,
          Qt::QueuedConnection);
  thread_->start();
}

void ComparisonWorker::wait() {
  if (thread_) thread_->wait();
}

void ComparisonWorker::run() {
  auto last = std::chrono::steady_clock::now();
  result_ = runner_.run(random_runs_, cancel_, [&](int done, int total) {
    const auto now = std::chrono::steady_clock::now();
    // The last report (done == total) always passes, so the final count reaches the window even
    // when it comes within 50 ms of the previous one.
    if (done != total && now - last < kProgressEvery) return;
    last = now;
    Q_EMIT progressed(done, total);
  });
}

}  // namespace ui
