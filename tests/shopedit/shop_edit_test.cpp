/*
 * Tests ShopEdit, the editable row view over a shop's four fixed-width record files. Loading with
 * from_files and writing back with files() must return the input bytes for every shop folder in
 * the source tree and for odd inputs. set_field, add_row, remove_row and move_row edit a table by
 * row and column index, with column_of mapping field names to indexes. Each edit returns a result
 * whose refusal leaves the shop equal to its copy from before. The tests also cover row limits per
 * table, keeping each part's operations grouped and numbered, machine renames reaching capacity
 * rows, building a shop from empty, and mapping file record numbers to rows.
 */
#include "shopedit/shop_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files.h"
#include "shop/czech.h"

namespace {

namespace fs = std::filesystem;
using shopedit::ShopEdit;
using shopedit::Table;
using namespace shopedit_test;

// Every sample and test shop of the repository.
std::vector<fs::path> shop_folders() {
  // Any folder under examples or tests that holds a Dily.txt counts as a shop; the walk is
  // recursive, so nested data folders are found too.
  std::vector<fs::path> folders;
  for (const char* root : {"examples", "tests"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SOURCE_ROOT) / root)) {
      if (entry.is_regular_file() && entry.path().filename() == "Dily.txt")
        folders.push_back(entry.path().parent_path());
    }
  }
  return folders;
}

// Looks up a column index by field name so the tests can name fields instead of counting columns.
int col(Table table, const char* field) { return shopedit::column_of(table, field); }

// Writes each operation row as its first two columns joined by a slash, for example D03/1, so a
// whole ordering can be compared as one string.
std::string ops_text(const ShopEdit& shop) {
  std::string text;
  for (int row = 0; row < shop.rows(Table::kOperations); ++row) {
    text += std::string(shop.field(Table::kOperations, row, 0)) + "/" +
            std::string(shop.field(Table::kOperations, row, 1)) + " ";
  }
  return text;
}

TEST(ShopEditRoundTrip, EverySampleAndTestShopSavesByteIdentical) {
  const auto folders = shop_folders();
  // The lower bound keeps the round trip from passing by finding no shops at all.
  ASSERT_GE(folders.size(), 6u);
  for (const fs::path& folder : folders) {
    const shop::ShopFileBytes original = read_shop(folder);
    // The folder is printed on failure so the shop whose bytes differ can be found.
    EXPECT_TRUE(same_bytes(ShopEdit::from_files(original).files(), original)) << folder;
  }
}

// Bytes the loader reads otherwise than meant keep every byte too.
TEST(ShopEditRoundTrip, OddFilesKeepEveryByte) {
  // Each part record is followed by a /komentar comment record, giving 12 part records and 12
  // comments in all.
  std::string twelve_parts = "/Dl Ter N\r\n";
  for (int n = 1; n <= 12; ++n)
    twelve_parts +=
        "D" + std::string(n < 10 ? "0" : "") + std::to_string(n) + " 050 1\r\n/komentar\r\n";
  const std::vector<std::string> cases = {
      "",
      "/Dl Ter N\r\n",
      "/Dl Ter N\r\nD01 050 1\r\n/mezi    \r\nD02 050 1\r\n/konec   \r\n",
      "D01 050 1\r\nD02 050 1",                  // last record without CR LF
      "D01 050 1\r\nD02 05 1\r\nD03 050 1\r\n",  // one record short: the rest shifts
      twelve_parts,
  };
  for (const std::string& parts : cases) {
    shop::ShopFileBytes files;
    files.parts = parts;
    files.capacities = parts;  // any bytes, read as 19-byte records
    // The other two files stay empty, so the round trip also has to keep empty files empty.
    const ShopEdit shop = ShopEdit::from_files(files);
    EXPECT_TRUE(same_bytes(shop.files(), files)) << parts;
  }
  shop::ShopFileBytes files;
  files.parts = twelve_parts;
  // Only ten of the twelve part records become rows, yet the round trip above still kept every
  // byte of all twelve.
  EXPECT_EQ(ShopEdit::from_files(files).rows(Table::kParts), 10);
}

