/*
 * Places the operations of one part by hand on the shop tables. place_part_by_hand walks the
 * part's operations in slot order and hands each unplaced, unkept one to rozvrhni_operaci. That
 * function picks the group machine that is free earliest and lays the duration into that machine's
 * intervals, segment by segment. occupy_kept_places raises machines' free times past the work a
 * restored schedule keeps, and all_kept tells whether a part has nothing of its own left to place.
 */
#include "engine/hand_scheduling.h"

#include <array>

#include "engine/fields.h"
#include "engine/placement.h"
#include "engine/rules.h"
#include "engine/trace.h"
#include "shop/digits.h"
#include "shop/time_range.h"

namespace engine {
namespace {

// Moves the machine's free time into its intervals. A machine with none left
// shows at the chart horizon, unless it is free only later: its free time never
// goes back, or work could be placed where the machine is already busy.
void bring_into_intervals(const shop::ShopData& shop, shop::TMachine& machine) {
  for (const shop::TCapacity& interval : shop.capacities.slots) {
    if (!interval_of(interval, machine)) continue;
    // For example, freeFrom 010 with interval 020..040 becomes 020, and the next test stops there
    // because 020 is below 040.
    if (shop::text_less(machine.freeFrom(), interval.from())) {
      machine.freeFrom().set(interval.from().str());
    }
    if (shop::text_less(machine.freeFrom(), interval.to())) return;
  }
  const std::array<char, 3> horizon = shop::int_to_digits3(shop::kChartHorizon);
  if (shop::text_less(machine.freeFrom(), text(horizon))) machine.freeFrom().set(horizon);
}

int choose_machine(shop::ShopData& shop, Host& host, const shop::TOperation& operation,
                   const Time3& predecessorEnd) {
  Time3 earliest = kNoTime;
  int machineIndex = 0;
  for (int k = 1; k <= shop.machines.max; ++k) {
    shop::TMachine& machine = shop.machines[k];
    // Every machine slot is brought into its intervals, including slots outside the operation's
    // group, so this search changes freeFrom of all of them.
    bring_into_intervals(shop, machine);
    if (!machine_does(machine, operation)) continue;

    trace(host, "rozvrhni_operaci:Nalezen stroj ", machine.name(), " s posledni operaci v ",
          machine.freeFrom());
    // The first machine of the group seeds the minimum; a later one replaces it only when strictly
    // earlier, so ties keep the lower slot.
    if (earliest == kNoTime) {
      earliest = copy_of<3>(machine.freeFrom());
      machineIndex = k;
    }
    if (shop::text_less(machine.freeFrom(), text(earliest))) {
      earliest = copy_of<3>(machine.freeFrom());
      machineIndex = k;
    }
    trace(host, "rozvrhni_operaci: tentostroj = ", Digits{machineIndex, 2}, " ",
          shop.machines[machineIndex].name(), " nejdriv = ", earliest, " predchozi ",
          predecessorEnd);
  }
  return machineIndex;
}

}  // namespace

bool rozvrhni_operaci(shop::ShopData& shop, Host& host, int operationIndex) {
  if (!shop.operations.in_range(operationIndex)) return false;
  shop::TOperation& operation = shop.operations[operationIndex];
  const Time3 predecessorEnd = predecessor_end(shop, operationIndex);
  const int machineIndex = choose_machine(shop, host, operation, predecessorEnd);
  // This is the remaining duration, and the loop repeats until it reads 00; inside the loop, only
  // place_segment receives it.
  Duration2 xdelka = copy_of<2>(operation.duration());
  bool firstPass = true;
  bool gaveUp = false;

  do {
    // A machineIndex of 0 means the group has no machine, so no search is made and the operation
    // is given up.
    const shop::TCapacity* interval =
        machineIndex == 0 ? nullptr
                          : suitable_interval(shop, shop.machines[machineIndex], predecessorEnd,
                                              PredecessorTest::kOrEqual);
    if (interval == nullptr) {
      if (host.watching()) host.message_box("Nenalezena vhodn\xE1 kapacita");
      gaveUp = true;
      break;
    }
    shop::TMachine& machine = shop.machines[machineIndex];
    trace(host, "rozvrhni_operaci:Nalezena vhodn\xE1 kapacita ", interval->from(), " - ",
          interval->to());

    place_segment(operation, machine, *interval, predecessorEnd, xdelka, firstPass);
    firstPass = false;

    trace(host, "rozvrhni_operaci: Rozvrzena operace ", operation.start(), " - ", operation.end(),
          " xdelka = ", xdelka);
  } while (xdelka != kFullyPlaced);

  // This runs even after giving up, so the workplace and the drawing name the chosen machine, or
  // 0.
  record_workplace(shop.operations[operationIndex], machineIndex);
  host.operation_placed(operationIndex, machineIndex);
  return gaveUp;
}

bool all_kept(const shop::ShopData& shop, const KeptPlaces& kept, std::string_view partId) {
  bool any = false;
  const int operationCount = shop.operations.used();
  for (int o = 1; o <= operationCount; ++o) {
    if (shop.operations[o].partId().str() != partId) continue;
    if (!kept[static_cast<std::size_t>(o)]) return false;
    any = true;
  }
  return any;
}

void occupy_kept_places(shop::ShopData& shop, const KeptPlaces& kept) {
  const int operationCount = shop.operations.used();
  for (int o = 1; o <= operationCount; ++o) {
    if (!kept[static_cast<std::size_t>(o)]) continue;
    const shop::TOperation& operation = shop.operations[o];
    const int slot = shop::digits_to_int(operation.workplace(), 2);
    // The workplace is read as two digits: for example, "03" names slot 3, while a value outside
    // the machine table is passed over.
    if (!shop.machines.in_range(slot)) continue;
    shop::TMachine& machine = shop.machines[slot];
    // This only raises the time: a machine already free after this operation's end keeps its own
    // freeFrom.
    if (shop::text_less(machine.freeFrom(), operation.end())) {
      machine.freeFrom().set(operation.end().str());
    }
  }
}

int place_part_by_hand(shop::ShopData& shop, Host& host, std::string_view partId,
                       const std::function<void(int operationSlot)>& announce,
                       const KeptPlaces& kept) {
  int givenUp = 0;
  const int operationCount = shop.operations.used();
  for (int o = 1; o <= operationCount; ++o) {
    const shop::TOperation& operation = shop.operations[o];
    if (operation.partId().str() != partId) continue;
    if (announce) announce(o);
    // Once givenUp is set, later operations are still announced but not placed; because of the
    // test order, rozvrhni_operaci runs only for unkept operations whose start is still 000.
    if (givenUp == 0 && !kept[static_cast<std::size_t>(o)] &&
        operation.start().str() == text(kNotPlaced) && rozvrhni_operaci(shop, host, o)) {
      givenUp = o;
    }
  }
  return givenUp;
}

}  // namespace engine
