#pragma once
// A "Vše" request with "Sledovat" off, made apart from the window's thread.
//
// It runs on a copy of the controller's state, not on the controller: while
// the runs go on, the window keeps drawing, scrolling, sorting the parts
// table and exporting what the controller holds, and with a copy none of
// that needs a lock or can see a half-made run. The engine keeps no state of
// its own, so the copy is all a run needs. The request reads the controls as
// they were when it began (the window disables them meanwhile) and hands its
// state back when it ends; the files it writes are those of the same request
// made in the window's thread, byte for byte.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shop/io_error.h"
#include "workbench/controller.h"
#include "workbench/view.h"

namespace workbench {

// The controls a request reads, taken when it begins.
struct RequestControls {
  int method = 0;
  int criterion = 0;
  bool history = false;
  int repetitions = 1;
};

class DetachedRequest {
 public:
  // A box the request opens on its way (the full chart pool): it must not
  // return before the user has closed it.
  using MessageFn = std::function<void(std::string_view text)>;

  // Copies the state of `from`; `from` must not change until hand_back.
  DetachedRequest(const Controller& from, RequestControls controls, MessageFn message);
  ~DetachedRequest();

  // The runs the request makes unless cancelled: the spin value for
  // "Náhodně", one for a rule.
  int planned() const { return planned_; }

  // The request, in one thread of any kind. It ends after the run during
  // which `cancel` turned true, as after its last repetition: the trial log
  // keeps the lines of the runs made and Operace.opt the best of them.
  // `after_run` sees the number of runs made after each.
  void run(const std::atomic<bool>& cancel, const std::function<void(int runs)>& after_run = {});

  // Runs made so far; from any thread.
  int runs_done() const { return runs_done_.load(std::memory_order_relaxed); }
  // After run(): whether a cancel ended it before its planned runs.
  bool cancelled() const { return cancelled_; }

  // After run(), in the thread of `to`: the request's state goes to the
  // controller it was copied from. The errors that ended the request are
  // returned, for the boxes the window shows over the request's chart.
  std::vector<shop::IoError> hand_back(Controller& to);

 private:
  class Controls;
  std::unique_ptr<Controls> view_;
  std::unique_ptr<Controller> work_;
  int planned_ = 1;
  std::atomic<int> runs_done_{0};
  bool cancelled_ = false;
};

}  // namespace workbench
