#pragma once
// Working values of the engine: times and durations held as the same fixed
// text the records use, the sentinels they carry, the run's machine flags, and
// the clamp that keeps every table walk inside the table's slots.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The first W bytes at a and b are equal. Written out so that no library call
// is left in the engine's inner loops.
template <std::size_t W>
bool same_bytes(const char* a, const char* b) {
  static_assert(W == 1 || W == 2 || W == 3 || W == 9);
  if constexpr (W >= 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    return x == y && same_bytes<W - 8>(a + 8, b + 8);
  } else if constexpr (W >= 2) {
    uint16_t x;
    uint16_t y;
    std::memcpy(&x, a, 2);
    std::memcpy(&y, b, 2);
    if constexpr (W == 2) {
      return x == y;
    } else {
      return x == y && a[2] == b[2];
    }
  } else {
    return a[0] == b[0];
  }
}

// Text order of two fields of W <= 4 bytes: the bytes read as one big-endian
// number compare exactly as they do one by one as unsigned codes, without a
// branch per byte.
template <std::size_t W>
uint32_t text_key(const char* p) {
  static_assert(W >= 1 && W <= 4);
  uint32_t key = 0;
  for (std::size_t i = 0; i < W; ++i) key = key << 8 | static_cast<unsigned char>(p[i]);
  return key;
}
template <std::size_t W>
bool less_fixed(const char* a, const char* b) {
  return text_key<W>(a) < text_key<W>(b);
}

template <std::size_t W>
bool same(const std::array<char, W>& a, const std::array<char, W>& b) {
  return same_bytes<W>(a.data(), b.data());
}

// First 3 characters of the machine's name equal the operation's group.
inline bool machine_does(const shop::TMachine& machine, const shop::TOperation& operation) {
  return same_bytes<3>(machine.name().data(), operation.machineGroup().data());
}

// The capacity interval belongs to the machine (all 9 characters of the name).
inline bool interval_of(const shop::TCapacity& capacity, const shop::TMachine& machine) {
  return same_bytes<9>(capacity.machineName().data(), machine.name().data());
}

// The operation's `partId` is the part's `id`.
inline bool part_of(const shop::TOperation& operation, const shop::TPart& part) {
  return same_bytes<3>(operation.partId().data(), part.id().data());
}

// The operation is the part's next one: its `opNo` is the part's `nextOp`.
inline bool is_next_of(const shop::TOperation& operation, const shop::TPart& part) {
  return operation.opNo()[0] == part.nextOp()[0];
}

}  // namespace engine
