#pragma once
// Reading a trial log back (vysl/OptPrubNNN.txt): one line per run, the
// attempt, its quality and the best quality before it, each a decimal number
// right-aligned in 5 characters (wider when it needs more), CR LF.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace logs {

struct TrialLine {
  int32_t attempt = 0;
  int32_t quality = 0;
  int32_t previous_best = 0;
  friend bool operator==(const TrialLine&, const TrialLine&) = default;
};

// A line that is not a trial-log line. what() is the text for the box
// (windows-1250): the file, the line number and what is wrong.
class TrialLogError : public std::runtime_error {
 public:
  TrialLogError(const std::string& file, int line, const std::string& problem);
  int line() const { return line_; }

 private:
  int line_;
};

// What a log holds: its lines, and whether its last line was cut short.
struct TrialLogContent {
  std::vector<TrialLine> lines;
  // The number of a last line without its line end (its writing stopped,
  // for instance on a full disk); that line is not in `lines`. 0 when none.
  int torn_line = 0;
};

// Parses the whole text of a log; `file` names it in errors. `work`, when
// given, receives the characters examined (also when it throws): at most a
// small multiple of the text's size, whatever the text.
TrialLogContent parse_trial_log(std::string_view text, const std::string& file,
                                std::size_t* work = nullptr);

// A trial log holds at most 50000 lines of a few dozen bytes; anything past
// this cap is refused, never cut.
inline constexpr std::size_t kTrialLogCap = std::size_t{16} << 20;

// Reads and parses a log (latest_trial_log_number in logs.h finds the one
// to read). A file that cannot be read, is no regular file or is longer than
// kTrialLogCap throws shop::IoError
// naming `name`; a damaged line throws TrialLogError (a torn last line is no
// damage: see TrialLogContent).
TrialLogContent read_trial_log(const std::filesystem::path& dir, const std::string& name);

}  // namespace logs
