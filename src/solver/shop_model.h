#pragma once
// The shop as the exact model sees it: parts with their operation chains in
// number order, the machines each operation may use, the machines' free times
// and, per machine, its capacity intervals in slot order. Built from ShopData
// only when the tables follow the rules a run relies on (shop/rules.h);
// anything else is reported as the violation instead of being modelled half
// right.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shop/records.h"
#include "shop/rules.h"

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

// One operation in the model's flat order: parts in table order, each chain in
// number order. Every per-operation array of the constraint model is indexed
// this way.
struct FlatOperation {
  int part = 0;       // index into ModelShop::parts
  int position = 0;   // in that part's chain
  bool last = false;  // the part's last operation: its end makes the lateness
};

struct ModelShop {
  std::vector<ModelPart> parts;
  std::vector<FlatOperation> flat;
  // Indexed by machine slot - 1, for slots 1..machine count.
  std::vector<int> freeFrom;
  std::vector<std::vector<Interval>> intervals;  // all 70 capacity slots, in slot order

  const ModelOperation& operation(int flatIndex) const {
    const FlatOperation& f = flat[static_cast<std::size_t>(flatIndex)];
    return parts[static_cast<std::size_t>(f.part)].chain[static_cast<std::size_t>(f.position)];
  }
  int operation_count() const { return static_cast<int>(flat.size()); }
};

struct ModelReading {
  ModelShop shop;
  // Set when the tables break a rule the model relies on (a number field
  // that is not a number, a repeated part id, an operation outside its
  // part's chain); then `shop` is not built.
  std::optional<shop::rules::Violation> notModelled;
  // Set when the tables break a rule that leaves no complete schedule: an
  // operation whose group has no machine, a group with more work than its
  // machines' time.
  std::optional<shop::rules::Violation> noSchedule;
  // A broken interval (reversed, out of order, overlapping): the likeliest
  // cause when a search proves that no complete schedule exists.
  std::optional<shop::rules::Violation> brokenInterval;
};

// A field of only decimal digits, as a number; -1 otherwise.
int plain_number(std::string_view field);

ModelReading read_model(const shop::ShopData& shop);

}  // namespace solver
