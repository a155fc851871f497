#include "comparison/shop_on_disk.h"

#include "shop/shop_files.h"

namespace comparison {

LoadedShop load_shop(const std::filesystem::path& dir) {
  LoadedShop shop;
  shop::load_shop_files(shop.tables, dir);
  shop.check = shop::check_shop_folder(dir);
  return shop;
}

}  // namespace comparison
