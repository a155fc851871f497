// Placeholder until the window lands: loads the shop of the working folder.
#include <cstdio>

#include "shop/io_error.h"
#include "shop/shop_files.h"

int main() {
  shop::ShopData data;
  try {
    shop::load_shop_files(data);
  } catch (const shop::IoError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  std::printf("Shop loaded: %d parts, %d operations, %d machines, %d capacities\n",
              data.parts.count, data.operations.count, data.machines.count, data.capacities.count);
  return 0;
}
