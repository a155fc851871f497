/*
 * Reads the task file into a TaskFile. read_task_file opens the path, refuses anything but a
 * regular file within kTaskFileCap bytes, reads it whole and closes it, then hands the bytes to
 * parse_task_file. parse_task_file runs one TaskReader over the bytes: read_task_count first, then
 * read_tasks. Both share the reader's position and line number, so the count must be read before
 * the tasks. Every fault throws StudyError naming the file, and for parse faults the current line.
 */
#include "permstudy/task_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>

#include "permstudy/study_error.h"

namespace permstudy {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

enum class NumberCheck { kOk, kNotWhole, kTooWide };

// Accepts an optional sign followed by digits only, so an empty word or a lone sign is kNotWhole.
// Digits keep accumulating in 64 bits only until the magnitude passes 2^31, so a long word cannot
// overflow. The rest of the word is still checked for digits, so "99999999999x" reports kNotWhole
// rather than kTooWide.
NumberCheck parse_whole_number(std::string_view word, std::int32_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
    negative = word[i] == '-';
    ++i;
  }
  if (i == word.size()) return NumberCheck::kNotWhole;
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;  // magnitude of INT32_MIN
  std::uint64_t magnitude = 0;
  bool too_wide = false;
  for (; i < word.size(); ++i) {
    const char c = word[i];
    if (c < '0' || c > '9') return NumberCheck::kNotWhole;
    if (!too_wide) {
      magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
      too_wide = magnitude > kLimit;
    }
  }
  // A magnitude of exactly 2^31 fits only as a negative: "-2147483648" is kOk, "2147483648" is
  // kTooWide.
  if (too_wide || (!negative && magnitude == kLimit)) return NumberCheck::kTooWide;
  value = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                             : static_cast<std::int64_t>(magnitude));
  return NumberCheck::kOk;
}

// The offending word as shown in a message, cut short when long.
std::string quoted(std::string_view word) {
  // A 25-byte word is shown as its first 20 bytes followed by "...", all in quotes.
  constexpr std::size_t kShown = 20;
  std::string text = "\"";
  text += word.substr(0, kShown);
  if (word.size() > kShown) text += "...";
  text += '"';
  return text;
}

}  // namespace

TaskReader::TaskReader(std::string_view bytes, std::string_view file_name)
    : bytes_(bytes), file_name_(file_name) {}

// Returns false at the end of the bytes, so callers check pos_ first to tell the two apart. A CR
// inside a line, as in "5\r7", stays part of the word.
bool TaskReader::at_line_end() const {
  if (pos_ >= bytes_.size()) return false;
  if (bytes_[pos_] == '\n') return true;
  // A CR ends a line only together with its LF (or cut off by the end of the file).
  return bytes_[pos_] == '\r' && (pos_ + 1 == bytes_.size() || bytes_[pos_ + 1] == '\n');
}

// Called only where at_line_end holds: it steps over the CR, then over the LF unless the CR was
// the last byte. Each call counts one line.
void TaskReader::skip_line_end() {
  if (bytes_[pos_] == '\r') ++pos_;
  if (pos_ < bytes_.size()) ++pos_;
  ++line_;
}

// Drops whatever is left of the current line, which is how trailing text after the numbers is
// ignored.
void TaskReader::skip_to_next_line() {
  while (pos_ < bytes_.size() && !at_line_end()) ++pos_;
  if (pos_ < bytes_.size()) skip_line_end();
}

// Line ends are crossed while looking for the word, and each one crossed counts in line_, so a
// fault names the line the word stands on. The word returned is never empty: the end of the file
// throws first, with `what` naming the missing item.
std::string_view TaskReader::next_word(std::string_view what) {
  for (;;) {
    if (pos_ >= bytes_.size()) fail("file ends before the " + std::string(what));
    if (is_blank(bytes_[pos_])) {
      ++pos_;
    } else if (at_line_end()) {
      skip_line_end();
    } else {
      break;
    }
  }
  const std::size_t start = pos_;
  while (pos_ < bytes_.size() && !is_blank(bytes_[pos_]) && !at_line_end()) ++pos_;
  return bytes_.substr(start, pos_ - start);
}

