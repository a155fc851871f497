#pragma once
// Working values of the engine: times and durations held as the same fixed
// text the records use, the sentinels they carry, and the run's machine flags.
// Which records belong together is shop/relations.h; their text order is
// shop/digits.h.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "shop/digits.h"
#include "shop/records.h"
#include "shop/relations.h"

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

// Activity flag of every machine slot for one schedule-all run, numbered 1..10.
struct MachineActive {
  static constexpr int max = decltype(shop::ShopData::machines)::max;
  std::array<bool, max> slots{};

  bool& operator[](int slot) { return slots.at(static_cast<std::size_t>(slot - 1)); }
  bool operator[](int slot) const { return slots.at(static_cast<std::size_t>(slot - 1)); }
};

using shop::less_fixed;
using shop::same_bytes;

template <std::size_t W>
bool same(const std::array<char, W>& a, const std::array<char, W>& b) {
  return same_bytes<W>(a.data(), b.data());
}

}  // namespace engine
