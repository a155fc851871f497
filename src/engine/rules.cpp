#include "engine/rules.h"

#include "engine/trace.h"

namespace engine {
namespace {

constexpr std::string_view kDeadlinePrefix = "operace_s_nejdrivejsim_terminem: Aktualni operace ";
// The longest rule shares this prefix.
constexpr std::string_view kDurationPrefix = "operace_nejkratsi: Aktualni operace ";
constexpr std::string_view kRandomPrefix = "operace_s_nahodnym_terminem: Aktualni operace ";

// Calls visit(partSlot, operationSlot) for every part's next operation, parts
// outer and operations inner, both in table order. A part the run has given
// up on has none: nothing of it may run after the work that could not.
template <class Visit>
void for_each_next_operation(const shop::ShopData& shop, const RunIndex& index, Visit visit) {
  const int partCount = shop.parts.used();
  for (int p = 1; p <= partCount; ++p) {
    if (index.given_up(p)) continue;
    for (const int o : index.next_operations_of(shop, p)) visit(p, o);
  }
}

// The common head of every rule's trace line.
template <class... Tail>
void trace_operation(Host& host, std::string_view prefix, const shop::TPart& part,
                     const shop::TMachine& machine, const shop::TOperation& operation,
                     const Time3& before, const Tail&... tail) {
  trace(host, prefix, part.nextOp(), machine.name(), " ", operation.partId(), " ", operation.opNo(),
        " ", operation.machineGroup(), " predchozi ", before, tail...);
}

Choice choice_of(const shop::ShopData& shop, int operationSlot, int partSlot, const Time3& before) {
  return {operationSlot, partSlot, copy_of<3>(shop.operations[operationSlot].deadline()), before};
}

// Shortest and longest differ only in the start of the running best and the
// direction of the test.
template <bool kLongest>
Choice by_duration(const shop::ShopData& shop, const RunIndex& index, Host& host,
                   int machineIndex) {
  Choice choice;
  const shop::TMachine& machine = shop.machines[machineIndex];
  Duration2 best = kLongest ? Duration2{'0', '0'} : Duration2{'9', '9'};
  // The scan calls the host only for trace lines: off at the start, off to the end.
  const bool tracing = host.tracing();

  for_each_next_operation(shop, index, [&](int p, int o) {
    const shop::TOperation& operation = shop.operations[o];
    if (!machine_does(machine, operation)) return;
    const Time3 before = predecessor_end(shop, o);
    const bool better = kLongest ? less_fixed<2>(best.data(), operation.duration().data())
                                 : less_fixed<2>(operation.duration().data(), best.data());
    if (better) {
      best = copy_of<2>(operation.duration());
      choice = choice_of(shop, o, p, before);
    }
    if (tracing) {
      trace_operation(host, kDurationPrefix, shop.parts[p], machine, operation, before,
                      " mindelka ", best, " delka ", operation.duration());
    }
  });
  return choice;
}

}  // namespace

Choice operace_s_nejdrivejsim_terminem(const shop::ShopData& shop, const RunIndex& index,
                                       Host& host, int machineIndex) {
  Choice choice;
  const shop::TMachine& machine = shop.machines[machineIndex];
  const bool tracing = host.tracing();

  for_each_next_operation(shop, index, [&](int p, int o) {
    const shop::TOperation& operation = shop.operations[o];
    const Time3 before = predecessor_end(shop, o);
    // Written for every part's next operation, before the machine test.
    if (tracing) trace_operation(host, kDeadlinePrefix, shop.parts[p], machine, operation, before);
    if (machine_does(machine, operation) &&
        less_fixed<3>(operation.deadline().data(), choice.chosenDeadline.data())) {
      choice = choice_of(shop, o, p, before);
    }
  });
  return choice;
}

Choice operace_nejkratsi(const shop::ShopData& shop, const RunIndex& index, Host& host,
                         int machineIndex) {
  return by_duration<false>(shop, index, host, machineIndex);
}

Choice operace_nejdelsi(const shop::ShopData& shop, const RunIndex& index, Host& host,
                        int machineIndex) {
  return by_duration<true>(shop, index, host, machineIndex);
}

Choice operace_s_nahodnym_terminem(const shop::ShopData& shop, const RunIndex& index, Host& host,
                                   int machineIndex) {
  const shop::TMachine& machine = shop.machines[machineIndex];
  const bool tracing = host.tracing();

  struct Candidate {
    int operation;
    int part;
    Time3 before;
  };
  // One entry per part slot. More candidates arise only from repeated part ids
  // or operation numbers; they are still traced but not stored, and the draw is
  // over the stored ones, so the list is never written past its end.
  std::array<Candidate, decltype(shop::ShopData::parts)::max> candidates;
  int stored = 0;

  for_each_next_operation(shop, index, [&](int p, int o) {
    const shop::TOperation& operation = shop.operations[o];
    if (!machine_does(machine, operation)) return;
    const Time3 before = predecessor_end(shop, o);
    if (tracing) trace_operation(host, kRandomPrefix, shop.parts[p], machine, operation, before);
    if (stored < static_cast<int>(candidates.size())) candidates[stored++] = {o, p, before};
  });

  if (stored == 0) return {};
  const int r = host.random_below(stored);
  const Candidate& drawn = candidates.at(static_cast<std::size_t>(r));
  return choice_of(shop, drawn.operation, drawn.part, drawn.before);
}

Time3 predecessor_end(const shop::ShopData& shop, int operationSlot) {
  if (operationSlot <= 1) return kNoTime;
  const shop::TOperation& before = shop.operations[operationSlot - 1];
  if (!same_part(before, shop.operations[operationSlot])) return kNoTime;
  return copy_of<3>(before.end());
}

}  // namespace engine
