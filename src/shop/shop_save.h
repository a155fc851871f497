#pragma once
// Writing a whole shop: the four shop files at once, so that a failure or a
// kill never leaves a folder with some files new and some old.

#include <filesystem>

#include "shop/disk.h"
#include "shop/shop_file_bytes.h"

namespace shop {

// Writes files.parts, .operations, .machines and .capacities to Dily.txt,
// Operace.txt, Stroje.txt and Kapacity.txt in dir, byte for byte, all four
// or none (save_whole in whole_save.h: staging folder, journal, renames
// undone on a failure, the folder's lock). Throws SaveError naming the shop
// file and the reason; unless its changed() says otherwise the four files
// are then as they were. Nothing else in dir (Operace.opt, rozvrh.prn,
// vysl/) is touched.
void save_shop_files(const ShopFileBytes& files, const std::filesystem::path& dir,
                     Disk& disk = system_disk());

}  // namespace shop
