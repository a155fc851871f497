/*
 * Loads a folder's tables, then checks the same files' bytes; an IoError while reading those bytes
 * goes into check.error and is not thrown.
 */
#include "comparison/shop_on_disk.h"

#include "shop/shop_files.h"

namespace comparison {

LoadedShop load_shop(const std::filesystem::path& dir) {
  LoadedShop shop;
  shop::load_shop_files(shop.tables, dir);
  try {
    shop.bytes = shop::read_shop_file_bytes(dir);
    shop.check.findings = shop::check_shop(shop.bytes);
  } catch (const shop::IoError& error) {
    shop.check.error = error;
  }
  return shop;
}

}  // namespace comparison