struct FieldEdit {
  Table table;
  int row;
  const char* field;
  const char* typed;
  const char* stored;
};

TEST(ShopEditFields, OneEditChangesExactlyThatFieldsBytes) {
  // typed is what the user enters and stored is the field's bytes in the file: numbers gain
  // leading zeros to the field width, and a machine name gains trailing spaces up to nine
  // characters.
  const FieldEdit edits[] = {
      {Table::kParts, 1, "due", "70", "070"},
      {Table::kOperations, 3, "duration", "7", "07"},
      {Table::kOperations, 0, "deadline", "123", "123"},
      {Table::kOperations, 5, "machineGroup", "VRT", "VRT"},
      {Table::kOperations, 2, "start", "5", "005"},
      {Table::kMachines, 2, "freeFrom", "9", "009"},
      {Table::kCapacities, 4, "to", "77", "077"},
      {Table::kCapacities, 0, "machineName", "SOU-01", "SOU-01   "},
  };
  const fs::path folder = fs::path(SOURCE_ROOT) / "examples/shop";
  const shop::ShopFileBytes original = read_shop(folder);
  for (const FieldEdit& e : edits) {
    // A fresh load for each edit, so each check sees exactly one change.
    ShopEdit shop = ShopEdit::from_files(original);
    const int column = col(e.table, e.field);
    const shopedit::EditResult result = shop.set_field(e.table, e.row, column, e.typed);
    // The refusal sentence is printed if the edit was not accepted.
    ASSERT_TRUE(result.ok()) << e.field << ": " << result.refusal.sentence();
    const shop::ShopFileBytes saved = shop.files();
    // before and after list the tables in the same order as the enum, so indexing both by the cast
    // table value picks the same file.
    const std::string* before[] = {&original.parts, &original.operations, &original.machines,
                                   &original.capacities};
    const std::string* after[] = {&saved.parts, &saved.operations, &saved.machines,
                                  &saved.capacities};
    for (Table table : shopedit::kTables) {
      const auto t = static_cast<std::size_t>(table);
      // Files of the other tables must not change at all.
      if (table != e.table) {
        EXPECT_EQ(*after[t], *before[t]) << e.field;
        continue;
      }
      // Only the field's bytes of the record, which stays where it was.
      const shopedit::Column& c = shopedit::columns(table)[static_cast<std::size_t>(column)];
      const std::size_t size = static_cast<std::size_t>(shopedit::record_size(table));
      // Record 0 is the header, so row r is record r+1. For example, the parts row 1 due field
      // starts at 11·2+4=26 if the record size is 11 and the due field starts at 4.
      const std::size_t at = size * static_cast<std::size_t>(e.row + 1) + c.pos;  // 1 comment
      std::string expected = *before[t];
      // Overwrites exactly width bytes; stored is given already padded to that width.
      expected.replace(at, static_cast<std::size_t>(c.width), e.stored);
      EXPECT_EQ(*after[t], expected) << e.field;
    }
  }
}

struct Refusal {
  const char* name;
  Table table;
  int row;
  const char* field;
  const char* typed;
};

