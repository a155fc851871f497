/*
 * Tests the lunor.txt reader. parse_task_file turns bytes into a TaskFile, and read_task_file
 * first opens a path. Every failure is a StudyError whose text begins "lunor.txt", whatever path
 * was opened, followed by the line number where the parse stopped and the fault. The cases show
 * the format: a task count from 1 to 10, then per task one name byte and two whole numbers that
 * must fit 32 bits. Whitespace and line ends between numbers are skipped and the rest of a line is
 * ignored. Reading is limited to regular files no larger than kTaskFileCap.
 */
#include "permstudy/task_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "permstudy/study_error.h"

namespace permstudy {
namespace {

// Returns "(no error)" when parsing succeeds, so that a missed rejection shows up as a readable
// mismatch.
std::string error_of(std::string_view bytes) {
  try {
    parse_task_file(bytes);
  } catch (const StudyError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(TaskFile, ReadsCountAndTasksInFileOrder) {
  const TaskFile file = parse_task_file("3\r\nA 7 12\r\nB 3 9\r\nC 11 30\r\n");
  ASSERT_EQ(file.taskCount, 3);
  EXPECT_EQ(file.givenTasks[0].taskName, 'A');
  EXPECT_EQ(file.givenTasks[0].procTime, 7);
  EXPECT_EQ(file.givenTasks[0].dueTime, 12);
  // critRatio is the due time over the processing time: 12 / 7 for task A.
  EXPECT_DOUBLE_EQ(file.givenTasks[0].critRatio, 12.0 / 7.0);
  EXPECT_EQ(file.givenTasks[1].taskName, 'B');
  EXPECT_EQ(file.givenTasks[2].taskName, 'C');
  EXPECT_EQ(file.givenTasks[2].procTime, 11);
  EXPECT_EQ(file.givenTasks[2].dueTime, 30);
}

TEST(TaskFile, NameIsTheFirstByteWhateverItIs) {
  // A blank name, a tab name and a windows-1250 letter; the numbers of the
  // blank-named task are the first words of its line.
  const TaskFile file = parse_task_file("3\r\n 3 9\r\n\t4 5\r\n\xED 1 2\r\n");
  ASSERT_EQ(file.taskCount, 3);
  EXPECT_EQ(file.givenTasks[0].taskName, ' ');
  EXPECT_EQ(file.givenTasks[0].procTime, 3);
  EXPECT_EQ(file.givenTasks[0].dueTime, 9);
  EXPECT_EQ(file.givenTasks[1].taskName, '\t');
  EXPECT_EQ(file.givenTasks[1].procTime, 4);
  EXPECT_EQ(file.givenTasks[2].taskName, '\xED');
}

TEST(TaskFile, NumbersSkipBlanksTabsAndLineEndsAndRestOfLineIsIgnored) {
  // Lone LF line ends, a count line with words after it, a task whose numbers
  // continue on the next lines, signs, leading zeros, junk after the due time,
  // and no line end after the last line.
  const TaskFile file = parse_task_file(
      "\n  2 tasks follow\nA\n\t+0007\n\n  -12 whatever 5 6\nB 2147483647 -2147483648");
  ASSERT_EQ(file.taskCount, 2);
  EXPECT_EQ(file.givenTasks[0].taskName, 'A');
  EXPECT_EQ(file.givenTasks[0].procTime, 7);
  EXPECT_EQ(file.givenTasks[0].dueTime, -12);
  EXPECT_EQ(file.givenTasks[1].taskName, 'B');
  EXPECT_EQ(file.givenTasks[1].procTime, 2147483647);
  // Written as -2147483647 - 1 because 2147483648 alone does not fit in an int.
  EXPECT_EQ(file.givenTasks[1].dueTime, -2147483647 - 1);
}

TEST(TaskFile, RejectsFilesOutsideTheFormatNamingLineAndFault) {
  struct Case {
    const char* bytes;
    const char* message;
  };
  const Case cases[] = {
      {"", "lunor.txt: line 1: file ends before the task count"},
      {"x\r\n", "lunor.txt: line 1: task count is not a whole number: \"x\""},
      {"0\r\n", "lunor.txt: line 1: task count must be from 1 to 10: \"0\""},
      {"11\r\n", "lunor.txt: line 1: task count must be from 1 to 10: \"11\""},
      {"-4294967297\r\n", "lunor.txt: line 1: task count must be from 1 to 10: \"-4294967297\""},
      {"\r\n\r\n2\r\n", "lunor.txt: line 4: file ends before task 1 of 2"},
      {"2\r\nA 3 4\r\n", "lunor.txt: line 3: file ends before task 2 of 2"},
      {"2\r\nA 3 4\r\n\r\nB 2 2\r\n", "lunor.txt: line 3: task line is empty"},
      {"1\nA 7x 12\n", "lunor.txt: line 2: processing time is not a whole number: \"7x\""},
      {"1\nA - 12\n", "lunor.txt: line 2: processing time is not a whole number: \"-\""},
      {"1\nA 0 12\n", "lunor.txt: line 2: processing time must be at least 1"},
      {"1\nA -5 12\n", "lunor.txt: line 2: processing time must be at least 1"},
      {"1\nA 2147483648 1\n",
       "lunor.txt: line 2: processing time does not fit 32 bits: \"2147483648\""},
      {"1\nA 5 -2147483649\n", "lunor.txt: line 2: due time does not fit 32 bits: \"-2147483649\""},
      {"1\nA 5 123456789012345678901234567890\n",
       "lunor.txt: line 2: due time does not fit 32 bits: \"12345678901234567890...\""},
      {"1\r\nA 5\r\n", "lunor.txt: line 3: file ends before the due time"},
      {"1\r\nA 5\r\nB 6\r\n", "lunor.txt: line 3: due time is not a whole number: \"B\""},
      // A CR without its LF ends nothing; it is part of the word.
      {"1\r\nA 5 1\r2\r\n", "lunor.txt: line 2: due time is not a whole number: \"1\r2\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(error_of(c.bytes), c.message);
  }
}

TEST(TaskFile, UnreadableFileGivesTheSystemReason) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("permstudy_task_file_" + std::to_string(::getpid()));
  // A directory named lunor.txt makes the open fail with "Is a directory".
  std::filesystem::create_directories(dir / "lunor.txt");
  auto message_for = [](const std::filesystem::path& path) -> std::string {
    try {
      read_task_file(path);
    } catch (const StudyError& e) {
      return e.what();
    }
    return "(no error)";
  };
  // The path ends in missing.txt, yet the message says lunor.txt: the reader always reports that
  // name.
  EXPECT_EQ(message_for(dir / "missing.txt"), "lunor.txt: No such file or directory");
  EXPECT_EQ(message_for(dir / "lunor.txt"), "lunor.txt: Is a directory");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace permstudy

// lunor.txt is read only as a regular file of at most kTaskFileCap bytes: a
// FIFO or /dev/zero in its place and a file one byte over are refused at once.
TEST(TaskFile, ReadsOnlyRegularFilesUpToTheCap) {
  char tmpl[] = "/tmp/task_file_limits_XXXXXX";
  // mkdtemp replaces the XXXXXX with a unique suffix and creates the directory, or returns null on
  // failure.
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  // Eight bytes of valid tasks plus kTaskFileCap blanks make 1048584 bytes. Only the size can
  // cause a rejection.
  std::ofstream(dir / "big", std::ios::binary) << "1\nA 1 1\n"
                                               << std::string(permstudy::kTaskFileCap, ' ');
  struct Case {
    const char* file;
    const char* message;
  };
  for (const Case& c :
       {Case{"fifo", "lunor.txt: not a regular file (a pipe or a device); not read"},
        Case{"zero", "lunor.txt: not a regular file (a pipe or a device); not read"},
        Case{"big", "lunor.txt: 1048584 bytes, more than the limit of 1048576 bytes; not read"}}) {
    try {
      permstudy::read_task_file(dir / c.file);
      ADD_FAILURE() << c.file << " read";
    } catch (const permstudy::StudyError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // Removes the FIFO, the symlink and the big file together with the directory.
  std::filesystem::remove_all(dir);
}