std::int32_t TaskReader::read_whole_number(std::string_view what) {
  const std::string_view word = next_word(what);
  std::int32_t value = 0;
  // fail never returns, so only kOk leaves the switch with a value.
  switch (parse_whole_number(word, value)) {
    case NumberCheck::kOk:
      return value;
    case NumberCheck::kNotWhole:
      fail(std::string(what) + " is not a whole number: " + quoted(word));
    case NumberCheck::kTooWide:
      fail(std::string(what) + " does not fit 32 bits: " + quoted(word));
  }
  return value;
}

// The message carries line_ as it stands at the call, i.e. the line of the word just read.
void TaskReader::fail(std::string_view reason) const {
  throw StudyError(file_name_ + ": line " + std::to_string(line_) + ": " + std::string(reason));
}

int TaskReader::read_task_count() {
  const std::string_view word = next_word("task count");
  std::int32_t count = 0;
  const NumberCheck check = parse_whole_number(word, count);
  if (check == NumberCheck::kNotWhole) fail("task count is not a whole number: " + quoted(word));
  // An out-of-range count and a too-wide one get the same message: "0" and "99999999999" both read
  // "must be from 1 to …".
  if (check == NumberCheck::kTooWide || count < 1 || count > kMaxTasks) {
    fail("task count must be from 1 to " + std::to_string(kMaxTasks) + ": " + quoted(word));
  }
  skip_to_next_line();
  return count;
}

// Each task is read from the start of a line, where the previous skip_to_next_line left pos_. The
// list must hold `count` entries; read_task_count bounds count by kMaxTasks. Each entry is reset
// before it is filled.
void TaskReader::read_tasks(int count, TaskList& list) {
  for (int k = 0; k < count; ++k) {
    if (pos_ >= bytes_.size()) {
      fail("file ends before task " + std::to_string(k + 1) + " of " + std::to_string(count));
    }
    if (at_line_end()) fail("task line is empty");
    TTask& task = list[k];
    task = TTask{};
    // The name is the raw first byte with no blank skipping, so the line " 3 5" names its task by
    // a blank.
    task.taskName = bytes_[pos_++];
    task.procTime = read_whole_number("processing time");
    // A processing time of at least 1 keeps the division below away from zero. Example: due 10 and
    // processing time 4 give critRatio 2.5; a negative due gives a negative ratio.
    if (task.procTime < 1) fail("processing time must be at least 1");
    task.dueTime = read_whole_number("due time");
    task.critRatio = static_cast<double>(task.dueTime) / static_cast<double>(task.procTime);
    skip_to_next_line();
  }
}

TaskFile parse_task_file(std::string_view bytes, std::string_view file_name) {
  TaskReader reader(bytes, file_name);
  TaskFile file;
  file.taskCount = reader.read_task_count();
  reader.read_tasks(file.taskCount, file.givenTasks);
  return file;
}

// Every path that throws after a successful open closes the descriptor first, either directly or
// through refuse.
TaskFile read_task_file(const std::filesystem::path& path, std::string_view file_name) {
  // O_NONBLOCK: a FIFO in the file's place is refused below instead of
  // waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw StudyError::from_errno(file_name, errno);
  // Used for refusals that have no errno: it closes the descriptor and throws the reason text as
  // it is.
  const auto refuse = [&](const std::string& reason) {
    ::close(fd);
    throw StudyError(std::string(file_name) + ": " + reason);
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    // errno is saved before close, which may change it.
    const int error = errno;
    ::close(fd);
    throw StudyError::from_errno(file_name, error);
  }
  // A directory is reported with the system's text for EISDIR, like a failed open.
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw StudyError::from_errno(file_name, EISDIR);
  }
  if (!S_ISREG(st.st_mode)) refuse("not a regular file (a pipe or a device); not read");
  const std::string limit = "the limit of " + std::to_string(kTaskFileCap) + " bytes";
  // The reported size is only a first check; the read loop below enforces the cap on the bytes
  // actually read.
  if (static_cast<std::uintmax_t>(st.st_size) > kTaskFileCap)
    refuse(std::to_string(st.st_size) + " bytes, more than " + limit + "; not read");
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    // One byte past the cap at most: enough to know the file is too long.
    const std::size_t room = kTaskFileCap + 1 - bytes.size();
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, room));
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
      if (bytes.size() > kTaskFileCap) refuse("longer than " + limit + "; not read");
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      throw StudyError::from_errno(file_name, error);
    }
  }
  ::close(fd);
  // The reader's views point into `bytes`, which lives until parse_task_file returns.
  return parse_task_file(bytes, file_name);
}

}  // namespace permstudy
