#pragma once
// The four shop files read as raw bytes, for the readers that look at the
// bytes themselves (the shop check, the editor).

#include <filesystem>
#include <string>

namespace shop {

// The raw bytes of the four files, and whether vysl/ exists beside them.
struct ShopFileBytes {
  std::string parts;
  std::string operations;
  std::string machines;
  std::string capacities;
  bool hasResultsFolder = true;
};

// Reads the four files of `dir`. Throws IoError (file and reason) when one
// cannot be read.
ShopFileBytes read_shop_file_bytes(const std::filesystem::path& dir);

}  // namespace shop
