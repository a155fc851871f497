#pragma once
// What the request logic needs of the window: the controls it reads, the one
// button it switches, and modal boxes. The Qt window implements it; tests use
// a recorder.

#include <string_view>

#include "shop/io_error.h"

namespace workbench {

class View {
 public:
  virtual ~View() = default;

  virtual int method() const = 0;          // RdgMetoda item 0..3
  virtual int criterion() const = 0;       // rdgKrit item 0..1
  virtual bool watching() const = 0;       // ckbDebug "Sledovat"
  virtual bool history() const = 0;        // ckbHistory "Historie"
  virtual int repetitions() const = 0;     // SpinKolikrat 1..50000
  virtual int selected_param() const = 0;  // cmbParam: 0 "Vše", 1..10 "D01".."D10", -1 none

  virtual void set_schedule_enabled(bool enabled) = 0;  // btnRozvrh

  // A modal box with an OK button; returns when the user has closed it. The
  // window brings the chart's widgets up to date first.
  virtual void show_message(std::string_view text) = 0;  // windows-1250
  // The general error handler's box.
  virtual void show_error(const shop::IoError& error) = 0;
};

}  // namespace workbench
