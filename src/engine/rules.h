#pragma once
// The four dispatching rules: which waiting operation the given machine gets.
//
// Candidates are scanned with parts in table order (outer) and operations in
// table order (inner). An operation is its part's next one when its `partId`
// equals the part's `id` and its `opNo` equals the part's `nextOp`; it is a
// candidate when, in addition, the machine's group can do it. Within a run, a
// part whose placement was given up on has no next operation any more. Its predecessor
// end is the `end` of the record in the slot before it when that record
// belongs to the same part, else three blanks.
//
// Every comparison is strict, so ties stay with the first candidate:
//   operace_s_nejdrivejsim_terminem  lowest `deadline`, below "999"
//   operace_nejkratsi                shortest `duration`, below "99"
//   operace_nejdelsi                 longest `duration`, above "00"
//   operace_s_nahodnym_terminem      one candidate drawn uniformly
//
// On entry every rule sets operationIndex = 1, partIndex = 1 and
// chosenDeadline = "999". A choice sets all four outputs from the chosen
// operation (chosenDeadline is its `deadline`, so a chosen operation whose
// deadline is "999" still reads as no choice). Without a choice
// predecessorEnd keeps the caller's value. The rules change no table; they
// only send trace lines.

#include <array>

#include "engine/fields.h"
#include "engine/host.h"
#include "engine/run_index.h"
#include "shop/records.h"

namespace engine {

using Rule = void (*)(const shop::ShopData& shop, Host& host, int& operationIndex, int& partIndex,
                      int machineIndex, Time3& chosenDeadline, Time3& predecessorEnd);

void operace_s_nejdrivejsim_terminem(const shop::ShopData& shop, Host& host, int& operationIndex,
                                     int& partIndex, int machineIndex, Time3& chosenDeadline,
                                     Time3& predecessorEnd);
void operace_nejkratsi(const shop::ShopData& shop, Host& host, int& operationIndex, int& partIndex,
                       int machineIndex, Time3& chosenDeadline, Time3& predecessorEnd);
void operace_nejdelsi(const shop::ShopData& shop, Host& host, int& operationIndex, int& partIndex,
                      int machineIndex, Time3& chosenDeadline, Time3& predecessorEnd);
void operace_s_nahodnym_terminem(const shop::ShopData& shop, Host& host, int& operationIndex,
                                 int& partIndex, int machineIndex, Time3& chosenDeadline,
                                 Time3& predecessorEnd);

// The rules in the order of the "Metoda" items.
inline constexpr std::array<Rule, 4> kRules = {operace_s_nejdrivejsim_terminem, operace_nejkratsi,
                                               operace_nejdelsi, operace_s_nahodnym_terminem};

// The same rules within a run, with the run's index of the tables.
using IndexedRule = void (*)(const shop::ShopData& shop, const RunIndex& index, Host& host,
                             int& operationIndex, int& partIndex, int machineIndex,
                             Time3& chosenDeadline, Time3& predecessorEnd);
extern const std::array<IndexedRule, 4> kIndexedRules;

// `end` of the record before the operation when it belongs to the same part,
// otherwise three blanks.
Time3 predecessor_end(const shop::ShopData& shop, int operationSlot);

}  // namespace engine