TEST(ShopEditFields, ValuesThatDoNotFitAreRefusedAndChangeNothing) {
  const Refusal refusals[] = {
      {"time over 999", Table::kParts, 0, "due", "1000"},
      {"letter in a time", Table::kParts, 0, "due", "1a"},
      {"empty time", Table::kCapacities, 0, "from", ""},
      {"duration over 99", Table::kOperations, 0, "duration", "100"},
      {"first operation two digits", Table::kParts, 0, "nextOp", "12"},
      {"part that does not exist", Table::kOperations, 0, "partId", "D11"},
      {"part id not D and two digits", Table::kParts, 0, "id", "X01"},
      {"part id taken", Table::kParts, 0, "id", "D02"},
      {"operation number typed", Table::kOperations, 0, "opNo", "5"},
      {"group too long", Table::kOperations, 0, "machineGroup", "FREZ"},
      {"machine name too long", Table::kMachines, 0, "name", "FREZKA-001"},
      {"machine name starting a comment", Table::kMachines, 0, "name", "/FRE"},
      {"machine name taken", Table::kMachines, 0, "name", "FRE-02"},
      {"interval of an unknown machine", Table::kCapacities, 0, "machineName", "XYZ-01"},
      {"interval of a longer name", Table::kCapacities, 0, "machineName", "FRE-01    x"},
  };
  const ShopEdit original =
      ShopEdit::from_files(read_shop(fs::path(SOURCE_ROOT) / "examples/shop"));
  for (const Refusal& r : refusals) {
    // A copy per case, so every refusal is checked against the same untouched shop.
    ShopEdit shop = original;
    const auto result = shop.set_field(r.table, r.row, col(r.table, r.field), r.typed);
    EXPECT_FALSE(result.ok()) << r.name;
    // operator== compares the whole shop, so a refused edit that changed any field fails here.
    EXPECT_TRUE(shop == original) << r.name;
  }
}

TEST(ShopEditLimits, ARowPastTheLimitIsRefusedWithTheReason) {
  struct Limit {
    Table table;
    int max;
    const char* reason;
  };
  const Limit limits[] = {{Table::kParts, 10, "Dílna pojme nejvýše 10 dílů."},
                          {Table::kOperations, 50, "Dílna pojme nejvýše 50 operací."},
                          {Table::kMachines, 10, "Dílna pojme nejvýše 10 strojů."},
                          {Table::kCapacities, 70, "Dílna pojme nejvýše 70 intervalů kapacity."}};
  for (const Limit& limit : limits) {
    ShopEdit shop;
    // A part and a machine come first, because operations need a part and capacity intervals need
    // a machine, as the empty-shop checks at the end show.
    ASSERT_TRUE(shop.add_row(Table::kParts, -1).ok());
    ASSERT_TRUE(shop.add_row(Table::kMachines, -1).ok());
    while (shop.rows(limit.table) < limit.max) {
      ASSERT_TRUE(shop.add_row(limit.table, -1).ok()) << shop.rows(limit.table);
    }
    const ShopEdit full = shop;
    // Adding one more row, here at row 0, must be refused with the table's limit sentence.
    const auto result = shop.add_row(limit.table, 0);
    EXPECT_EQ(result.refusal.sentence(), shop::cp1250(limit.reason));
    // The refused add must leave the shop unchanged.
    EXPECT_TRUE(shop == full);
  }
  ShopEdit empty;
  EXPECT_FALSE(empty.add_row(Table::kOperations, -1).ok());
  EXPECT_FALSE(empty.add_row(Table::kCapacities, -1).ok());
}

