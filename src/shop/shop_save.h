#pragma once
// Writing a whole shop: the four shop files at once, so that a failure never
// leaves a folder with some files new and some old.

#include <filesystem>

#include "shop/shop_check.h"

namespace shop {

// Writes files.parts, .operations, .machines and .capacities to Dily.txt,
// Operace.txt, Stroje.txt and Kapacity.txt in dir, byte for byte. All four
// go to temporary files in dir first, each written and synced; only when all
// four are on disk are they renamed over the shop files. On a failure before
// the renames the temporary files are removed and the old shop files are
// untouched. Throws IoError naming the shop file and the system's reason.
// Nothing else in dir (Operace.opt, rozvrh.prn, vysl/) is touched.
void save_shop_files(const ShopFileBytes& files, const std::filesystem::path& dir);

}  // namespace shop
