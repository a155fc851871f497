#pragma once
// What the engine reaches outside the ShopData it works on, one small
// interface per kind of thing: the trace (and the direct message box), the
// controls it reads anew during a run ("Metoda", "Kritérium", "Sledovat"),
// the random source, and an observer of placements. A run returns what it
// did (engine/run.h); keeping the request's record (the quality label, the
// trial log, Operace.opt, the attempt counter) is the caller's business
// (engine/quality.h, RunRecord). The window implements these; tests implement
// them with a recorder.
//
// All texts are windows-1250 bytes, without line ends. A trace line may
// throw shop::IoError; the engine lets it propagate, which abandons the run
// at exactly that step.
//
// A call made during a run does not change the shop: a run indexes ids,
// names, operation numbers and counts once at its start (engine/run_index.h).

#include <cstdint>
#include <string_view>

namespace engine {

class Trace {
 public:
  virtual ~Trace() = default;
  // True when trace_message would do anything ("Historie" or "Sledovat" on).
  // Lets the engine skip building lines nobody will see; it never changes
  // which lines are sent or in what order. It must not turn true between two
  // calls: the engine reads it once for a loop that sends only lines.
  virtual bool tracing() const = 0;
  // One trace line: appended to rozvrh.prn with "Historie", shown in a modal
  // box with "Sledovat" (file first). May throw shop::IoError.
  virtual void trace_message(std::string_view line) = 0;
  // A direct modal message box (never reaches the history file).
  virtual void message_box(std::string_view text) = 0;
};

// Current control states, read whenever the algorithms read them.
class Controls {
 public:
  virtual ~Controls() = default;
  virtual int method() const = 0;     // "Metoda" item index 0..3
  virtual int criterion() const = 0;  // "Kritérium" item index 0..1
  virtual bool watching() const = 0;  // "Sledovat" ticked
};

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform random integer r with 0 <= r < k (k >= 1), from the one
  // program-wide generator.
  virtual int random_below(int k) = 0;
};

class PlacementObserver {
 public:
  virtual ~PlacementObserver() = default;
  // The operation was handed to the placement and is done with: its
  // `start`, `end` and `workplace` are written for machineRow (unchanged
  // where nothing could be placed). The window draws it on that chart row.
  virtual void operation_placed(int operationSlot, int machineRow) = 0;
};

// The four together, as the engine's routines take them.
class Host : public Trace, public Controls, public RandomSource, public PlacementObserver {};

// The run counter after `attempt`: one more, wrapping like an unsigned 32-bit
// number.
inline int32_t next_attempt(int32_t attempt) {
  return static_cast<int32_t>(static_cast<uint32_t>(attempt) + 1u);
}

}  // namespace engine
