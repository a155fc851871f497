#include "engine/rules.h"

#include "engine/trace.h"

namespace engine {
namespace {

constexpr std::string_view kDeadlinePrefix = "operace_s_nejdrivejsim_terminem: Aktualni operace ";
// The longest rule shares this prefix.
constexpr std::string_view kDurationPrefix = "operace_nejkratsi: Aktualni operace ";
constexpr std::string_view kRandomPrefix = "operace_s_nahodnym_terminem: Aktualni operace ";

// Calls visit(partSlot, operationSlot) for every part's next operation, parts
// outer and operations inner, both in table order.
template <class Visit>
void for_each_next_operation(const shop::ShopData& shop, Visit visit) {
  const int partCount = used_slots(shop.parts);
  const int operationCount = used_slots(shop.operations);
  for (int p = 1; p <= partCount; ++p) {
    const shop::TPart& part = shop.parts[p];
    for (int o = 1; o <= operationCount; ++o) {
      const shop::TOperation& operation = shop.operations[o];
      if (operation.partId().str() == part.id().str() &&
          operation.opNo().str() == part.nextOp().str()) {
        visit(p, o);
      }
    }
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

void start_without_choice(int& operationIndex, int& partIndex, Time3& chosenDeadline) {
  operationIndex = 1;
  partIndex = 1;
  chosenDeadline = kNone;
}

void choose(const shop::ShopData& shop, int operationSlot, int partSlot, const Time3& before,
            int& operationIndex, int& partIndex, Time3& chosenDeadline, Time3& predecessorEnd) {
  operationIndex = operationSlot;
  partIndex = partSlot;
  chosenDeadline = copy_of<3>(shop.operations[operationSlot].deadline());
  predecessorEnd = before;
}

// Shortest and longest differ only in the start of the running best and the
// direction of the test.
template <bool kLongest>
void by_duration(const shop::ShopData& shop, Host& host, int& operationIndex, int& partIndex,
                 int machineIndex, Time3& chosenDeadline, Time3& predecessorEnd) {
  start_without_choice(operationIndex, partIndex, chosenDeadline);
  const shop::TMachine& machine = shop.machines[machineIndex];
  Duration2 best = kLongest ? Duration2{'0', '0'} : Duration2{'9', '9'};

  for_each_next_operation(shop, [&](int p, int o) {
    const shop::TOperation& operation = shop.operations[o];
    if (!machine_does(machine, operation)) return;
    const Time3 before = predecessor_end(shop, o);
    const bool better = kLongest ? shop::text_less(text(best), operation.duration())
                                 : shop::text_less(operation.duration(), text(best));
    if (better) {
      best = copy_of<2>(operation.duration());
      choose(shop, o, p, before, operationIndex, partIndex, chosenDeadline, predecessorEnd);
    }
    trace_operation(host, kDurationPrefix, shop.parts[p], machine, operation, before, " mindelka ",
                    best, " delka ", operation.duration());
  });
}

}  // namespace

Time3 predecessor_end(const shop::ShopData& shop, int operationSlot) {
  if (operationSlot <= 1) return kNoTime;
  const shop::TOperation& before = shop.operations[operationSlot - 1];
  if (before.partId().str() != shop.operations[operationSlot].partId().str()) return kNoTime;
  return copy_of<3>(before.end());
}

void operace_s_nejdrivejsim_terminem(const shop::ShopData& shop, Host& host, int& operationIndex,
                                     int& partIndex, int machineIndex, Time3& chosenDeadline,
                                     Time3& predecessorEnd) {
  start_without_choice(operationIndex, partIndex, chosenDeadline);
  const shop::TMachine& machine = shop.machines[machineIndex];

  for_each_next_operation(shop, [&](int p, int o) {
    const shop::TOperation& operation = shop.operations[o];
    const Time3 before = predecessor_end(shop, o);
    // Written for every part's next operation, before the machine test.
    trace_operation(host, kDeadlinePrefix, shop.parts[p], machine, operation, before);
    if (machine_does(machine, operation) &&
        shop::text_less(operation.deadline(), text(chosenDeadline))) {
      choose(shop, o, p, before, operationIndex, partIndex, chosenDeadline, predecessorEnd);
    }
  });
}

void operace_nejkratsi(const shop::ShopData& shop, Host& host, int& operationIndex, int& partIndex,
                       int machineIndex, Time3& chosenDeadline, Time3& predecessorEnd) {
  by_duration<false>(shop, host, operationIndex, partIndex, machineIndex, chosenDeadline,
                     predecessorEnd);
}

void operace_nejdelsi(const shop::ShopData& shop, Host& host, int& operationIndex, int& partIndex,
                      int machineIndex, Time3& chosenDeadline, Time3& predecessorEnd) {
  by_duration<true>(shop, host, operationIndex, partIndex, machineIndex, chosenDeadline,
                    predecessorEnd);
}

void operace_s_nahodnym_terminem(const shop::ShopData& shop, Host& host, int& operationIndex,
                                 int& partIndex, int machineIndex, Time3& chosenDeadline,
                                 Time3& predecessorEnd) {
  start_without_choice(operationIndex, partIndex, chosenDeadline);
  const shop::TMachine& machine = shop.machines[machineIndex];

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

  for_each_next_operation(shop, [&](int p, int o) {
    const shop::TOperation& operation = shop.operations[o];
    if (!machine_does(machine, operation)) return;
    const Time3 before = predecessor_end(shop, o);
    trace_operation(host, kRandomPrefix, shop.parts[p], machine, operation, before);
    if (stored < static_cast<int>(candidates.size())) candidates[stored++] = {o, p, before};
  });

  if (stored == 0) return;
  const int r = host.random_below(stored);
  const Candidate& drawn = candidates.at(static_cast<std::size_t>(r));
  choose(shop, drawn.operation, drawn.part, drawn.before, operationIndex, partIndex, chosenDeadline,
         predecessorEnd);
}

}  // namespace engine
