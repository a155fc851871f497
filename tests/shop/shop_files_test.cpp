/*
 * Tests how the four shop text files load into the fixed-slot tables of ShopData, and how the
 * Operace.opt best schedule is saved and read back. SetUp gives each test a fresh temporary folder
 * holding a minimal set of the four files. Some tests overwrite those files or copy the example
 * set over them before calling load_shop_files. The load tests pin down byte-level rules: slots
 * are counted from 1, each table has a maximum, comment lines and trailing fragments are handled
 * in a set way, and a smaller reload leaves stale slots behind. The save tests check the written
 * record layout, the reader's error past the last record, and that a failed write keeps the
 * previous file and leaves no temporaries.
 */
#include "shop/shop_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shop/digits.h"
#include "shop/io_error.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  // Opened in binary mode so that the \r\n line ends reach the comparisons unchanged.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The files a save left in dir besides its own: a temporary one left behind.
std::vector<std::string> temporaries(const fs::path& dir) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The rfind at position 0 is a prefix test for ".vestra-"; ".tmp" may appear anywhere in the
    // name.
    if (name.rfind(".vestra-", 0) == 0 || name.find(".tmp") != std::string::npos) {
      left.push_back(name);
    }
  }
  return left;
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Copies every byte of a slot, including line ends and any NULs, so that whole slots compare with
// EXPECT_EQ.
std::string rec(const shop::TPart& p) { return {p.bytes.begin(), p.bytes.end()}; }
std::string rec(const shop::TCapacity& c) { return {c.bytes.begin(), c.bytes.end()}; }

std::string part(int n) {
  char line[32];
  // part(1) gives "D01 050 1\r\n", which is 11 bytes, the width of one part slot.
  std::snprintf(line, sizeof line, "D%02d 050 1\r\n", n);
  return line;
}
std::string capacity(int from) {
  char line[32];
  // The second number is from + 10, so capacity(20) gives "FRE-01    020 030\r\n".
  std::snprintf(line, sizeof line, "FRE-01    %03d %03d\r\n", from, from + 10);
  return line;
}

class ShopFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/shop_test_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
    // Two parts, one operation, one machine and one capacity, so a load of these files gives
    // counts of 2, 1, 1 and 1.
    write_file(dir / "Dily.txt", part(1) + part(2));
    write_file(dir / "Operace.txt", "D01 1 FRE 07 030 000 000 00\r\n");
    write_file(dir / "Stroje.txt", "FRE-01    000\r\n");
    write_file(dir / "Kapacity.txt", capacity(0));
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  shop::ShopData data;
};

