#include "shop/shop_check.h"

#include "shop/shop_files.h"

namespace shop {

const char* shop_file_name(ShopFile file) {
  switch (file) {
    case ShopFile::parts:
      return kPartsFile;
    case ShopFile::operations:
      return kOperationsFile;
    case ShopFile::machines:
      return kMachinesFile;
    case ShopFile::capacities:
      return kCapacitiesFile;
    case ShopFile::results:
      return "vysl/";
  }
  return "";
}

// Not written yet: the check finds nothing until its rules land.
ShopFileBytes read_shop_file_bytes(const std::filesystem::path&) { return {}; }
std::vector<Finding> check_shop(const ShopFileBytes&) { return {}; }

}  // namespace shop
