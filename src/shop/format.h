#pragma once
// The shop files' format, written once: for each file its name, its record
// size (CR LF included), the most data records its table holds, and its
// fields (name, position, width, kind). The record accessors, the loader, the
// check, the editor and the fuzz targets read every size and position from
// here, so widening a field is one edit.

#include <array>
#include <cstddef>
#include <span>

namespace shop::format {

// What a field holds, and so how it is read and typed.
enum class FieldKind {
  kPartId,       // "D" and two digits; part n is the n-th part record
  kPartRef,      // an operation's part: one of the parts' ids
  kOpNo,         // an operation's number: one character code, from the part's first up
  kDigits,       // zero-padded digits of the field's width
  kGroup,        // a machine group: up to 3 characters
  kMachineName,  // up to 9 characters; its first 3 are the machine's group
  kMachineRef,   // an interval's machine: one of the machines' names
};

struct Field {
  const char* name;  // as the record accessors call it ("due", "machineGroup", ...)
  std::size_t pos;
  std::size_t width;
  FieldKind kind;
};

struct File {
  const char* name;               // bare file name, as found in the shop folder
  std::size_t recordSize;         // CR LF included
  int limit;                      // data records the table holds; the loader reads no more
  std::span<const Field> fields;  // in record order
};

// One line of Dily.txt: "D01 045 1\r\n".
namespace parts {
inline constexpr Field id{"id", 0, 3, FieldKind::kPartId};
inline constexpr Field due{"due", 4, 3, FieldKind::kDigits};
inline constexpr Field nextOp{"nextOp", 8, 1, FieldKind::kDigits};
inline constexpr std::array fields{id, due, nextOp};
}  // namespace parts

// One line of Operace.txt / Operace.opt: "D01 1 FRE 07 030 000 000 00\r\n".
namespace operations {
inline constexpr Field partId{"partId", 0, 3, FieldKind::kPartRef};
inline constexpr Field opNo{"opNo", 4, 1, FieldKind::kOpNo};
inline constexpr Field machineGroup{"machineGroup", 6, 3, FieldKind::kGroup};
inline constexpr Field duration{"duration", 10, 2, FieldKind::kDigits};
inline constexpr Field deadline{"deadline", 13, 3, FieldKind::kDigits};
inline constexpr Field start{"start", 17, 3, FieldKind::kDigits};
inline constexpr Field end{"end", 21, 3, FieldKind::kDigits};
inline constexpr Field workplace{"workplace", 25, 2, FieldKind::kDigits};
inline constexpr std::array fields{partId,   opNo,  machineGroup, duration,
                                   deadline, start, end,          workplace};
}  // namespace operations

// One line of Stroje.txt: "FRE-01    000\r\n".
namespace machines {
inline constexpr Field name{"name", 0, 9, FieldKind::kMachineName};
inline constexpr Field freeFrom{"freeFrom", 10, 3, FieldKind::kDigits};
// Not a field of its own: the first bytes of the name.
inline constexpr Field group{"group", 0, 3, FieldKind::kGroup};
inline constexpr std::array fields{name, freeFrom};
}  // namespace machines

// One line of Kapacity.txt: one interval of available time of one machine.
namespace capacities {
inline constexpr Field machineName{"machineName", 0, 9, FieldKind::kMachineRef};
inline constexpr Field from{"from", 10, 3, FieldKind::kDigits};
inline constexpr Field to{"to", 14, 3, FieldKind::kDigits};
inline constexpr std::array fields{machineName, from, to};
}  // namespace capacities

inline constexpr File kParts{"Dily.txt", 11, 10, parts::fields};
inline constexpr File kOperations{"Operace.txt", 29, 50, operations::fields};
inline constexpr File kMachines{"Stroje.txt", 15, 10, machines::fields};
inline constexpr File kCapacities{"Kapacity.txt", 19, 70, capacities::fields};
// In the order the loader reads them.
inline constexpr std::array<const File*, 4> kFiles{&kParts, &kOperations, &kMachines, &kCapacities};

// A field lies inside its record, before the CR LF.
constexpr bool fits(const File& file) {
  for (const Field& field : file.fields) {
    if (field.pos + field.width > file.recordSize - 2) return false;
  }
  return true;
}
static_assert(fits(kParts) && fits(kOperations) && fits(kMachines) && fits(kCapacities));

}  // namespace shop::format
