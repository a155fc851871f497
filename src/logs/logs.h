#pragma once
// The history file rozvrh.prn and the trial logs vysl/OptPrubNNN.txt.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "logs/text_file.h"
#include "shop/io_error.h"

namespace logs {

inline constexpr const char* kHistoryFile = "rozvrh.prn";

// Creates rozvrh.prn anew (or truncates it) with the lines "Rozvrh" and
// "======", then closes it. Every step checked.
void create_history_file(const std::filesystem::path& dir);
// Opens the existing rozvrh.prn for appending; fails when it is missing.
void open_history(TextFile& file, const std::filesystem::path& dir);

// "vysl/OptPrub" + the last three digits of number + ".txt".
std::string trial_log_name(int32_t number);
// The highest number n (999 down to 0) whose trial log opens for reading;
// whatever keeps a log from opening counts as absent. Empty when none does.
std::optional<int32_t> highest_trial_log_number(const std::filesystem::path& dir);
// The number the next "Vše" request writes: one above the highest; 1 when
// there is none. Gaps are never filled, and 999 gives 1000, whose name is
// OptPrub000.txt.
int32_t next_trial_log_number(const std::filesystem::path& dir);
// The number of the log the window wrote last: the highest, except that after
// OptPrub999.txt the window writes OptPrub000.txt, so 0 when both exist.
// Empty when none opens.
std::optional<int32_t> latest_trial_log_number(const std::filesystem::path& dir);

// The trial log of one "Vše" request.
class TrialLog {
 public:
  // Picks the next number and creates the file. A failed creation is not
  // reported here: the request raises it at its next checked step, before its
  // first run (raise_pending), so it ends with the trial log's own error.
  void open(const std::filesystem::path& dir);
  void raise_pending() const;
  bool creation_failed() const { return pending_.has_value(); }

  void write_line(std::string_view line);
  void close();
  void abandon();
  const std::string& name() const { return file_.name(); }

 private:
  TextFile file_;
  std::optional<shop::IoError> pending_;
};

}  // namespace logs
