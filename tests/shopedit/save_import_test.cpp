/*
 * Tests saving a shop's four files into a folder and importing job-shop text instances. The
 * SafeSave fixture fills a fresh temporary folder with the two_parts shop's four files, two other
 * files and a vysl subfolder holding a log, then reads the THREE_PARTS shop as the one to save
 * over them. The save tests check three things: only the four shop files change, a failing save
 * leaves the old bytes and names the file, and a missing folder throws IoError. The import tests
 * compare either the produced file bytes or the refusal sentence, after cp1250 conversion, with
 * the expected text.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "files.h"
#include "shop/czech.h"
#include "shop/io_error.h"
#include "shop/jobshop_import.h"
#include "shop/shop_save.h"
#include "shopedit/shop_edit.h"

namespace {

namespace fs = std::filesystem;
using namespace shopedit_test;

class SafeSave : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable local
    // array; a null result stops SetUp before dir is used.
    char tmpl[] = "/tmp/shop_save_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
    old_shop = read_shop(fs::path(SOURCE_ROOT) / "tests/engine/data/two_parts");
    // Operace.opt, rozvrh.prn and vysl/OptPrub001.txt are not shop files; the tests use them to
    // check that a save leaves its neighbours untouched.
    for (const auto& [name, bytes] : {std::pair{"Dily.txt", old_shop.parts},
                                      {"Operace.txt", old_shop.operations},
                                      {"Stroje.txt", old_shop.machines},
                                      {"Kapacity.txt", old_shop.capacities},
                                      {"Operace.opt", std::string("opt")},
                                      {"rozvrh.prn", std::string("Rozvrh\r\n")}}) {
      write_bytes(dir / name, bytes);
    }
    fs::create_directory(dir / "vysl");
    write_bytes(dir / "vysl/OptPrub001.txt", "log");
    // The saved shop comes from a different folder than the one on disk, so a save that wrote
    // nothing would fail the byte comparison.
    new_shop = read_shop(THREE_PARTS);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Counts only the top level of dir: vysl is one entry and the file inside it is not counted.
  int entries() const {
    return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }

  fs::path dir;
  shop::ShopFileBytes old_shop;
  shop::ShopFileBytes new_shop;
};

TEST_F(SafeSave, WritesTheFourFilesAndNothingElse) {
  shop::save_shop_files(new_shop, dir);
  // same_bytes covers all four shop files, so each one now holds the new shop's bytes.
  EXPECT_TRUE(same_bytes(read_shop(dir), new_shop));
  EXPECT_EQ(read_bytes(dir / "Operace.opt"), "opt");
  EXPECT_EQ(read_bytes(dir / "rozvrh.prn"), "Rozvrh\r\n");
  EXPECT_EQ(read_bytes(dir / "vysl/OptPrub001.txt"), "log");
  EXPECT_EQ(entries(), 8);  // four shop files, Operace.opt, rozvrh.prn, vysl/, the lock file
  EXPECT_EQ(read_bytes(dir / ".vestra-lock"), "");
}

// A folder where a shop file should be fails the save before any shop file
// is replaced (the file layer's own tests make every other call fail).
TEST_F(SafeSave, AFailureLeavesTheOldFilesAndNamesFileAndReason) {
  // Kapacity.txt is replaced by a folder with a child x, so the folder is not empty where the save
  // wants a file.
  fs::remove(dir / "Kapacity.txt");
  fs::create_directories(dir / "Kapacity.txt/x");
  try {
    shop::save_shop_files(new_shop, dir);
    // Reached only when the save returns without throwing.
    FAIL() << "no error";
  } catch (const shop::SaveError& error) {
    EXPECT_EQ(error.file(), "Kapacity.txt");
    EXPECT_FALSE(error.reason().empty());
    EXPECT_FALSE(error.changed());
  }
  // The other three shop files still hold the old shop; Kapacity.txt is now a folder and is not
  // read back.
  EXPECT_EQ(read_bytes(dir / "Dily.txt"), old_shop.parts);
  EXPECT_EQ(read_bytes(dir / "Operace.txt"), old_shop.operations);
  EXPECT_EQ(read_bytes(dir / "Stroje.txt"), old_shop.machines);
  EXPECT_EQ(entries(), 8);  // the lock file is new; it holds no data
}

TEST_F(SafeSave, AMissingFolderIsAnIoError) {
  // The target folder itself does not exist, and the test expects IoError rather than a SaveError
  // naming a file.
  EXPECT_THROW(shop::save_shop_files(new_shop, dir / "missing"), shop::IoError);
}

// la01 as an instance, written back from the sample's own operations.
std::string la01_instance() {
  // Reads the sample's Operace.txt as 29-byte records; bytes 0–2 are the part id, 7–8 the digits
  // after M of the machine field, and 10–11 the duration.
  const std::string ops = read_bytes(fs::path(SOURCE_ROOT) / "examples/la01/Operace.txt");
  // The first line holds the job count 10 and the machine count 5.
  std::string text = "# la01\n10 5\n";
  std::string part = "D01";
  // Starting at 29 skips the header record, and the condition drops a partial trailing record; a
  // 58-byte file, for example, gives one record at offset 29.
  for (std::size_t at = 29; at + 29 <= ops.size(); at += 29) {
    const std::string record = ops.substr(at, 29);
    // A change of part id ends the current job line; part starts as D01, so the first record adds
    // no empty line.
    if (record.compare(0, 3, part) != 0) {
      text += "\n";
      part = record.substr(0, 3);
    }
    // stoi drops leading zeros, so machine 00 and duration 05 are written as 0 and 5.
    text += " " + std::to_string(std::stoi(record.substr(7, 2))) + " " +
            std::to_string(std::stoi(record.substr(10, 2)));
  }
  return text + "\n";
}

TEST(JobShopImport, La01GivesTheSampleShop) {
  const shop::ImportResult result =
      shop::import_jobshop(la01_instance(), {shop::DueChoice::Kind::kSame, 667, 0});
  ASSERT_FALSE(result.refusal) << result.refusal.sentence();
  EXPECT_TRUE(same_bytes(result.files, read_shop(fs::path(SOURCE_ROOT) / "examples/la01")));
}

TEST(JobShopImport, DueAsAMultipleOfThePartsWork) {
  // Factor 15 sets each due to the part's work times 15 over ten. D01 has work 10+5=15, which
  // gives 22.5, written 023. D02 has work 4, which gives 6. Operation deadlines are the due less
  // the work after them, so D01's first operation gets 23−5=18.
  const auto result =
      shop::import_jobshop("2 2\n0 10 1 5\n1 4\n", {shop::DueChoice::Kind::kFactor, 0, 15});
  ASSERT_FALSE(result.refusal) << result.refusal.sentence();
  EXPECT_EQ(result.files.parts, "/Dl Ter N\r\nD01 023 1\r\nD02 006 1\r\n");
  EXPECT_EQ(result.files.operations,
            "/Dl O Skp Dl Ter Zac Kon Pr\r\n"
            "D01 1 M00 10 018 000 000 00\r\n"
            "D01 2 M01 05 023 000 000 00\r\n"
            "D02 1 M01 04 006 000 000 00\r\n");
  // CR LF line ends, tabs and a comment read the same.
  const auto crlf = shop::import_jobshop("# two jobs\r\n2\t2\r\n0 10 1 5\r\n1 4",
                                         {shop::DueChoice::Kind::kFactor, 0, 15});
  ASSERT_FALSE(crlf.refusal) << crlf.refusal.sentence();
  EXPECT_EQ(crlf.files.operations, result.files.operations);
}

TEST(JobShopImport, ValuesThatDoNotFitAreRefusedWithTheReason) {
  // Eleven jobs of one operation each are one job more than the ten parts allowed.
  std::string eleven = "11 1\n";
  for (int j = 0; j < 11; ++j) eleven += "0 1\n";
  // Three jobs of 17 operations make 51 operations, one over the limit of 50.
  std::string fifty_one = "3 1\n";
  for (int j = 0; j < 3; ++j) {
    for (int k = 0; k < 17; ++k) fifty_one += "0 1 ";
    fifty_one += "\n";
  }
  struct Case {
    std::string text;
    shop::DueChoice due;
    const char* reason;
  };
  const shop::DueChoice same100{shop::DueChoice::Kind::kSame, 100, 0};
  // Shared by every case whose second line holds a character other than digits and spaces.
  const char* kOnlyDigits2 =
      "Řádek 2 úlohy: smí obsahovat jen celá čísla bez znaménka oddělená mezerami (konce řádků "
      "LF nebo CR LF).";
  const Case cases[] = {
      {"1 1\n0 130\n", same100, "Úloha 1, operace 1: doba 130 se nevejde do pole doby (00–99)."},
      {"1 1\n0 10\n",
       {shop::DueChoice::Kind::kSame, 1200, 0},
       "Díl D01: termín 1200 je mimo termíny 001–998."},
      {"1 1\n0 90 0 90\n",
       {shop::DueChoice::Kind::kFactor, 0, 60},
       "Díl D01: termín 1080 je mimo termíny 001–998."},
      {eleven, same100, "Úloha má 11 úloh, dílna pojme 1 až 10 dílů."},
      {"1 11\n0 1\n", same100, "Úloha má 11 strojů, dílna pojme 1 až 10 strojů."},
      {fifty_one, same100, "Úloha má 51 operací, dílna pojme nejvýše 50 operací."},
      {"1 2\n2 5\n", same100, "Úloha 1, operace 1: stroj 2 neexistuje (stroje 0 až 1)."},
      {"2 2\n0 5\n", same100, "Úloha má řádky jen pro 1 z 2 úloh."},
      {"1 1\n0 x\n", same100, kOnlyDigits2},
      {"1 1\n0 5 1\n", same100, "Úloha 1: řádek má obsahovat dvojice stroj a doba (celá čísla)."},
      // The forms that tools/jobshop_to_shop.py refuses as well.
      {"1 1\n0 +3\n", same100, kOnlyDigits2},
      {"1 1\n0 1_0\n", same100, kOnlyDigits2},
      {"1 1\n0 3\f\n", same100, kOnlyDigits2},
      {"1 1\r0 3\r", same100,
       "Řádek 1 úlohy: smí obsahovat jen celá čísla bez znaménka "
       "oddělená mezerami (konce řádků LF nebo CR LF)."},
      {"1 1 5\n0 3\n", same100, "První řádek úlohy má obsahovat počet úloh a počet strojů."},
      {"1 1\n0 3\n\n0 4\n", same100, "Řádek 4 úlohy: za 1 řádky úloh už nemá nic být."},
      {"1 1\n0 3\n",
       {shop::DueChoice::Kind::kSame, 999, 0},
       "Díl D01: termín 999 je mimo termíny 001–998."},
      {"1 1\n0 3\n",
       {shop::DueChoice::Kind::kSame, 0, 0},
       "Díl D01: termín 0 je mimo termíny 001–998."},
      {"2 1\n0 99 0 99 0 99 0 99 0 99 0 99\n0 99 0 99 0 99 0 99 0 99\n", same100,
       "Stroj 0 má 1089 jednotek práce, ale jen 998 jednotek času (001–999)."},
      {"", same100, "Úloha je prázdná."},
  };
  for (const Case& c : cases) {
    const auto result = shop::import_jobshop(c.text, c.due);
    // The expected sentence is converted with cp1250 before comparing, and the job text is printed
    // when a case fails.
    EXPECT_EQ(result.refusal.sentence(), shop::cp1250(c.reason)) << c.text;
    // A refusal returns no file bytes at all.
    EXPECT_TRUE(result.files.parts.empty());
  }
}

}  // namespace
