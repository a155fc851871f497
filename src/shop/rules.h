#pragma once
// The rules of a sound shop, written once: the fields' values, the parts'
// operation chains, the groups and their machines, the machines' intervals
// and a group's work against its machines' time. They look at the loaded
// tables, record by record as slots, and return typed violations; what to do
// with one is the caller's: the shop check words it in Czech at the record
// of its file, the solver refuses a shop that breaks a rule its model relies
// on.
//
// The tables are a neutral view, slots of bytes, because the check and the
// solver start from different places: the check from the files' bytes (where
// it also knows which records are read shifted), the solver from ShopData.

#include <string_view>
#include <vector>

#include "shop/format.h"
#include "shop/records.h"

namespace shop::rules {

// One loaded record.
struct Record {
  std::string_view bytes;  // the whole record, as the loader puts it in its slot
  // Read as its line was written. Records read shifted share no fault with
  // others and anchor none: the shift explains whatever they hold.
  bool asWritten = true;

  std::string_view field(const format::Field& f) const { return bytes.substr(f.pos, f.width); }
};

// The four tables' loaded records, slot s at index s - 1.
struct Tables {
  std::vector<Record> parts, operations, machines, capacities;
};

// The loaded slots of ShopData, every one read as written.
Tables tables_of(const ShopData& shop);

enum class Rule {
  kNotDigits,               // a number field holding other bytes (blanks too)
  kPartSlot,                // part id other than "D" + its slot number
  kRepeatedPart,            // part id given at an earlier slot (`other`) too
  kNoneTime,                // a due or a deadline of 999, which means "none"
  kStartNotZero,            // an operation already marked as placed
  kUnknownPart,             // operations (`slots`) of a part id no part has
  kGroupWithoutMachine,     // operations (`slots`) of a group no machine has
  kChainGap,                // a part's operation not right after its previous one (`other`)
  kFirstNumber,             // a part's first operation numbered otherwise than the part says
  kRepeatedNumber,          // an operation number the part already had
  kUnexpectedNumber,        // an operation number other than the next (`wanted`)
  kPartWithoutOperations,   // a part with no operation
  kDuplicateMachine,        // a machine name given at an earlier slot (`other`) too
  kMachineWithoutInterval,  // a machine with no capacity interval
  kIntervalReversed,        // an interval that starts after its end
  kIntervalBefore,          // an interval starting before the machine's previous one (`other`)
  kIntervalOverlap,         // an interval overlapping the machine's previous one (`other`)
  kUnknownMachine,          // intervals (`slots`) of a machine name no machine has
  kWorkBeyondTime,          // a group's work (`work`) beyond its machines' time (`time`)
};

struct Violation {
  Rule rule = Rule::kNotDigits;
  const format::File* file = &format::kParts;  // the table of the record
  int slot = 0;                                // the record's slot, 1-based
  const format::Field* field = nullptr;        // the field it is about
  // kNotDigits in an interval: the slot of its machine, 0 when none has its
  // name. Else the earlier record named above.
  int other = 0;
  char wanted = 0;               // kUnexpectedNumber
  long long work = 0, time = 0;  // kWorkBeyondTime
  std::vector<int> slots;        // faults shared by several records, `slot` first
};

// Every violation, rule by rule (a caller that shows them sorts them by
// record). Never throws on any bytes.
std::vector<Violation> violations(const Tables& tables);

}  // namespace shop::rules
