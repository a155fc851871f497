#include "solver/shop_model.h"

#include <algorithm>
#include <string_view>

#include "shop/czech.h"

namespace solver {
namespace {

template <class Table>
int loaded(const Table& table) {
  return std::clamp<int>(table.count, 0, Table::max);
}

// The texts are written here in UTF-8 and handed out in windows-1250.
std::string cz(std::string_view utf8) { return shop::cp1250(utf8); }

std::string slot_text(std::string_view what, int slot) {
  return std::string(what) + " " + std::to_string(slot);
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

ModelReading read_model(const shop::ShopData& shop) {
  ModelReading reading;
  ModelShop& model = reading.shop;
  const auto fail = [&reading](std::string problem) {
    reading.problem = std::move(problem);
    return reading;
  };

  const int machineCount = loaded(shop.machines);
  for (int m = 1; m <= machineCount; ++m) {
    const int freeFrom = plain_number(shop.machines[m].freeFrom());
    if (freeFrom < 0) return fail(slot_text("stroj", m) + cz(": čas volna není číslo"));
    model.freeFrom.push_back(freeFrom);
    std::vector<Interval> own;
    // All slots, as the placement searches them.
    for (const shop::TCapacity& capacity : shop.capacities.slots) {
      if (capacity.machineName().str() != shop.machines[m].name().str()) continue;
      const int from = plain_number(capacity.from());
      const int to = plain_number(capacity.to());
      if (from < 0 || to < 0) return fail(slot_text("stroj", m) + cz(": kapacita není číslo"));
      own.push_back({from, to});
    }
    model.intervals.push_back(std::move(own));
  }

  const int partCount = loaded(shop.parts);
  const int operationCount = loaded(shop.operations);
  std::vector<bool> claimed(static_cast<std::size_t>(operationCount) + 1, false);
  for (int p = 1; p <= partCount; ++p) {
    const shop::TPart& part = shop.parts[p];
    ModelPart modelPart{p, plain_number(part.due()), {}};
    if (modelPart.due < 0) return fail(slot_text(cz("díl"), p) + cz(": termín není číslo"));
    for (int q = 1; q < p; ++q) {
      if (shop.parts[q].id().str() == part.id().str()) {
        return fail(slot_text(cz("díl"), p) + cz(": stejné označení jako díl ") +
                    std::to_string(q));
      }
    }
    // The chain a run walks: numbers from nextOp up, one code at a time, in
    // consecutive slots (a run takes the slot before as the predecessor).
    auto expected = static_cast<unsigned char>(part.nextOp()[0]);
    int previousSlot = 0;
    for (int o = 1; o <= operationCount; ++o) {
      const shop::TOperation& operation = shop.operations[o];
      if (operation.partId().str() != part.id().str()) continue;
      if (static_cast<unsigned char>(operation.opNo()[0]) != expected ||
          (previousSlot != 0 && o != previousSlot + 1)) {
        return fail(slot_text("operace", o) + cz(": není další operací svého dílu"));
      }
      ModelOperation modelOperation{o, plain_number(operation.duration()), {}};
      if (modelOperation.duration < 0) {
        return fail(slot_text("operace", o) + cz(": doba není číslo"));
      }
      for (int m = 1; m <= machineCount; ++m) {
        if (shop.machines[m].group() == operation.machineGroup().str()) {
          modelOperation.machines.push_back(m);
        }
      }
      if (modelOperation.machines.empty() && reading.operationWithoutMachine == 0) {
        reading.operationWithoutMachine = o;
      }
      claimed[static_cast<std::size_t>(o)] = true;
      modelPart.chain.push_back(std::move(modelOperation));
      previousSlot = o;
      ++expected;
    }
    model.parts.push_back(std::move(modelPart));
  }
  for (int o = 1; o <= operationCount; ++o) {
    if (!claimed[static_cast<std::size_t>(o)]) {
      return fail(slot_text("operace", o) + cz(": nepatří žádnému dílu"));
    }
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
