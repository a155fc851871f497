/*
 * Shared helpers for the editor tests: they read and write whole files as raw bytes, and gather or
 * compare the four shop files as a ShopFileBytes.
 */
#pragma once
// Whole files as bytes for the editor's tests.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shop/shop_check.h"

namespace shopedit_test {

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Fills only the four byte fields; the other members of ShopFileBytes keep their defaults, and
// same_bytes does not compare them.
inline shop::ShopFileBytes read_shop(const std::filesystem::path& dir) {
  shop::ShopFileBytes files;
  files.parts = read_bytes(dir / "Dily.txt");
  files.operations = read_bytes(dir / "Operace.txt");
  files.machines = read_bytes(dir / "Stroje.txt");
  files.capacities = read_bytes(dir / "Kapacity.txt");
  return files;
}

inline bool same_bytes(const shop::ShopFileBytes& a, const shop::ShopFileBytes& b) {
  return a.parts == b.parts && a.operations == b.operations && a.machines == b.machines &&
         a.capacities == b.capacities;
}

}  // namespace shopedit_test
