#pragma once
// The four shop records and their tables. A record is byte for byte one line
// of its shop file, CR LF included; fields are views into those bytes, so a
// loaded record saves back unchanged (separators included).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "shop/format.h"

namespace shop {

// A view of W bytes inside a record. Char is `char` for a writable field and
// `const char` for a read-only one. Converts to std::string_view for the digit
// routines and the text order.
template <class Char, std::size_t W>
class FieldView {
 public:
  static constexpr std::size_t width = W;

  explicit FieldView(Char* p) : p_(p) {}
  // A writable field converts to its read-only view.
  template <class Other>
  requires(std::is_const_v<Char> && !std::is_const_v<Other>) FieldView(FieldView<Other, W> other)
      : p_(other.data()) {}

  Char* data() const { return p_; }
  std::string_view str() const { return {p_, W}; }
  operator std::string_view() const { return str(); }
  Char& operator[](std::size_t i) const { return p_[i]; }

  // Overwrites the whole field. Shorter text leaves the rest as it was.
  void set(std::string_view text) const requires(!std::is_const_v<Char>) {
    std::memcpy(p_, text.data(), text.size() < W ? text.size() : W);
  }
  void set(const std::array<char, W>& text) const requires(!std::is_const_v<Char>) {
    std::memcpy(p_, text.data(), W);
  }

 private:
  Char* p_;
};

template <std::size_t W>
using Field = FieldView<char, W>;
template <std::size_t W>
using CField = FieldView<const char, W>;

template <std::size_t N>
struct RecordBytes {
  static constexpr std::size_t size = N;
  std::array<char, N> bytes{};

 protected:
  template <std::size_t Pos, std::size_t W>
  Field<W> field() {
    static_assert(Pos + W <= N);
    return Field<W>(bytes.data() + Pos);
  }
  template <std::size_t Pos, std::size_t W>
  CField<W> field() const {
    static_assert(Pos + W <= N);
    return CField<W>(bytes.data() + Pos);
  }
};

#define SHOP_FIELD(name, layout)                                           \
  Field<layout.width> name() { return field<layout.pos, layout.width>(); } \
  CField<layout.width> name() const { return field<layout.pos, layout.width>(); }

// One line of Dily.txt: "D01 045 1\r\n".
struct TPart : RecordBytes<format::kParts.recordSize> {
  SHOP_FIELD(id, format::parts::id)
  SHOP_FIELD(due, format::parts::due)
  SHOP_FIELD(nextOp, format::parts::nextOp)
};

// One line of Operace.txt / Operace.opt: "D01 1 FRE 07 030 000 000 00\r\n".
struct TOperation : RecordBytes<format::kOperations.recordSize> {
  SHOP_FIELD(partId, format::operations::partId)
  SHOP_FIELD(opNo, format::operations::opNo)
  SHOP_FIELD(machineGroup, format::operations::machineGroup)
  SHOP_FIELD(duration, format::operations::duration)
  SHOP_FIELD(deadline, format::operations::deadline)
  SHOP_FIELD(start, format::operations::start)
  SHOP_FIELD(end, format::operations::end)
  SHOP_FIELD(workplace, format::operations::workplace)
};

// One line of Stroje.txt: "FRE-01    000\r\n" (name 9 bytes, group = first 3).
struct TMachine : RecordBytes<format::kMachines.recordSize> {
  SHOP_FIELD(name, format::machines::name)
  SHOP_FIELD(freeFrom, format::machines::freeFrom)
  std::string_view group() const {
    return name().str().substr(format::machines::group.pos, format::machines::group.width);
  }
};

// One line of Kapacity.txt: one interval of available time of one machine.
struct TCapacity : RecordBytes<format::kCapacities.recordSize> {
  SHOP_FIELD(machineName, format::capacities::machineName)
  SHOP_FIELD(from, format::capacities::from)
  SHOP_FIELD(to, format::capacities::to)
};

#undef SHOP_FIELD

// A bounded table with slots numbered from 1. Slots past the count keep what
// earlier loads left in them; callers that walk all slots rely on that.
template <class Record, int Max>
struct Table {
  static constexpr int max = Max;
  std::array<Record, Max> slots{};
  int32_t count = 0;

  // Slot access, 1-based. An index outside 1..Max is a program fault.
  Record& operator[](int slot) { return slots.at(static_cast<std::size_t>(slot - 1)); }
  const Record& operator[](int slot) const { return slots.at(static_cast<std::size_t>(slot - 1)); }
  static constexpr bool in_range(int slot) { return slot >= 1 && slot <= Max; }
  // The number of slots that hold loaded records: the count, kept inside
  // 0..Max so that no walk over it leaves the table, whatever a damaged or
  // hand-built table says.
  int used() const { return count < 0 ? 0 : count > Max ? Max : count; }
};

// The whole shop, zero-filled until the first load.
struct ShopData {
  Table<TPart, format::kParts.limit> parts;
  Table<TOperation, format::kOperations.limit> operations;
  Table<TMachine, format::kMachines.limit> machines;
  Table<TCapacity, format::kCapacities.limit> capacities;
};

}  // namespace shop
