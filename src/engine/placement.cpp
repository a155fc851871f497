#include "engine/placement.h"

#include "engine/trace.h"
#include "shop/digits.h"

namespace engine {
namespace {

// First capacity slot, of all slots, whose interval the operation can use.
const shop::TCapacity* suitable_interval(const shop::ShopData& shop, const shop::TMachine& machine,
                                         const Time3& predecessorEnd) {
  for (const shop::TCapacity& interval : shop.capacities.slots) {
    if (interval_of(interval, machine) &&
        less_fixed<3>(machine.freeFrom().data(), interval.to().data()) &&
        less_fixed<3>(predecessorEnd.data(), interval.to().data())) {
      return &interval;
    }
  }
  return nullptr;
}

}  // namespace

void place_segment(shop::TOperation& operation, shop::TMachine& machine,
                   const shop::TCapacity& interval, const Time3& predecessorEnd,
                   Duration2& xdelka) {
  const int32_t remaining = shop::digits_to_int(text(xdelka));
  if (is_first_segment(operation)) {
    // The latest of the interval's start, the machine's free time and the
    // predecessor's end.
    operation.start().set(interval.from().str());
    if (!shop::text_less(machine.freeFrom(), operation.start())) {
      operation.start().set(machine.freeFrom().str());
    }
    if (!shop::text_less(text(predecessorEnd), operation.start())) {
      operation.start().set(predecessorEnd);
    }
    operation.end().set(shop::int_to_digits3(shop::digits_to_int(operation.start()) + remaining));
  } else {
    operation.end().set(shop::int_to_digits3(shop::digits_to_int(interval.from()) + remaining));
  }

  if (shop::text_less(interval.to(), operation.end())) {
    xdelka = shop::int_to_digits2(shop::digits_to_int(operation.end()) -
                                  shop::digits_to_int(interval.to()));
    operation.end().set(interval.to().str());
  } else {
    xdelka = kFullyPlaced;
  }
  machine.freeFrom().set(operation.end().str());
}

bool umistit_Operaci(shop::ShopData& shop, Host& host, int operationIndex, int partIndex,
                     int machineIndex, Time3 predecessorEnd, MachineActive& machineActive) {
  shop::TOperation& operation = shop.operations[operationIndex];
  shop::TMachine& machine = shop.machines[machineIndex];
  Duration2 xdelka = copy_of<2>(operation.duration());
  bool gaveUp = false;

  do {
    const shop::TCapacity* interval = suitable_interval(shop, machine, predecessorEnd);
    if (interval == nullptr) {
      trace(host, "Nenalezena vhodn\xE1 kapacita");
      machineActive[machineIndex] = false;
      gaveUp = true;
      break;  // the rest of the duration is dropped
    }
    trace_when_watching(host, "umistit_Operaci: Nalezena vhodn\xE1 kapacita ",
                        interval->machineName(), " ", interval->from(), " - ", interval->to());

    if (is_first_segment(operation)) trace(host, "umistit_Operaci: predchozi", predecessorEnd);
    place_segment(operation, machine, *interval, predecessorEnd, xdelka);

    trace_when_watching(host, "umistit_Operaci: Rozvrzena operace ", operation.partId(), ".",
                        operation.opNo(), ".", operation.machineGroup(), ".", operation.start(),
                        " - ", operation.end(), " xdelka = ", xdelka);
  } while (!same(xdelka, kFullyPlaced));

  host.show_operation_on_machine(operationIndex, machineIndex);
  char& nextOp = shop.parts[partIndex].nextOp()[0];
  nextOp = static_cast<char>(static_cast<unsigned char>(nextOp) + 1);
  return gaveUp;
}

}  // namespace engine
