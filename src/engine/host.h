#pragma once
// The engine's one seam to the window. The engine works on the ShopData it is
// given, and writes every result into it itself; it reaches everything else
// (trace sink, chart, controls, quality label, trial log, Operace.opt, random
// source, the window's run counter) through this interface. Each call carries
// one kind of thing: a trace line or a box text, what was placed where, the
// numbers of the score, a control's state. The window implements it; tests
// implement it with a recorder.
//
// All texts are windows-1250 bytes, without line ends. Calls that write files
// throw shop::IoError on failure; the engine lets it propagate, which
// abandons the run at exactly that step.
//
// A host call made during a run does not change the shop: a run indexes ids,
// names, operation numbers and counts once at its start (engine/run_index.h).

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

class Host {
 public:
  virtual ~Host() = default;

  // True when trace_message would do anything ("Historie" or "Sledovat" on).
  // Lets the engine skip building lines nobody will see; it never changes
  // which lines are sent or in what order. It must not turn true between two
  // host calls: the engine reads it once for a loop that sends only lines.
  virtual bool tracing() const = 0;
  // One trace line: appended to rozvrh.prn with "Historie", shown in a modal
  // box with "Sledovat" (file first). May throw shop::IoError.
  virtual void trace_message(std::string_view line) = 0;
  // A direct modal message box (never reaches the history file).
  virtual void message_box(std::string_view text) = 0;

  // The operation has been placed on machineRow (its `start`, `end` and
  // `workplace` are written): the window draws it on that chart row.
  virtual void operation_placed(int operationSlot, int machineRow) = 0;

  // Current control states, read whenever the algorithms read them.
  virtual int method() const = 0;     // "Metoda" item index 0..3
  virtual int criterion() const = 0;  // "Kritérium" item index 0..1
  virtual bool watching() const = 0;  // "Sledovat" ticked

  // The quality label lblKvalita: made visible, then given the score of the
  // run, the best score of the request and, when this run is the new best,
  // its attempt number (the label's hint names it; otherwise the hint stays).
  virtual void set_quality_visible(bool visible) = 0;
  virtual void show_quality(int32_t quality, int32_t best, std::optional<int32_t> bestAttempt) = 0;

  // One line of the current trial log (without line end). May throw.
  virtual void write_trial_line(std::string_view line) = 0;
  // Writes the operations table to Operace.opt. May throw.
  virtual void save_best_schedule() = 0;

  // Uniform random integer r with 0 <= r < k (k >= 1), from the one
  // program-wide generator.
  virtual int random_below(int k) = 0;

  // The window's run counter: read by the scoring, and advanced by one
  // (wrapping like an unsigned 32-bit number) at the end of every run.
  virtual int32_t attempt() const = 0;
  virtual void advance_attempt() = 0;
};

// The run counter after `attempt`: one more, wrapping like an unsigned 32-bit
// number.
inline int32_t next_attempt(int32_t attempt) {
  return static_cast<int32_t>(static_cast<uint32_t>(attempt) + 1u);
}

}  // namespace engine