TEST_F(ShopFiles, LoadsRecordsByteForByte) {
  // SHOP_EXAMPLES is a path supplied by the build; overwrite_existing lets the example files
  // replace the ones SetUp wrote.
  fs::copy(SHOP_EXAMPLES, dir, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  shop::load_shop_files(data, dir);
  EXPECT_EQ(data.parts.count, 10);
  EXPECT_EQ(data.operations.count, 41);
  EXPECT_EQ(data.machines.count, 9);
  EXPECT_EQ(data.capacities.count, 27);
  // Slots are counted from 1, so parts[1] holds the first record read.
  EXPECT_EQ(rec(data.parts[1]), "D01 062 1\r\n");
  EXPECT_EQ(data.operations[1].partId().str(), "D01");
  EXPECT_EQ(data.machines[2].freeFrom().str(), "005");
}

TEST_F(ShopFiles, TableMaximumStopsReading) {
  std::string twelve;
  // Twelve records against a table that holds ten: the load stops after slot 10, and parts 11 and
  // 12 are never read.
  for (int n = 1; n <= 12; ++n) twelve += part(n);
  write_file(dir / "Dily.txt", twelve);
  shop::load_shop_files(data, dir);
  EXPECT_EQ(data.parts.count, 10);
  EXPECT_EQ(rec(data.parts[10]), part(10));
}

TEST_F(ShopFiles, CommentsTakeNoSlotButTheLastStaysInTheNextSlot) {
  // Each comment line here is 11 bytes, the same as a record. A comment is read into the next free
  // slot but is not counted, so the next record overwrites it. The final comment stays in slot 3.
  write_file(dir / "Dily.txt",
             "/ comment\r\n" + part(1) + "/ middle \r\n" + part(2) + "/ at end \r\n");
  shop::load_shop_files(data, dir);
  EXPECT_EQ(data.parts.count, 2);
  EXPECT_EQ(rec(data.parts[1]), part(1));
  EXPECT_EQ(rec(data.parts[2]), part(2));
  EXPECT_EQ(rec(data.parts[3]), "/ at end \r\n");
}

TEST_F(ShopFiles, TrailingFragmentIsNeverRead) {
  // The fragment is 9 bytes, less than one 11-byte slot, so it is not read. Slot 3 keeps the zero
  // bytes of the fresh ShopData.
  write_file(dir / "Dily.txt", part(1) + part(2) + "D03 050 1");
  shop::load_shop_files(data, dir);
  EXPECT_EQ(data.parts.count, 2);
  EXPECT_EQ(rec(data.parts[3]), std::string(11, '\0'));
}

TEST_F(ShopFiles, ShortLineShiftsLaterRecords) {
  // The short line is 10 bytes. Slot 2 therefore takes 11 bytes and ends with the "D" of the next
  // line, and every later record shifts by one. Of the 43 bytes in the file, 3 full slots are
  // read, and the last 10 bytes are left unread.
  write_file(dir / "Dily.txt", part(1) + "D02 050 \r\n" + part(3) + part(4));
  shop::load_shop_files(data, dir);
  EXPECT_EQ(data.parts.count, 3);
  EXPECT_EQ(rec(data.parts[2]), "D02 050 \r\nD");
  EXPECT_EQ(rec(data.parts[3]), "03 050 1\r\nD");
}

TEST_F(ShopFiles, SmallerReloadKeepsStaleSlots) {
  std::string eight, five;
  // The first load fills slots 1 to 8 with starts 0 to 70. The second load overwrites only slots 1
  // to 5 with starts 100 to 140. Slots 6 to 8 keep 50, 60 and 70 from the first load.
  for (int i = 0; i < 8; ++i) eight += capacity(10 * i);
  for (int i = 0; i < 5; ++i) five += capacity(100 + 10 * i);
  write_file(dir / "Kapacity.txt", eight);
  shop::load_shop_files(data, dir);
  write_file(dir / "Kapacity.txt", five);
  shop::load_shop_files(data, dir);
  EXPECT_EQ(data.capacities.count, 5);
  EXPECT_EQ(rec(data.capacities[5]), capacity(140));
  EXPECT_EQ(rec(data.capacities[6]), capacity(50));
  EXPECT_EQ(rec(data.capacities[8]), capacity(70));

  // An empty file sets the count to 0 but overwrites no slot, so slot 1 still holds capacity(100).
  write_file(dir / "Kapacity.txt", "");
  shop::load_shop_files(data, dir);
  EXPECT_EQ(data.capacities.count, 0);
  EXPECT_EQ(rec(data.capacities[1]), capacity(100));
}

TEST_F(ShopFiles, MissingFileStopsTheLoadThereAndNamesIt) {
  // The first load succeeds with the SetUp files, so every table holds one record before the
  // failing load.
  shop::load_shop_files(data, dir);
  write_file(dir / "Dily.txt", part(7));
  write_file(dir / "Operace.txt", "");
  fs::remove(dir / "Stroje.txt");
  write_file(dir / "Kapacity.txt", "");
  try {
    shop::load_shop_files(data, dir);
    FAIL() << "expected an IoError";
  } catch (const shop::IoError& error) {
    EXPECT_STREQ(error.what(), "Stroje.txt: Soubor nebo složka neexistuje");
    EXPECT_EQ(error.file(), "Stroje.txt");
  }
  // The counts show the load order: parts, operations, machines, capacities. The load stops at the
  // first missing file.
  EXPECT_EQ(data.parts.count, 1);       // loaded before the failure
  EXPECT_EQ(data.operations.count, 0);  // loaded before the failure
  EXPECT_EQ(data.machines.count, 1);    // kept
  EXPECT_EQ(data.capacities.count, 1);  // not read
}

TEST_F(ShopFiles, SaveWritesOperationRecordsAndReadsBack) {
  fs::copy(SHOP_EXAMPLES, dir, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  shop::load_shop_files(data, dir);
  // Sets the start field of operation slot 2 to the three digits "017".
  data.operations[2].start().set(shop::int_to_digits3(17));
  shop::save_best_schedule(data, dir);

  const std::string saved = read_file(dir / "Operace.opt");
  // 41 records of 29 bytes each. The comment line at the start of Operace.txt is not written, so
  // saved record 1 equals source bytes 29 to 57.
  ASSERT_EQ(saved.size(), 41u * 29u);
  const std::string source = read_file(dir / "Operace.txt");
  EXPECT_EQ(saved.substr(0, 29), source.substr(29, 29));  // comment line dropped
  // The start field sits 17 bytes into a record, so for slot 2 it begins at byte 29 + 17.
  EXPECT_EQ(saved.substr(29 + 17, 3), "017");
  EXPECT_EQ(temporaries(dir), std::vector<std::string>{});

  shop::ShopData back;
  shop::BestScheduleReader reader(dir);
  // The reader fills a fresh ShopData in slot order. The 42nd read in the next block runs past the
  // 41 saved records and must throw IoError.
  for (int slot = 1; slot <= 41; ++slot) reader.read(back.operations[slot]);
  reader.close();
  for (int slot = 1; slot <= 41; ++slot) {
    EXPECT_EQ(back.operations[slot].bytes, data.operations[slot].bytes) << slot;
  }
  EXPECT_THROW(
      {
        shop::BestScheduleReader again(dir);
        for (int slot = 1; slot <= 42; ++slot) again.read(back.operations[1]);
      },
      shop::IoError);
}

TEST_F(ShopFiles, SaveWithNoOperationsCreatesEmptyFile) {
  // Nothing was loaded here, so the operations table is empty and the save writes a file of zero
  // bytes.
  shop::save_best_schedule(data, dir);
  EXPECT_TRUE(fs::exists(dir / "Operace.opt"));
  EXPECT_EQ(fs::file_size(dir / "Operace.opt"), 0u);
}

TEST_F(ShopFiles, SaveIntoMissingFolderNamesOperaceOpt) {
  try {
    // The error names Operace.opt, not the missing folder.
    shop::save_best_schedule(data, dir / "missing");
    FAIL() << "expected an IoError";
  } catch (const shop::IoError& error) {
    EXPECT_STREQ(error.what(), "Operace.opt: Soubor nebo složka neexistuje");
  }
}

TEST_F(ShopFiles, ReadingMissingBestScheduleNamesTheFile) {
  try {
    shop::BestScheduleReader reader(dir);
    FAIL() << "expected an IoError";
  } catch (const shop::IoError& error) {
    EXPECT_STREQ(error.what(), "Operace.opt: Soubor nebo složka neexistuje");
  }
}

// A write that fails half way (file size limit) must leave the previous best
// schedule untouched and report Operace.opt. Runs in a child process so the
// limit does not affect the test runner.
TEST_F(ShopFiles, FailedSaveKeepsThePreviousBestSchedule) {
  // This content must survive the failed save byte for byte.
  write_file(dir / "Operace.opt", "previous best schedule\r\n");
  fs::copy(SHOP_EXAMPLES, dir, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  shop::load_shop_files(data, dir);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // A limit of 100 bytes is below the 41 × 29 = 1189 bytes of the example schedule, so the write
    // fails part way through.
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      shop::save_best_schedule(data, dir);
    } catch (const shop::IoError& error) {
      ::_exit(error.file() == "Operace.opt" ? 42 : 2);
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Any exit other than a normal one, such as death by a signal, fails the test here, before the
  // exit code is checked.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(read_file(dir / "Operace.opt"), "previous best schedule\r\n");
  EXPECT_EQ(temporaries(dir), std::vector<std::string>{});
}

}  // namespace
