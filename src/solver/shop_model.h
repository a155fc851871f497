#pragma once
// The shop as the exact model sees it: parts with their operation chains in
// number order, the machines each operation may use, the machines' free times
// and, per machine, its capacity intervals in slot order. Built from ShopData
// only when the tables follow the rules a run relies on; anything else is
// reported as a reason instead of being modelled half right.

#include <cstdint>
#include <string>
#include <vector>

#include "shop/records.h"

namespace solver {

struct Interval {
  int from = 0;
  int to = 0;
};

struct ModelOperation {
  int slot = 0;               // operations table slot
  int duration = 0;           // 0..99
  std::vector<int> machines;  // machine slots of its group, ascending
};

struct ModelPart {
  int slot = 0;  // parts table slot
  int due = 0;
  std::vector<ModelOperation> chain;  // in number order
};

struct ModelShop {
  std::vector<ModelPart> parts;
  // Indexed by machine slot - 1, for slots 1..machine count.
  std::vector<int> freeFrom;
  std::vector<std::vector<Interval>> intervals;  // all 70 capacity slots, in slot order
};

struct ModelReading {
  ModelShop shop;
  // Empty when the shop could be modelled; else which record breaks which
  // rule, as windows-1250 text for the window ("operace 7: ...").
  std::string problem;
  // Set when some operation has no machine of its group at all: no run can
  // place it, so there is no complete schedule.
  int operationWithoutMachine = 0;
};

// A field of only decimal digits, as a number; -1 otherwise.
int plain_number(std::string_view field);

ModelReading read_model(const shop::ShopData& shop);

}  // namespace solver
