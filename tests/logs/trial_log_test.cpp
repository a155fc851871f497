// Reading trial logs back, and which one is the latest.
#include "logs/trial_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logs/logs.h"
#include "shop/io_error.h"

namespace {

namespace fs = std::filesystem;
using logs::TrialLine;

// One accepted log. torn_line is the number of an unterminated last line that was dropped, or 0
// when every line ended with CR LF.
struct GoodCase {
  const char* name;
  std::string text;
  std::vector<TrialLine> lines;
  int torn_line = 0;
};

TEST(TrialLog, ReadsTheLinesARequestWrites) {
  // Each line is three right-aligned numbers of five characters each. In "1000099999 9999" the
  // first five characters give 10000, the next five give 99999, and " 9999" gives 9999. Wider
  // numbers leave no blank between them, so the cut has to be found.
  const std::vector<GoodCase> cases = {
      {"empty log", "", {}},
      {"first runs",
       "    1  433 9999\r\n    2  400  433\r\n    3  512  400\r\n",
       {{1, 433, 9999}, {2, 400, 433}, {3, 512, 400}}},
      {"five-digit numbers fill their fields",
       "50000    0    0\r\n1000099999 9999\r\n",
       {{50000, 0, 0}, {10000, 99999, 9999}}},
      {"negative quality", "    1  -12 9999\r\n", {{1, -12, 9999}}},
      // Wider numbers touch the field before them; the previous best tells
      // where the quality ends.
      {"wide quality, then the best it became",
       "    1123456 9999\r\n    2  700 9999\r\n    31234567  700\r\n",
       {{1, 123456, 9999}, {2, 700, 9999}, {3, 1234567, 700}}},
      {"zeros widen a field as much as they like",
       "    1" + std::string(100000, '0') + "433 9999\r\n",
       {{1, 433, 9999}}},
      // A request that stopped writing (a full disk) leaves its last line
      // without the line end: only that line is lost.
      {"torn last line",
       "    1  433 9999\r\n    2  400  433\r\n    3  4",
       {{1, 433, 9999}, {2, 400, 433}},
       3},
      {"torn before LF", "    1  433 9999\r\n    2  400  433\r", {{1, 433, 9999}}, 2},
      {"a whole line without its line end is torn too", "    1  433 9999", {}, 1},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The file name passed here is the one the error messages would quote. Each case gets a fresh
    // parse, so no state carries over from one case to the next.
    const logs::TrialLogContent log = logs::parse_trial_log(c.text, "vysl/OptPrub001.txt");
    EXPECT_EQ(log.lines, c.lines);
    EXPECT_EQ(log.torn_line, c.torn_line);
  }
}

// One rejected log. message is only the part after the common "file, line N: " prefix that the
// test builds.
struct DamagedCase {
  const char* name;
  std::string text;
  int line;
  std::string message;  // windows-1250
};

TEST(TrialLog, RejectsADamagedLineNamingFileLineAndProblem) {
  const std::string good = "    1  433 9999\r\n";
  // The prefix every message starts with: the file name given to the parser and fixed text. The
  // line number and ": " are appended per case.
  const std::string where =
      "vysl/OptPrub007.txt, \xF8\xE1"
      "dek ";
  const std::string noEnd = "nekon\xE8\xED CR LF";
  const std::string notNumbers = "neobsahuje t\xF8i \xE8\xEDsla zarovnan\xE1 vpravo na 5 znak\xF9";
  // The quoted line is shown without its CR LF. A non-printing byte appears as '?', as the
  // "control byte" case expects.
  const std::vector<DamagedCase> cases = {
      {"LF without CR", good + "    2  400  433\n", 2, noEnd + " \"    2  400  433\""},
      {"CR missing before the last LF", good + "    2  400  433\n", 2,
       noEnd + " \"    2  400  433\""},
      {"empty line", good + "\r\n", 2, "je krat\x9A\xED ne\x9E 15 znak\xF9 \"\""},
      {"letters", good + "    2  4x0  433\r\n", 2, notNumbers + " \"    2  4x0  433\""},
      {"blank field", "         433 9999\r\n", 1, notNumbers + " \"         433 9999\""},
      {"digits inside blanks", "  1 2  433 9999\r\n", 1, notNumbers + " \"  1 2  433 9999\""},
      {"control byte shown as ?",
       std::string("    1  4\x01"
                   "3 9999\r\n"),
       1, notNumbers + " \"    1  4?3 9999\""},
      {"cut that fits no previous best", good + "    2123456123456\r\n", 2,
       notNumbers + " \"    2123456123456\""},
      {"number past 32 bits", "    1 99999999999 9999\r\n", 1,
       "obsahuje \xE8\xEDslo mimo rozsah \"    1 99999999999 9999\""},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A parse that returns counts as a failure. An exception of another type would escape and fail
    // the test.
    try {
      logs::parse_trial_log(c.text, "vysl/OptPrub007.txt");
      ADD_FAILURE() << "accepted";
    } catch (const logs::TrialLogError& error) {
      EXPECT_EQ(error.line(), c.line);
      EXPECT_EQ(error.what(), where + std::to_string(c.line) + ": " + c.message);
    }
  }
}

// One line of any length is read in one pass: the work (characters
// examined) stays within a fixed multiple of the text, where trying every cut
// of the line took time growing with its square.
TEST(TrialLog, LongLineIsJudgedInWorkLinearInItsLength) {
  struct LongCase {
    const char* name;
    std::string text;
    // Only the start is compared, so cases need not spell out the quoted line.
    std::string problem;  // how the box's problem text begins; empty when accepted
  };
  const std::string outOfRange = "obsahuje \xE8\xEDslo mimo rozsah";
  const std::string notNumbers = "neobsahuje t\xF8i \xE8\xEDsla";
  // Lines of two million characters, far longer than any real one. Work that grew with the square
  // of the length would not finish here.
  const std::vector<LongCase> cases = {
      {"200000 digits", std::string(200000, '1') + "\r\n", outOfRange},
      {"2000000 digits", std::string(2000000, '7') + "\r\n", outOfRange},
      // Every cut of the zeros gives two numbers in range, 0 and 5; none
      // gives the previous best 9999.
      {"zeros, then a digit", "    1" + std::string(2000000, '0') + "5\r\n", notNumbers},
      {"blanks, then one number", "    1" + std::string(2000000, ' ') + "433\r\n", notNumbers},
      {"blank-padded good line", "    1" + std::string(2000000, ' ') + "433 9999\r\n", ""},
      {"zero-padded good line", "    1" + std::string(2000000, '0') + "433 9999\r\n", ""},
  };
  for (const LongCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t work = 0;
    try {
      // The third argument receives the count of characters examined. An accepted line must come
      // back as exactly one TrialLine.
      EXPECT_EQ(logs::parse_trial_log(c.text, "vysl/OptPrub001.txt", &work).lines.size(), 1u);
      EXPECT_EQ(c.problem, "") << "accepted";
    } catch (const logs::TrialLogError& error) {
      const std::string what = error.what();
      EXPECT_EQ(error.line(), 1);
      // The problem text starts after the first ": ", which follows the line number in the prefix.
      EXPECT_EQ(what.substr(what.find(": ") + 2, c.problem.size()), c.problem);
      EXPECT_FALSE(c.problem.empty());
      EXPECT_LT(what.size(), 200u);  // the box quotes only the line's start
    }
    EXPECT_GE(work, c.text.size());
    // For the 2000003-byte "2000000 digits" text, the work must lie between 2000003 and 32000048
    // characters.
    EXPECT_LE(work, 16 * c.text.size());
  }
}

// existing are the log numbers to create as empty files. latest is the number expected back, or
// none.
struct LatestCase {
  const char* name;
  std::vector<int> existing;
  std::optional<int32_t> latest;
};

TEST(TrialLog, LatestIsTheOneTheWindowWroteLast) {
  // The cases show the highest number winning, except that 000 beside 999 counts as later than it.
  const std::vector<LatestCase> cases = {
      {"none", {}, std::nullopt},
      {"only 000", {0}, 0},
      {"gaps", {3, 10}, 10},
      {"999 alone", {999}, 999},
      // After 999 the window writes 000 (and keeps rewriting it).
      {"999 then 000", {1, 999, 0}, 0},
  };
  for (const LatestCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::path(testing::TempDir()) / "latest_trial_log";
    // The directory is emptied per case so that files from an earlier case cannot change the
    // answer.
    fs::remove_all(dir);
    fs::create_directories(dir / "vysl");
    // Only the file's existence matters, so each one is empty. trial_log_name gives the path
    // relative to the directory, inside vysl.
    for (const int n : c.existing) std::ofstream(dir / logs::trial_log_name(n)) << "";
    EXPECT_EQ(logs::latest_trial_log_number(dir), c.latest);
  }
}

TEST(TrialLog, ReadsAFileAndNamesItWhenItCannot) {
  const fs::path dir = fs::path(testing::TempDir()) / "read_trial_log";
  fs::remove_all(dir);
  fs::create_directories(dir / "vysl");
  // Binary mode keeps the CR LF line end exactly as written.
  std::ofstream(dir / "vysl/OptPrub002.txt", std::ios::binary) << "    1   17 9999\r\n";
  EXPECT_EQ(logs::read_trial_log(dir, "vysl/OptPrub002.txt").lines,
            (std::vector<TrialLine>{{1, 17, 9999}}));
  try {
    logs::read_trial_log(dir, "vysl/OptPrub003.txt");
    ADD_FAILURE() << "read a missing file";
  } catch (const shop::IoError& error) {
    // The error names the file by the relative name it was asked for, not the full path.
    EXPECT_EQ(error.file(), "vysl/OptPrub003.txt");
    EXPECT_EQ(error.reason(), "Soubor nebo složka neexistuje");
  }
}

}  // namespace
