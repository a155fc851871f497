#pragma once
// Working values of the engine: times and durations held as the same fixed
// text the records use, the sentinels they carry, the run's machine flags, and
// the clamp that keeps every table walk inside the table's slots.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "shop/digits.h"
#include "shop/records.h"

namespace engine {

using Time3 = std::array<char, 3>;      // a 3-character time field
using Duration2 = std::array<char, 2>;  // a 2-character duration field

inline constexpr Time3 kNone = {'9', '9', '9'};        // nothing found / no operation chosen
inline constexpr Time3 kNotPlaced = {'0', '0', '0'};   // `start` of an operation not placed yet
inline constexpr Time3 kNoTime = {' ', ' ', ' '};      // no time yet / no predecessor
inline constexpr Duration2 kFullyPlaced = {'0', '0'};  // remaining duration when done

template <std::size_t W>
std::string_view text(const std::array<char, W>& value) {
  return {value.data(), W};
}

template <std::size_t W>
std::array<char, W> copy_of(std::string_view field) {
  std::array<char, W> value{};
  std::copy_n(field.data(), std::min(field.size(), W), value.begin());
  return value;
}

// Number of slots of a table that hold loaded records. Counts outside
// 0..max (only possible with a damaged table) are clamped, so no walk over
// the count ever leaves the table.
template <class Table>
int used_slots(const Table& table) {
  return std::clamp<int>(table.count, 0, Table::max);
}

// Activity flag of every machine slot for one schedule-all run, numbered 1..10.
struct MachineActive {
  static constexpr int max = decltype(shop::ShopData::machines)::max;
  std::array<bool, max> slots{};

  bool& operator[](int slot) { return slots.at(static_cast<std::size_t>(slot - 1)); }
  bool operator[](int slot) const { return slots.at(static_cast<std::size_t>(slot - 1)); }
};

// First 3 characters of the machine's name equal the operation's group.
inline bool machine_does(const shop::TMachine& machine, const shop::TOperation& operation) {
  return machine.group() == operation.machineGroup().str();
}

// The capacity interval belongs to the machine (all 9 characters of the name).
inline bool interval_of(const shop::TCapacity& capacity, const shop::TMachine& machine) {
  return capacity.machineName().str() == machine.name().str();
}

}  // namespace engine