TEST(ShopEditOperations, APartsOperationsStayConsecutiveAndNumbered) {
  ShopEdit shop;
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(shop.add_row(Table::kParts, -1).ok());
  ASSERT_TRUE(shop.add_row(Table::kMachines, -1).ok());
  // Without a selection an operation goes to the last part.
  ASSERT_TRUE(shop.add_row(Table::kOperations, -1).ok());
  ASSERT_TRUE(shop.add_row(Table::kOperations, -1).ok());
  EXPECT_EQ(ops_text(shop), "D03/1 D03/2 ");
  // An operation moved to D01 joins D01's operations; both parts renumber.
  EXPECT_EQ(shop.set_field(Table::kOperations, 0, 0, "D01").row, 1);
  EXPECT_EQ(ops_text(shop), "D03/1 D01/1 ");
  // Adding at a selected row adds to that row's part, which is D01 here and D03 on the next line.
  // D03's new operation goes before D01's rows.
  ASSERT_TRUE(shop.add_row(Table::kOperations, 1).ok());
  ASSERT_TRUE(shop.add_row(Table::kOperations, 0).ok());
  EXPECT_EQ(ops_text(shop), "D03/1 D03/2 D01/1 D01/2 ");
  // Moving D03's first operation to D01 puts it last, at row 3. D03's other operation becomes
  // D03/1 and the moved one becomes D01/3.
  EXPECT_EQ(shop.set_field(Table::kOperations, 0, 0, "D01").row, 3);
  EXPECT_EQ(ops_text(shop), "D03/1 D01/1 D01/2 D01/3 ");
  // Moving within the part renumbers it; past the part is refused.
  ASSERT_TRUE(shop.set_field(Table::kOperations, 3, col(Table::kOperations, "duration"), "9").ok());
  // Moving up one row keeps the numbers in row order; only the 09 duration shows that the record
  // moved.
  EXPECT_EQ(shop.move_row(Table::kOperations, 3, -1).row, 2);
  EXPECT_EQ(ops_text(shop), "D03/1 D01/1 D01/2 D01/3 ");
  EXPECT_EQ(shop.field(Table::kOperations, 2, col(Table::kOperations, "duration")), "09");
  // Row 1 is D01's first operation, so moving it up would put it among D03's operations.
  EXPECT_FALSE(shop.move_row(Table::kOperations, 1, -1).ok());
  // The part's first operation numbers the rest.
  ASSERT_TRUE(shop.set_field(Table::kParts, 0, col(Table::kParts, "nextOp"), "3").ok());
  EXPECT_EQ(ops_text(shop), "D03/1 D01/3 D01/4 D01/5 ");
  // Removing row 2 leaves D01 numbered 3 and 4 with no gap.
  ASSERT_TRUE(shop.remove_row(Table::kOperations, 2).ok());
  EXPECT_EQ(ops_text(shop), "D03/1 D01/3 D01/4 ");
  // Removing D02 keeps part n the n-th record: D03 becomes D02 with its operation.
  ASSERT_TRUE(shop.remove_row(Table::kParts, 1).ok());
  EXPECT_EQ(shop.part_ids(), (std::vector<std::string>{"D01", "D02"}));
  EXPECT_EQ(ops_text(shop), "D02/1 D01/3 D01/4 ");
  // Moving a part swaps the ids; the operations follow their part.
  ASSERT_TRUE(shop.move_row(Table::kParts, 1, -1).ok());
  EXPECT_EQ(ops_text(shop), "D01/1 D02/3 D02/4 ");
  EXPECT_EQ(shop.field(Table::kParts, 1, col(Table::kParts, "nextOp")), "3");
  // Removing part row 0 also removes its one operation, and D02 becomes D01 again.
  ASSERT_TRUE(shop.remove_row(Table::kParts, 0).ok());
  EXPECT_EQ(ops_text(shop), "D01/3 D01/4 ");
}

TEST(ShopEditMachines, RenamingOrRemovingAMachineTakesItsIntervalsAlong) {
  ShopEdit shop =
      ShopEdit::from_files(read_shop(fs::path(SOURCE_ROOT) / "tests/engine/data/two_parts"));
  // Capacity row 1 belongs to the renamed machine and now carries the new name, padded to nine
  // characters.
  ASSERT_TRUE(shop.set_field(Table::kMachines, 0, 0, "FRE-09").ok());
  EXPECT_EQ(shop.field(Table::kCapacities, 1, 0), "FRE-09   ");
  // Groups are listed from the machine names, and FRE is still listed after the rename.
  EXPECT_EQ(shop.groups(), (std::vector<std::string>{"FRE", "SOU"}));
  // Removing the machine also removes its capacity interval, leaving only SOU-01's.
  ASSERT_TRUE(shop.remove_row(Table::kMachines, 0).ok());
  EXPECT_EQ(shop.rows(Table::kCapacities), 1);
  EXPECT_EQ(shop.field(Table::kCapacities, 0, 0), "SOU-01   ");
  // A new machine takes the selected machine's group and the next free number.
  EXPECT_EQ(shop.add_row(Table::kMachines, 0).row, 1);
  EXPECT_EQ(shop.field(Table::kMachines, 1, 0), "SOU-02   ");
}

