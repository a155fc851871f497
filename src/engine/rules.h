#pragma once
// The four dispatching rules: which waiting operation the given machine gets.
//
// Candidates are scanned with parts in table order (outer) and operations in
// table order (inner). An operation is its part's next one when its `partId`
// equals the part's `id` and its `opNo` equals the part's `nextOp`; it is a
// candidate when, in addition, the machine's group can do it. Within a run, a
// part whose placement was given up on has no next operation any more. Its
// predecessor end is the `end` of the record in the slot before it when that
// record belongs to the same part, else three blanks.
//
// Every comparison is strict, so ties stay with the first candidate:
//   operace_s_nejdrivejsim_terminem  lowest `deadline`, below "999"
//   operace_nejkratsi                shortest `duration`, below "99"
//   operace_nejdelsi                 longest `duration`, above "00"
//   operace_s_nahodnym_terminem      one candidate drawn uniformly
//
// A rule returns its Choice: without a choice operation and part slot 1,
// deadline "999" and predecessor end three blanks; with one, all four taken
// from the chosen operation (the deadline is its `deadline`, so a chosen
// operation whose deadline is "999" still reads as no choice). The rules
// change no table; they only send trace lines. The run's index (RunIndex)
// gives them each part's next operations and the parts given up on; a test
// builds one from the tables it asks about.

#include <array>

#include "engine/fields.h"
#include "engine/host.h"
#include "engine/run_index.h"
#include "shop/records.h"

namespace engine {

// What a rule chose for the machine.
struct Choice {
  int operationIndex = 1;
  int partIndex = 1;
  Time3 chosenDeadline = kNone;  // "999": no choice
  Time3 predecessorEnd = kNoTime;
  bool found() const { return !same(chosenDeadline, kNone); }
};

using Rule = Choice (*)(const shop::ShopData& shop, const RunIndex& index, Host& host,
                        int machineIndex);

Choice operace_s_nejdrivejsim_terminem(const shop::ShopData& shop, const RunIndex& index,
                                       Host& host, int machineIndex);
Choice operace_nejkratsi(const shop::ShopData& shop, const RunIndex& index, Host& host,
                         int machineIndex);
Choice operace_nejdelsi(const shop::ShopData& shop, const RunIndex& index, Host& host,
                        int machineIndex);
Choice operace_s_nahodnym_terminem(const shop::ShopData& shop, const RunIndex& index, Host& host,
                                   int machineIndex);

// The rules in the order of the "Metoda" items.
inline constexpr std::array<Rule, 4> kRules = {operace_s_nejdrivejsim_terminem, operace_nejkratsi,
                                               operace_nejdelsi, operace_s_nahodnym_terminem};
// "Náhodně": the one method whose runs differ, so a request repeats it.
inline constexpr int kRandomMethod = 3;

// `end` of the record before the operation when it belongs to the same part,
// otherwise three blanks.
Time3 predecessor_end(const shop::ShopData& shop, int operationSlot);

}  // namespace engine
