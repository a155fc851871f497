/*
 * Names, creates and opens the history file and the numbered trial logs; a trial log's number is
 * found by probing names from 999 down, and TrialLog holds a failed creation until the request's
 * next checked step raises it.
 */
#include "logs/logs.h"

#include "shop/digits.h"
#include "shop/file_io.h"

namespace logs {

void create_history_file(const std::filesystem::path& dir) {
  TextFile file;
  file.open(dir / kHistoryFile, kHistoryFile, TextFile::Mode::kCreate);
  file.write_line("Rozvrh");
  file.write_line("======");
  file.close();
}

void open_history(TextFile& file, const std::filesystem::path& dir) {
  file.open(dir / kHistoryFile, kHistoryFile, TextFile::Mode::kAppend);
}

std::string trial_log_name(int32_t number) {
  return "vysl/OptPrub" + shop::int_to_digits(number, 3) + ".txt";
}

std::optional<int32_t> highest_trial_log_number(const std::filesystem::path& dir) {
  // Up to 1000 open attempts when no log exists.
  for (int32_t n = 999; n >= 0; --n) {
    if (shop::file_opens(dir / trial_log_name(n))) return n;
  }
  return std::nullopt;
}

int32_t next_trial_log_number(const std::filesystem::path& dir) {
  const std::optional<int32_t> highest = highest_trial_log_number(dir);
  return highest ? *highest + 1 : 1;
}

std::optional<int32_t> latest_trial_log_number(const std::filesystem::path& dir) {
  const std::optional<int32_t> highest = highest_trial_log_number(dir);
  // Example: logs 000 and 999 both open, so 999 is the highest and 000 was written after it; the
  // result is 0.
  if (highest == 999 && shop::file_opens(dir / trial_log_name(0))) return 0;
  return highest;
}

void TrialLog::open(const std::filesystem::path& dir) {
  // Cleared so an error from an earlier open is not raised for this one.
  pending_.reset();
  const std::string name = trial_log_name(next_trial_log_number(dir));
  try {
    file_.open(dir / name, name, TextFile::Mode::kCreate);
  } catch (const shop::IoError& error) {
    pending_ = error;
  }
}

void TrialLog::raise_pending() const {
  if (pending_) throw *pending_;
}

void TrialLog::write_line(std::string_view line) {
  raise_pending();
  file_.write_line(line);
}

void TrialLog::close() {
  raise_pending();
  file_.close();
}

void TrialLog::abandon() {
  pending_.reset();
  file_.abandon();
}

}  // namespace logs
