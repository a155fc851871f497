/*
 * Runs one scheduling request on a private Controller that is bound to Controls, a View whose
 * answers are fixed when the request begins. The constructor copies the state of the source
 * controller. run() makes the copy schedule with a hook that publishes progress and checks for
 * cancellation. hand_back copies the state back and passes on any collected errors.
 */
#include "workbench/detached_request.h"

#include <utility>

#include "engine/rules.h"

namespace workbench {

// The controls as they were when the request began; boxes go to the window,
// errors wait for hand_back.
class DetachedRequest::Controls final : public View {
 public:
  Controls(RequestControls controls, MessageFn message)
      : controls_(controls), message_(std::move(message)) {}

  int method() const override { return controls_.method; }
  int criterion() const override { return controls_.criterion; }
  // With watching false and selected_param 0, schedule() takes its all-parts path.
  bool watching() const override { return false; }
  bool history() const override { return controls_.history; }
  int repetitions() const override { return controls_.repetitions; }
  int selected_param() const override { return 0; }
  // The window disabled "Rozvrhnout" when the request began.
  void set_schedule_enabled(bool) override {}
  void show_message(std::string_view text) override { message_(text); }
  // The controller's handler sends an IoError here, and it is kept until hand_back returns it.
  void show_error(const shop::IoError& error) override { errors.push_back(error); }

  std::vector<shop::IoError> errors;

 private:
  RequestControls controls_;
  MessageFn message_;
};

DetachedRequest::DetachedRequest(const Controller& from, RequestControls controls,
                                 MessageFn message)
    : view_(std::make_unique<Controls>(controls, std::move(message))),
      work_(std::make_unique<Controller>(*view_, from.dir())),
      planned_(controls.method == engine::kRandomMethod ? controls.repetitions : 1) {
  work_->take_request_state(from);
}

DetachedRequest::~DetachedRequest() = default;

void DetachedRequest::run(const std::atomic<bool>& cancel,
                          const std::function<void(int runs)>& after_run) {
  // The hook captures cancel and after_run by reference, so it is cleared once schedule() returns.
  work_->set_after_run([&](int runs) {
    runs_done_.store(runs, std::memory_order_relaxed);
    if (after_run) after_run(runs);
    if (!cancel.load(std::memory_order_relaxed)) return true;
    // A cancel seen after the last planned run, for example run 20 of 20, does not count as
    // cancelled.
    cancelled_ = runs < planned_;
    return false;
  });
  work_->schedule();
  work_->set_after_run({});
}

std::vector<shop::IoError> DetachedRequest::hand_back(Controller& to) {
  to.take_request_state(*work_);
  // The exchange empties the list, so a second hand_back returns no errors.
  return std::exchange(view_->errors, {});
}

}  // namespace workbench
