// save_probe: saves a shop folder from the command line, for the kill loop
// (tests/shop/kill_loop.sh), which kills it at random moments.
//
//   save_probe save FOLDER TAG     writes the four shop files, each naming TAG
//   save_probe recover FOLDER      what vestra does at its start
//   save_probe verify FOLDER       prints the tag all four files carry, or
//                                  "mixed"; exit 1 when mixed or when a
//                                  staging folder is left
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shop/io_error.h"
#include "shop/shop_files.h"
#include "shop/shop_save.h"
#include "shop/whole_save.h"

namespace {

// Sizes that differ per file, so the writes take a while.
std::string bytes_of(const std::string& tag, int file) {
  std::string line = "/" + tag + "\r\n";
  std::string bytes;
  for (int i = 0; i < 200 * (file + 1); ++i) bytes += line;
  return bytes;
}

std::string tag_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  const std::string bytes = out.str();
  const std::size_t end = bytes.find("\r\n");
  if (bytes.empty() || end == std::string::npos) return "?";
  const std::string tag = bytes.substr(1, end - 1);
  for (int file = 0; file < 4; ++file)
    if (bytes == bytes_of(tag, file)) return tag;
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: save_probe save|recover|verify FOLDER [TAG]\n");
    return 2;
  }
  const std::string command = argv[1];
  const std::filesystem::path dir = argv[2];
  try {
    if (command == "save" && argc == 4) {
      shop::ShopFileBytes files{bytes_of(argv[3], 0), bytes_of(argv[3], 1), bytes_of(argv[3], 2),
                                bytes_of(argv[3], 3), true};
      shop::save_shop_files(files, dir);
      return 0;
    }
    if (command == "recover") {
      shop::recover_saves(dir);
      return 0;
    }
    if (command == "verify") {
      const char* names[] = {shop::kPartsFile, shop::kOperationsFile, shop::kMachinesFile,
                             shop::kCapacitiesFile};
      std::string tag = tag_of(dir / names[0]);
      for (const char* name : names)
        if (tag_of(dir / name) != tag) tag = "mixed";
      int left = 0;
      for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string leaf = entry.path().filename().string();
        if (leaf.rfind(".vestra", 0) == 0 && leaf != shop::kLockFile) ++left;
      }
      std::printf("%s %d\n", tag.c_str(), left);
      return tag == "mixed" || tag == "?" || left > 0 ? 1 : 0;
    }
  } catch (const shop::IoError& error) {
    std::fprintf(stderr, "save_probe: %s\n", error.what());
    return 1;
  }
  std::fprintf(stderr, "usage: save_probe save|recover|verify FOLDER [TAG]\n");
  return 2;
}
