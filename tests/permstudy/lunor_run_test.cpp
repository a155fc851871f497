/*
 * Tests run_lunor, which reads lunor.txt from a working directory, writes lunor.prn there, returns
 * 0 or 1, and reports problems on the error stream it is given. Each test gets its own empty
 * directory from the fixture and calls run() to capture both the exit code and the message.
 * Failure cases check that the message names the file and the system reason, and that an existing
 * report is left unchanged. The FileSink test writes one report in small chunks, inline and in the
 * background, and compares it with the same report built in memory.
 */
#include "permstudy/lunor_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "permstudy/fast_study.h"
#include "permstudy/report_sink.h"
#include "permstudy/study_error.h"
#include "permstudy/task_file.h"

namespace permstudy {
namespace {

namespace fs = std::filesystem;

// Returns the whole file as bytes. A missing file gives an empty string, because the stream fails
// to open and the iterator starts at its end.
std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Opening an ofstream truncates, so the file holds exactly these bytes afterwards.
void write_bytes(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A scratch working directory per test, removed afterwards.
class LunorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep directories apart across parallel runs and between
    // tests.
    dir_ = fs::temp_directory_path() /
           ("permstudy_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int run() {
    std::ostringstream err;
    const int code = run_lunor(dir_, err);
    err_ = err.str();
    return code;
  }

  fs::path dir_;
  std::string err_;
};

TEST_F(LunorRun, WritesTheReportSilently) {
  // PERMSTUDY_TEST_DATA is the directory of checked-in task files and their expected reports.
  const std::string data = PERMSTUDY_TEST_DATA;
  fs::copy_file(data + "/two_tasks.txt", dir_ / "lunor.txt");
  // The old report is longer than the new one, so a leftover tail would make the byte comparison
  // fail.
  write_bytes(dir_ / "lunor.prn", "an older, longer report that must not survive\r\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(read_bytes(dir_ / "lunor.prn"), read_bytes(data + "/two_tasks.prn"));
}

TEST_F(LunorRun, BadTaskFileEndsWithMessageAndLeavesTheOldReport) {
  struct Case {
    const char* task_file;  // nullptr: no lunor.txt at all
    const char* message;
  };
  const Case cases[] = {
      {nullptr, "lunor.txt: No such file or directory\n"},
      {"2\r\nA 0 4\r\nB 2 2\r\n", "lunor.txt: line 2: processing time must be at least 1\n"},
      {"12\r\n", "lunor.txt: line 1: task count must be from 1 to 10: \"12\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fs::remove(dir_ / "lunor.txt");
    // A null task_file leaves lunor.txt absent, which gives the system's missing-file message.
    if (c.task_file) write_bytes(dir_ / "lunor.txt", c.task_file);
    write_bytes(dir_ / "lunor.prn", "old report\r\n");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(err_, c.message);
    // A failed run must leave the earlier report unchanged byte for byte.
    EXPECT_EQ(read_bytes(dir_ / "lunor.prn"), "old report\r\n");
  }
  // Without a report before, none is made.
  fs::remove(dir_ / "lunor.prn");
  fs::remove(dir_ / "lunor.txt");
  EXPECT_EQ(run(), 1);
  EXPECT_FALSE(fs::exists(dir_ / "lunor.prn"));
}

TEST_F(LunorRun, FailedReportEndsWithMessage) {
  write_bytes(dir_ / "lunor.txt", "2\r\nA 3 4\r\nB 2 2\r\n");
  // A directory in the report's place makes opening it fail.
  fs::create_directory(dir_ / "lunor.prn");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(err_, "lunor.prn: Is a directory\n");

  fs::remove(dir_ / "lunor.prn");
  // /dev/full accepts the open, but every write fails with ENOSPC, so the failure comes from
  // writing, not opening.
  fs::create_symlink("/dev/full", dir_ / "lunor.prn");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(err_, "lunor.prn: No space left on device\n");
}

// Writes a 6-task report (about 290 KB) through a file sink in small chunks;
// returns what the sink threw, or "" when it completed.
std::string write_through(const fs::path& path, FileSink::Mode mode) {
  const TaskFile tasks = parse_task_file("6\nA 7 12\nB 3 9\nC 11 30\nD 5 14\nE 9 40\nF 2 6\n");
  try {
    FileSink sink(path, "report", mode);
    // kMaxBlockBytes as the chunk size splits the report into many small writes to the sink.
    ReportWriter out(sink, kMaxBlockBytes);
    write_study_report(tasks, out);
    out.finish();
  } catch (const StudyError& e) {
    return e.what();
  }
  return "";
}

TEST_F(LunorRun, FileSinkWritesEveryChunkInOrderOrReportsTheFailure) {
  const TaskFile tasks = parse_task_file("6\nA 7 12\nB 3 9\nC 11 30\nD 5 14\nE 9 40\nF 2 6\n");
  StringSink memory;
  ReportWriter out(memory);
  // The in-memory report with the default chunk size is the reference that both file modes must
  // reproduce.
  write_study_report(tasks, out);
  out.finish();
  for (const FileSink::Mode mode : {FileSink::Mode::kInline, FileSink::Mode::kBackground}) {
    SCOPED_TRACE(mode == FileSink::Mode::kInline ? "inline" : "background");
    EXPECT_EQ(write_through(dir_ / "report.prn", mode), "");
    EXPECT_EQ(read_bytes(dir_ / "report.prn"), memory.text());
    // The message uses the name given to the sink, "report", not the path.
    EXPECT_EQ(write_through("/dev/full", mode), "report: No space left on device");
  }
}

}  // namespace
}  // namespace permstudy
