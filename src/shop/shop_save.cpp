/*
 * Hands the four shop files' bytes to save_whole, so they are replaced together or not at all.
 */
#include "shop/shop_save.h"

#include "shop/shop_files.h"
#include "shop/whole_save.h"

namespace shop {

void save_shop_files(const ShopFileBytes& files, const std::filesystem::path& dir, Disk& disk) {
  // Each file's constant serves as both its leaf in the folder and its name in messages.
  save_whole(dir,
             {{kPartsFile, files.parts, kPartsFile},
              {kOperationsFile, files.operations, kOperationsFile},
              {kMachinesFile, files.machines, kMachinesFile},
              {kCapacitiesFile, files.capacities, kCapacitiesFile}},
             disk);
}

}  // namespace shop