// The README's three-part shop typed into a new shop gives the hand-written files.
TEST(ShopEditNewShop, TheThreePartExampleBuildsToTheHandWrittenFiles) {
  ShopEdit shop;
  // Columns are given by index: for machines 0 is the name and 1 the free-from time; for capacity
  // rows 0 is the machine and 1 and 2 the interval.
  const char* machines[][2] = {{"FRE-01", "000"}, {"SOU-01", "000"}, {"VRT-01", "000"}};
  for (const auto& m : machines) {
    const int row = shop.add_row(Table::kMachines, -1).row;
    ASSERT_TRUE(shop.set_field(Table::kMachines, row, 0, m[0]).ok());
    ASSERT_TRUE(shop.set_field(Table::kMachines, row, 1, m[1]).ok());
  }
  const char* intervals[][3] = {{"FRE-01", "0", "40"},
                                {"FRE-01", "45", "100"},
                                {"SOU-01", "0", "100"},
                                {"VRT-01", "0", "100"}};
  for (const auto& i : intervals) {
    const int row = shop.add_row(Table::kCapacities, -1).row;
    ASSERT_TRUE(shop.set_field(Table::kCapacities, row, 0, i[0]).ok());
    ASSERT_TRUE(shop.set_field(Table::kCapacities, row, 1, i[1]).ok());
    ASSERT_TRUE(shop.set_field(Table::kCapacities, row, 2, i[2]).ok());
  }
  const char* dues[] = {"30", "40", "50"};
  // Each part uses two operations: machine group in column 2, duration in column 3 and deadline in
  // column 4. Rows added with −1 go to the last part, which is the part just added.
  const char* operations[][3][3] = {{{"FRE", "5", "20"}, {"VRT", "4", "30"}},
                                    {{"SOU", "6", "25"}, {"FRE", "3", "40"}},
                                    {{"VRT", "7", "30"}, {"SOU", "5", "50"}}};
  for (int p = 0; p < 3; ++p) {
    const int part = shop.add_row(Table::kParts, -1).row;
    ASSERT_TRUE(shop.set_field(Table::kParts, part, 1, dues[p]).ok());
    for (int k = 0; k < 2; ++k) {
      const int row = shop.add_row(Table::kOperations, -1).row;
      ASSERT_TRUE(shop.set_field(Table::kOperations, row, 2, operations[p][k][0]).ok());
      ASSERT_TRUE(shop.set_field(Table::kOperations, row, 3, operations[p][k][1]).ok());
      ASSERT_TRUE(shop.set_field(Table::kOperations, row, 4, operations[p][k][2]).ok());
    }
  }
  const shop::ShopFileBytes expected = read_shop(THREE_PARTS);
  const shop::ShopFileBytes built = shop.files();
  // Each file is compared on its own, so a failure names the table that differs.
  EXPECT_EQ(built.parts, expected.parts);
  EXPECT_EQ(built.operations, expected.operations);
  EXPECT_EQ(built.machines, expected.machines);
  EXPECT_EQ(built.capacities, expected.capacities);
}

TEST(ShopEditFindings, RecordsMapToRows) {
  shop::ShopFileBytes files;
  files.parts = "/Dl Ter N\r\nD01 050 1\r\n/mezi    \r\nD02 050 1\r\n";
  const ShopEdit shop = ShopEdit::from_files(files);
  // Record numbers count from 1 in the file: record 1 is the header and record 3 a comment, so
  // neither has a row; record 5 is past the end.
  EXPECT_EQ(shop.row_of_record(Table::kParts, 1), -1);
  EXPECT_EQ(shop.row_of_record(Table::kParts, 2), 0);
  EXPECT_EQ(shop.row_of_record(Table::kParts, 3), -1);
  EXPECT_EQ(shop.row_of_record(Table::kParts, 4), 1);
  EXPECT_EQ(shop.row_of_record(Table::kParts, 5), -1);
}

}  // namespace
