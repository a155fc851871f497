#include "solver/shop_model.h"

#include <algorithm>
#include <string_view>

namespace solver {
namespace {

template <class Table>
int loaded(const Table& table) {
  return std::clamp<int>(table.count, 0, Table::max);
}

}  // namespace

int plain_number(std::string_view field) {
  int value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

namespace {

using shop::rules::Rule;
using shop::rules::Violation;

// The rules the model relies on: the numbers it reads, one part per id and
// every operation in its part's chain.
bool breaks_model(const Violation& v) {
  switch (v.rule) {
    case Rule::kNotDigits:
      // A deadline is not read; an interval only when a machine has it.
      return v.field != &shop::format::operations::deadline &&
             (v.file != &shop::format::kCapacities || v.other != 0);
    case Rule::kRepeatedPart:
    case Rule::kUnknownPart:
    case Rule::kChainGap:
    case Rule::kFirstNumber:
    case Rule::kRepeatedNumber:
    case Rule::kUnexpectedNumber:
      return true;
    default:
      return false;
  }
}

}  // namespace

ModelReading read_model(const shop::ShopData& shop) {
  ModelReading reading;
  ModelShop& model = reading.shop;
  for (Violation& v : shop::rules::violations(shop::rules::tables_of(shop))) {
    std::optional<Violation>* kept = nullptr;
    if (breaks_model(v)) {
      kept = &reading.notModelled;
    } else if (v.rule == Rule::kGroupWithoutMachine || v.rule == Rule::kWorkBeyondTime) {
      kept = &reading.noSchedule;
    } else if (v.rule == Rule::kIntervalReversed || v.rule == Rule::kIntervalBefore ||
               v.rule == Rule::kIntervalOverlap) {
      kept = &reading.brokenInterval;
    }
    if (kept != nullptr && !*kept) *kept = std::move(v);
  }
  if (reading.notModelled) return reading;

  const int machineCount = loaded(shop.machines);
  for (int m = 1; m <= machineCount; ++m) {
    model.freeFrom.push_back(plain_number(shop.machines[m].freeFrom()));
    std::vector<Interval> own;
    // All slots, as the placement searches them.
    for (const shop::TCapacity& capacity : shop.capacities.slots) {
      if (capacity.machineName().str() != shop.machines[m].name().str()) continue;
      const int from = plain_number(capacity.from());
      const int to = plain_number(capacity.to());
      // Only a slot past the loaded records can hold other bytes here.
      if (from < 0 || to < 0) continue;
      own.push_back({from, to});
    }
    model.intervals.push_back(std::move(own));
  }

  const int partCount = loaded(shop.parts);
  const int operationCount = loaded(shop.operations);
  for (int p = 1; p <= partCount; ++p) {
    const shop::TPart& part = shop.parts[p];
    ModelPart modelPart{p, plain_number(part.due()), {}};
    // The rules hold: the part's operations are its chain, in slot order.
    for (int o = 1; o <= operationCount; ++o) {
      const shop::TOperation& operation = shop.operations[o];
      if (operation.partId().str() != part.id().str()) continue;
      ModelOperation modelOperation{o, plain_number(operation.duration()), {}};
      for (int m = 1; m <= machineCount; ++m) {
        if (shop.machines[m].group() == operation.machineGroup().str()) {
          modelOperation.machines.push_back(m);
        }
      }
      modelPart.chain.push_back(std::move(modelOperation));
    }
    model.parts.push_back(std::move(modelPart));
  }
  for (std::size_t p = 0; p < model.parts.size(); ++p) {
    const std::size_t length = model.parts[p].chain.size();
    for (std::size_t c = 0; c < length; ++c) {
      model.flat.push_back({static_cast<int>(p), static_cast<int>(c), c + 1 == length});
    }
  }
  return reading;
}

}  // namespace solver
