/*
 * Places one operation on one machine, segment by segment. suitable_interval finds the next
 * interval, and place_segment fills it, moving `freeFrom` and cutting the remaining duration.
 * umistit_Operaci repeats this until nothing remains or no interval is left. Then it records the
 * workplace, tells the observer and raises the part's `nextOp`.
 */
#include "engine/placement.h"

#include "engine/trace.h"
#include "shop/digits.h"
#include "shop/time_range.h"

namespace engine {
namespace {

// Writes the end of a segment whose work would last until `sum`: cut at the
// interval's `to` when it passes it, or when it passes the last time (a
// three-digit field cannot hold it), with the rest left in `xdelka`.
void end_segment(shop::TOperation& operation, const shop::TCapacity& interval, int32_t sum,
                 Duration2& xdelka) {
  // The end is written before the test so that it can be compared with `to` as three-digit text;
  // the numeric test against the last time decides the cut whatever that text holds.
  operation.end().set(shop::int_to_digits3(sum));
  if (sum > shop::kLastTime || shop::text_less(interval.to(), operation.end())) {
    // Example: interval 050-080 and sum 95 give end "095", above "080", so xdelka becomes "15" and
    // end "080".
    xdelka = shop::int_to_digits2(sum - shop::digits_to_int(interval.to()));
    operation.end().set(interval.to().str());
  } else {
    // kFullyPlaced is the value that ends the placement loop.
    xdelka = kFullyPlaced;
  }
}

}  // namespace

const shop::TCapacity* suitable_interval(const shop::ShopData& shop, const shop::TMachine& machine,
                                         const Time3& predecessorEnd, PredecessorTest test) {
  const bool orEqual = test == PredecessorTest::kOrEqual;
  for (const shop::TCapacity& interval : shop.capacities.slots) {
    // `from` is never tested, so an interval lying wholly before `freeFrom` is skipped only
    // because its `to` is not above `freeFrom`.
    if (!interval_of(interval, machine) ||
        !less_fixed<3>(machine.freeFrom().data(), interval.to().data())) {
      continue;
    }
    // Example: predecessor end "060" and `to` "060": kStrict rejects the interval, kOrEqual
    // accepts it.
    const bool predecessorFits = orEqual
                                     ? !less_fixed<3>(interval.to().data(), predecessorEnd.data())
                                     : less_fixed<3>(predecessorEnd.data(), interval.to().data());
    if (predecessorFits) return &interval;
  }
  return nullptr;
}

void place_segment(shop::TOperation& operation, shop::TMachine& machine,
                   const shop::TCapacity& interval, const Time3& predecessorEnd, Duration2& xdelka,
                   bool firstPass) {
  const int32_t remaining = shop::digits_to_int(text(xdelka));
  if (is_first_segment(operation, firstPass)) {
    // The latest of the interval's start, the machine's free time and the
    // predecessor's end.
    operation.start().set(interval.from().str());
    // Example: `from` 050, `freeFrom` 070 and predecessor end 060 give start 070.
    if (!shop::text_less(machine.freeFrom(), operation.start())) {
      operation.start().set(machine.freeFrom().str());
    }
    if (!shop::text_less(text(predecessorEnd), operation.start())) {
      operation.start().set(predecessorEnd);
    }
    // Example: start 070 with 20 remaining gives sum 90.
    end_segment(operation, interval, shop::digits_to_int(operation.start()) + remaining, xdelka);
  } else {
    // A continuation keeps the first segment's `start` and resumes at the interval's `from`.
    end_segment(operation, interval, shop::digits_to_int(interval.from()) + remaining, xdelka);
  }
  // Moving `freeFrom` to this end is what lets the next search reach a later interval.
  machine.freeFrom().set(operation.end().str());
}

bool umistit_Operaci(shop::ShopData& shop, Host& host, int operationIndex, int partIndex,
                     int machineIndex, Time3 predecessorEnd, MachineActive& machineActive) {
  shop::TOperation& operation = shop.operations[operationIndex];
  shop::TMachine& machine = shop.machines[machineIndex];
  // The remaining duration starts as the whole `duration` and is cut by each segment.
  Duration2 xdelka = copy_of<2>(operation.duration());
  bool gaveUp = false;
  bool firstPass = true;

  do {
    const shop::TCapacity* interval =
        suitable_interval(shop, machine, predecessorEnd, PredecessorTest::kStrict);
    if (interval == nullptr) {
      trace(host, "Nenalezena vhodn\xE1 kapacita");
      machineActive[machineIndex] = false;
      gaveUp = true;
      break;  // the rest of the duration is dropped
    }
    trace_when_watching(host, "umistit_Operaci: Nalezena vhodn\xE1 kapacita ",
                        interval->machineName(), " ", interval->from(), " - ", interval->to());

    if (is_first_segment(operation, firstPass)) {
      trace(host, "umistit_Operaci: predchozi", predecessorEnd);
    }
    place_segment(operation, machine, *interval, predecessorEnd, xdelka, firstPass);
    firstPass = false;

    trace_when_watching(host, "umistit_Operaci: Rozvrzena operace ", operation.partId(), ".",
                        operation.opNo(), ".", operation.machineGroup(), ".", operation.start(),
                        " - ", operation.end(), " xdelka = ", xdelka);
  } while (!same(xdelka, kFullyPlaced));

  record_workplace(shop.operations[operationIndex], machineIndex);
  host.operation_placed(operationIndex, machineIndex);
  // Example: `nextOp` '2' becomes '3'. This happens even after giving up, so the part's next
  // operation always moves on.
  char& nextOp = shop.parts[partIndex].nextOp()[0];
  nextOp = static_cast<char>(static_cast<unsigned char>(nextOp) + 1);
  return gaveUp;
}

}  // namespace engine
