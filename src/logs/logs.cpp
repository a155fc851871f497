#include "logs/logs.h"

#include <fcntl.h>
#include <unistd.h>

#include "shop/digits.h"

namespace ui {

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

int32_t next_trial_log_number(const std::filesystem::path& dir) {
  for (int32_t n = 999; n >= 0; --n) {
    // Whatever keeps a candidate from opening counts as absent.
    const int fd = ::open((dir / trial_log_name(n)).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      return n + 1;
    }
  }
  return 1;
}

void TrialLog::open(const std::filesystem::path& dir) {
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

}  // namespace ui
