/*
 * Takes a snapshot of the four shop files of a folder, builds the snapshot a save would leave,
 * compares two snapshots and turns one back into a ShopEdit. read_files_on_disk and files_written
 * both fill a FilesOnDisk in Table order. changed_files compares two of them by state and bytes
 * only. edit_of passes the files that were read to ShopEdit::from_files and gives every other
 * table the empty default file.
 */
#include "shopedit/files_on_disk.h"

#include <cerrno>
#include <system_error>

#include "shop/file_io.h"
#include "shop/shop_files.h"

namespace shopedit {

const char* file_name(Table table) {
  switch (table) {
    case Table::kParts:
      return shop::kPartsFile;
    case Table::kOperations:
      return shop::kOperationsFile;
    case Table::kMachines:
      return shop::kMachinesFile;
    case Table::kCapacities:
      return shop::kCapacitiesFile;
  }
  // Reached only for a value outside the four enumerators; the name is then empty.
  return "";
}

FilesOnDisk read_files_on_disk(const std::filesystem::path& dir) {
  FilesOnDisk disk;
  for (Table table : kTables) {
    FileOnDisk& file = disk[table];
    const std::filesystem::path path = dir / file_name(table);
    std::error_code error;
    // Only a clean "does not exist" marks the file absent. The state keeps its default, and the
    // reason is built as if the read had failed with ENOENT. When exists itself reports an error,
    // the read is still tried and its failure is recorded as unreadable.
    if (!std::filesystem::exists(path, error) && !error) {
      file.reason = shop::IoError::from_errno(file_name(table), ENOENT).reason();
      continue;
    }
    try {
      file.bytes = shop::read_file(path, file_name(table));
      file.state = FileOnDisk::State::read;
    } catch (const shop::IoError& failure) {
      file.state = FileOnDisk::State::unreadable;
      file.reason = failure.reason();
    }
  }
  return disk;
}

FilesOnDisk files_written(const ShopEdit& shop) {
  const shop::ShopFileBytes bytes = shop.files();
  FilesOnDisk disk;
  disk[Table::kParts].bytes = bytes.parts;
  disk[Table::kOperations].bytes = bytes.operations;
  disk[Table::kMachines].bytes = bytes.machines;
  disk[Table::kCapacities].bytes = bytes.capacities;
  // Every state is set to read, so comparing with a later read of the same bytes finds no change.
  for (FileOnDisk& file : disk.files) file.state = FileOnDisk::State::read;
  return disk;
}

std::vector<Table> changed_files(const FilesOnDisk& then, const FilesOnDisk& now) {
  std::vector<Table> changed;
  for (Table table : kTables) {
    const FileOnDisk& a = then[table];
    const FileOnDisk& b = now[table];
    // An unreadable file counts as unchanged while it stays unreadable,
    // whatever the reason says now.
    if (a.state != b.state || a.bytes != b.bytes) changed.push_back(table);
  }
  return changed;
}

ShopEdit edit_of(const FilesOnDisk& disk) {
  // A fresh ShopEdit gives each table its header record, which stays for every file that was not
  // read.
  shop::ShopFileBytes bytes = ShopEdit().files();
  // The pointers are in Table order, so a Table's value indexes the string it fills.
  std::string* of[] = {&bytes.parts, &bytes.operations, &bytes.machines, &bytes.capacities};
  for (Table table : kTables) {
    if (disk[table].state == FileOnDisk::State::read)
      *of[static_cast<std::size_t>(table)] = disk[table].bytes;
  }
  return ShopEdit::from_files(bytes);
}

}  // namespace shopedit
