#include "shop/shop_save.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "shop/file_io.h"
#include "shop/io_error.h"
#include "shop/shop_files.h"

namespace shop {

namespace {

struct Target {
  const char* name;
  const std::string* bytes;
};

std::filesystem::path temp_path(const std::filesystem::path& dir, const char* name) {
  return dir / (std::string(name) + ".tmp");
}

}  // namespace

void save_shop_files(const ShopFileBytes& files, const std::filesystem::path& dir) {
  const std::array<Target, 4> targets{{{kPartsFile, &files.parts},
                                       {kOperationsFile, &files.operations},
                                       {kMachinesFile, &files.machines},
                                       {kCapacitiesFile, &files.capacities}}};
  // Every temporary file is complete and on the disk before the first rename.
  std::size_t made = 0;
  try {
    for (const Target& target : targets) {
      File file(temp_path(dir, target.name), target.name, File::Mode::kCreate);
      ++made;
      file.write(*target.bytes);
      file.sync();
      file.close();
    }
  } catch (const IoError&) {
    for (std::size_t i = 0; i < made; ++i) ::unlink(temp_path(dir, targets[i].name).c_str());
    throw;
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const std::filesystem::path temp = temp_path(dir, targets[i].name);
    if (::rename(temp.c_str(), (dir / targets[i].name).c_str()) != 0) {
      const int errnum = errno;
      for (std::size_t k = i; k < targets.size(); ++k)
        ::unlink(temp_path(dir, targets[k].name).c_str());
      throw IoError::from_errno(targets[i].name, errnum);
    }
  }
  // The renames reach the disk with the folder's entries; a folder that
  // cannot be synced leaves them to the system, as for any other write.
  try {
    File folder(dir, "", File::Mode::kRead);
    folder.sync();
    folder.close();
  } catch (const IoError&) {
  }
}

}  // namespace shop
