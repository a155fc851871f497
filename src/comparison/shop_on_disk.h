#pragma once
// The shop of a folder as the comparison and the solver panel read it: the
// tables loaded once, and the shop check of the same files.

#include <filesystem>

#include "shop/records.h"
#include "shop/shop_check.h"
#include "shop/shop_file_bytes.h"

namespace comparison {

struct LoadedShop {
  shop::ShopData tables;
  shop::ShopFileBytes bytes;  // the files' bytes, as the check read them
  shop::FolderCheck check;
};

// Loads the four shop files of `dir`, then checks them. Throws shop::IoError
// (file and the system's reason) when a file cannot be loaded; then nothing
// is checked.
LoadedShop load_shop(const std::filesystem::path& dir);

}  // namespace comparison
