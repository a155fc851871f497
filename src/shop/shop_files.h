#pragma once
// Moving ShopData to and from disk. All files are fixed-size records read and
// written as raw bytes; they are found by bare name in `dir` (the program
// passes its working directory). Every failure throws IoError naming the file.

#include <filesystem>

#include "shop/file_io.h"
#include "shop/records.h"

namespace shop {

inline constexpr const char* kPartsFile = format::kParts.name;
inline constexpr const char* kOperationsFile = format::kOperations.name;
inline constexpr const char* kMachinesFile = format::kMachines.name;
inline constexpr const char* kCapacitiesFile = format::kCapacities.name;
inline constexpr const char* kBestScheduleFile = "Operace.opt";

// Loads parts, operations, machines, capacities in this order. A record whose
// first byte is '/' is a comment and does not take a slot; once a table is
// full nothing more is read; a trailing fragment shorter than a record is
// never read. Slots past the new count keep their bytes. On failure the
// tables of earlier files are loaded, the failing one keeps its records and
// count, and later files are not read.
void load_shop_files(ShopData& shop, const std::filesystem::path& dir = ".");

// Writes operation records 1..count to Operace.opt. The bytes go to a
// temporary file in the same folder first, which is then renamed over
// Operace.opt, so a failed write leaves the previous best schedule intact.
void save_best_schedule(const ShopData& shop, const std::filesystem::path& dir = ".");

// Reads Operace.opt record by record, matched to operation slots by position:
// no comment test and no end test, so a missing record is an IoError.
class BestScheduleReader {
 public:
  explicit BestScheduleReader(const std::filesystem::path& dir = ".");  // opens

  void read(TOperation& record);
  void close();

 private:
  File file_;
};

}  // namespace shop
