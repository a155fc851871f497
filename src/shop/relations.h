#pragma once
// Which records belong together, written once: every routine that asks
// whether an operation is of a part, a machine can do an operation, or an
// interval is a machine's asks here. Each compares the fields byte for byte,
// with their full width.

#include "shop/digits.h"
#include "shop/records.h"

namespace shop {

// The operation's `partId` is the part's `id`.
inline bool part_of(const TOperation& operation, const TPart& part) {
  return same_bytes<3>(operation.partId().data(), part.id().data());
}

// Two operations of the same part (the same `partId`).
inline bool same_part(const TOperation& a, const TOperation& b) {
  return same_bytes<3>(a.partId().data(), b.partId().data());
}

// The operation is the part's next one: its `opNo` is the part's `nextOp`.
inline bool is_next_of(const TOperation& operation, const TPart& part) {
  return operation.opNo()[0] == part.nextOp()[0];
}

// The operation is the last one handed to the placement: its `opNo` is one
// character code below the part's `nextOp` (wrapping like `nextOp` does).
inline bool is_last_handed_of(const TOperation& operation, const TPart& part) {
  return operation.opNo()[0] == static_cast<char>(static_cast<unsigned char>(part.nextOp()[0]) - 1);
}

// The first 3 characters of the machine's name are the operation's group.
inline bool machine_does(const TMachine& machine, const TOperation& operation) {
  return same_bytes<3>(machine.name().data(), operation.machineGroup().data());
}

// The capacity interval belongs to the machine (all 9 characters of the name).
inline bool interval_of(const TCapacity& capacity, const TMachine& machine) {
  return same_bytes<9>(capacity.machineName().data(), machine.name().data());
}

}  // namespace shop
