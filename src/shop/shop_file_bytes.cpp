/*
 * Reads the four shop files whole into strings and notes whether vysl/ sits beside them; an
 * IoError from any file ends the read there.
 */
#include "shop/shop_file_bytes.h"

#include <system_error>

#include "shop/file_io.h"
#include "shop/shop_files.h"

namespace shop {

ShopFileBytes read_shop_file_bytes(const std::filesystem::path& dir) {
  ShopFileBytes files;
  files.parts = read_file(dir / kPartsFile, kPartsFile);
  files.operations = read_file(dir / kOperationsFile, kOperationsFile);
  files.machines = read_file(dir / kMachinesFile, kMachinesFile);
  files.capacities = read_file(dir / kCapacitiesFile, kCapacitiesFile);
  std::error_code error;
  // The error_code overload does not throw, so a folder whose status cannot be read counts as
  // missing.
  files.hasResultsFolder = std::filesystem::is_directory(dir / "vysl", error);
  return files;
}

}  // namespace shop
