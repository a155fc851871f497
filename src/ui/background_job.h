#pragma once
// One piece of work in a thread of its own, for a window that must stay
// responsive meanwhile (the comparison's runs, the exact solver). The work
// never touches a widget: whatever it has to show it hands to post(), which
// runs it later in the window's thread. `finished` comes after every posted
// call, once the thread has ended; its handler takes the result and deletes
// the job with deleteLater().

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

namespace ui {

class BackgroundJob final : public QObject {
  Q_OBJECT

 public:
  using Work = std::function<void(BackgroundJob& job)>;
  explicit BackgroundJob(Work work, QObject* parent = nullptr);
  // Cancels the work and waits for its thread.
  ~BackgroundJob() override;

  void start();
  // Asks the work to stop; it looks at cancelled() when it can.
  void cancel() { cancel_.store(true, std::memory_order_relaxed); }
  const std::atomic<bool>& cancelled() const { return cancel_; }
  // Blocks until the thread has ended.
  void wait();

  // From the work: runs `call` in the job's thread, unless the job has been
  // deleted by then.
  void post(std::function<void()> call);

 Q_SIGNALS:
  void finished();

 private:
  Work work_;
  std::atomic<bool> cancel_{false};
  std::unique_ptr<QThread> thread_;
};

}  // namespace ui
