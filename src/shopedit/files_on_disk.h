#pragma once
// What the editor found on disk when it read a shop, so that a save can tell
// whether someone else changed a file since: the exact bytes of each of the
// four files (a shop is a few kilobytes), or that it was absent, or that it
// could not be read and why.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "shopedit/shop_edit.h"

namespace shopedit {

struct FileOnDisk {
  enum class State { absent, unreadable, read };
  State state = State::absent;
  std::string bytes;   // State::read: the whole file
  std::string reason;  // absent, unreadable: the system's reason
  bool operator==(const FileOnDisk&) const = default;
};

// The four shop files, in Table order.
struct FilesOnDisk {
  std::array<FileOnDisk, 4> files;

  const FileOnDisk& operator[](Table table) const { return files[static_cast<std::size_t>(table)]; }
  FileOnDisk& operator[](Table table) { return files[static_cast<std::size_t>(table)]; }
};

// The shop file of a table: "Dily.txt", "Operace.txt", ...
const char* file_name(Table table);

// Reads the four files of dir; never throws. A name that leads to nothing
// (no file, a dangling link) is absent; any other failure is unreadable.
FilesOnDisk read_files_on_disk(const std::filesystem::path& dir);

// What a save of `shop` leaves on disk: every file read, with its bytes.
FilesOnDisk files_written(const ShopEdit& shop);

// The tables whose file on disk is not what it was, in Table order.
std::vector<Table> changed_files(const FilesOnDisk& then, const FilesOnDisk& now);

// The tables of the files that were read; a file absent or unreadable gives
// its table with the header comment alone.
ShopEdit edit_of(const FilesOnDisk& disk);

}  // namespace shopedit
