#pragma once
// Reading the task file lunor.txt.
//
// Format: the first line holds the task count; each of the next count lines
// holds a task: its name is the line's first byte, whatever it is (a blank
// included), then the processing time and the due time as whole numbers;
// whatever follows a number on the count line or a task line is ignored.
// A whole number may be preceded by blanks, tabs and line ends (so a task's
// numbers may continue on the following lines), has an optional sign and ends
// at a blank, a tab, a line end or the end of the file. Lines end with CR LF
// or a lone LF.
//
// The file must hold 1 to kMaxTasks tasks, each with a processing time of at
// least 1, and numbers that fit 32 bits. Anything else throws StudyError with
// the message "<file>: line <n>: <what is wrong>", so a bad file never gets
// further than the reader.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "permstudy/task.h"

namespace permstudy {

class TaskReader {
 public:
  // `file_name` is the name used in error messages.
  TaskReader(std::string_view bytes, std::string_view file_name);

  // Reads the count line; returns the count (1..kMaxTasks).
  int read_task_count();
  // Reads `count` task lines into list[0, count) and sets each critRatio.
  void read_tasks(int count, TaskList& list);

 private:
  bool at_line_end() const;
  void skip_line_end();
  void skip_to_next_line();
  // The next word: skips blanks, tabs and line ends, then takes everything up
  // to a blank, a tab, a line end or the end of the file.
  std::string_view next_word(std::string_view what);
  std::int32_t read_whole_number(std::string_view what);
  [[noreturn]] void fail(std::string_view reason) const;

  std::string_view bytes_;
  std::string file_name_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// Reads a whole task file held in memory.
TaskFile parse_task_file(std::string_view bytes, std::string_view file_name = "lunor.txt");

// A task file holds at most 11 short lines; one past this cap is refused.
inline constexpr std::size_t kTaskFileCap = std::size_t{1} << 20;

// Reads the task file at `path`; a file that cannot be read throws StudyError
// "<file_name>: <system reason>". Only a regular file of at most
// kTaskFileCap bytes is read (a FIFO or a device is refused at once).
TaskFile read_task_file(const std::filesystem::path& path,
                        std::string_view file_name = "lunor.txt");

}  // namespace permstudy
