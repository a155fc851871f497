// What the editor remembers of the files it read, and what counts as a change
// made by someone else since.
#include "shopedit/files_on_disk.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>

#include "files.h"

namespace {

namespace fs = std::filesystem;
using namespace shopedit_test;
using shopedit::FileOnDisk;
using shopedit::Table;

class FilesOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/files_on_disk_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
    for (const char* name : {"Dily.txt", "Operace.txt", "Stroje.txt", "Kapacity.txt"})
      fs::copy_file(fs::path(THREE_PARTS) / name, dir / name);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

TEST_F(FilesOnDisk, EveryKindOfChangeIsSeenAndNothingElse) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
    std::vector<Table> changed;
  };
  const Case cases[] = {
      {"nothing", [](const fs::path&) {}, {}},
      {"a field",
       [](const fs::path& d) {
         std::string ops = read_bytes(d / "Operace.txt");
         ops[ops.find("D01 1 ") + 10] = '9';
         write_bytes(d / "Operace.txt", ops);
       },
       {Table::kOperations}},
      {"the same bytes written anew",
       [](const fs::path& d) { write_bytes(d / "Dily.txt", read_bytes(d / "Dily.txt")); },
       {}},
      {"a file removed",
       [](const fs::path& d) { fs::remove(d / "Stroje.txt"); },
       {Table::kMachines}},
      {"two files",
       [](const fs::path& d) {
         write_bytes(d / "Dily.txt", "");
         write_bytes(d / "Kapacity.txt", read_bytes(d / "Kapacity.txt") + "x");
       },
       {Table::kParts, Table::kCapacities}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const shopedit::FilesOnDisk then = shopedit::read_files_on_disk(dir);
    c.change(dir);
    EXPECT_EQ(shopedit::changed_files(then, shopedit::read_files_on_disk(dir)), c.changed);
  }
}

// A file that cannot be read leaves its table empty and the others loaded, so
// a save cannot put header-only tables over the files that were good.
TEST_F(FilesOnDisk, AnUnreadableFileEmptiesOnlyItsOwnTable) {
  fs::remove(dir / "Kapacity.txt");
  fs::create_directory(dir / "Kapacity.txt");  // read fails as it would without permission
  const shopedit::FilesOnDisk disk = shopedit::read_files_on_disk(dir);
  EXPECT_EQ(disk[Table::kCapacities].state, FileOnDisk::State::unreadable);
  EXPECT_EQ(disk[Table::kCapacities].reason, "Na místě souboru je složka");
  EXPECT_EQ(disk[Table::kParts].state, FileOnDisk::State::read);

  const shopedit::ShopEdit edit = shopedit::edit_of(disk);
  const shop::ShopFileBytes good = read_shop(THREE_PARTS);
  EXPECT_EQ(edit.files().parts, good.parts);
  EXPECT_EQ(edit.files().operations, good.operations);
  EXPECT_EQ(edit.files().machines, good.machines);
  EXPECT_EQ(edit.rows(Table::kCapacities), 0);
  EXPECT_EQ(edit.files().capacities, shopedit::ShopEdit().files().capacities);
  // Still unreadable: no change. Readable again: a change.
  EXPECT_TRUE(shopedit::changed_files(disk, shopedit::read_files_on_disk(dir)).empty());
  fs::remove(dir / "Kapacity.txt");
  fs::copy_file(fs::path(THREE_PARTS) / "Kapacity.txt", dir / "Kapacity.txt");
  EXPECT_EQ(shopedit::changed_files(disk, shopedit::read_files_on_disk(dir)),
            std::vector<Table>{Table::kCapacities});
}

// After a save the editor remembers what it wrote, not what it had read.
TEST_F(FilesOnDisk, WhatASaveWroteIsWhatIsOnDiskAfterwards) {
  shopedit::ShopEdit edit = shopedit::edit_of(shopedit::read_files_on_disk(dir));
  ASSERT_TRUE(edit.set_field(Table::kParts, 0, 1, "77").ok());
  const shop::ShopFileBytes bytes = edit.files();
  write_bytes(dir / "Dily.txt", bytes.parts);
  EXPECT_TRUE(
      shopedit::changed_files(shopedit::files_written(edit), shopedit::read_files_on_disk(dir))
          .empty());
}

}  // namespace
