#include "logs/trial_log.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "shop/file_io.h"
#include "shop/score.h"

namespace logs {

namespace {

// Texts for the box, windows-1250.
// ", řádek " (split where a hex escape would run on into the next letter)
constexpr std::string_view kLine =
    ", \xF8\xE1"
    "dek ";
constexpr std::string_view kNoLineEnd = "nekon\xE8\xED CR LF";  // nekončí CR LF
constexpr std::string_view kTooShort =
    "je krat\x9A\xED ne\x9E 15 znak\xF9";  // je kratší než 15 znaků
constexpr std::string_view kNotThreeNumbers =
    "neobsahuje t\xF8i \xE8\xEDsla zarovnan\xE1 vpravo na 5 znak\xF9";  // neobsahuje tři čísla ...
constexpr std::string_view kOutOfRange = "obsahuje \xE8\xEDslo mimo rozsah";  // obsahuje číslo ...
constexpr std::size_t kShownBytes = 40;

// The line as the box quotes it: control bytes would break the box's text.
std::string quoted(std::string_view line) {
  std::string text = " \"";
  for (const char c : line.substr(0, kShownBytes)) {
    text.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  }
  if (line.size() > kShownBytes) text.append("...");
  text.push_back('"');
  return text;
}

enum class Parse { kOk, kMalformed, kOutOfRange };

// More than any int32_t's magnitude: magnitudes saturate here, so a number
// of any length is read in one pass without overflow.
constexpr int64_t kPast32Bits = int64_t{1} << 32;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int64_t with_digit(int64_t magnitude, char digit) {
  return std::min(kPast32Bits, magnitude * 10 + (digit - '0'));
}

Parse signed_value(bool negative, int64_t magnitude, int32_t& value) {
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  if (magnitude > limit) return Parse::kOutOfRange;
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return Parse::kOk;
}

// Blanks, then an optional minus and at least one digit, and nothing after;
// read a character at a time, so every prefix of a text is judged as it grows.
class NumberScan {
 public:
  void add(char c) {
    switch (phase_) {
      case Phase::kBlanks:
        if (c == ' ') return;
        if (c == '-') {
          phase_ = Phase::kSign;
          negative_ = true;
          return;
        }
        [[fallthrough]];
      case Phase::kSign:
      case Phase::kDigits:
        if (is_digit(c)) {
          phase_ = Phase::kDigits;
          magnitude_ = with_digit(magnitude_, c);
        } else {
          phase_ = Phase::kBroken;
        }
        return;
      case Phase::kBroken:
        return;
    }
  }
  Parse result(int32_t& value) const {
    return phase_ == Phase::kDigits ? signed_value(negative_, magnitude_, value)
                                    : Parse::kMalformed;
  }

 private:
  enum class Phase { kBlanks, kSign, kDigits, kBroken };
  Phase phase_ = Phase::kBlanks;
  bool negative_ = false;
  int64_t magnitude_ = 0;
};

Parse parse_number(std::string_view field, int32_t& value, std::size_t& work) {
  NumberScan scan;
  for (const char c : field) scan.add(c);
  work += field.size();
  return scan.result(value);
}

// Every tail text[cut..] of a text as a number, each in constant time after
// one pass from the right. A tail that is a number is the text's trailing
// digits, after blanks and an optional minus (the whole number) or cut inside
// them (a positive number of the digits after the cut).
class Tails {
 public:
  Tails(std::string_view text, std::size_t& work) : text_(text) {
    const std::size_t n = text.size();
    digits_ = n;
    while (digits_ > 0 && is_digit(text[digits_ - 1])) --digits_;
    head_ = digits_;
    if (head_ > 0 && head_ < n && text[head_ - 1] == '-') {
      --head_;
      negative_ = true;
    }
    start_ = head_;
    while (start_ > 0 && text[start_ - 1] == ' ') --start_;
    for (std::size_t i = digits_; i < n; ++i) whole_ = with_digit(whole_, text[i]);
    // A digit other than 0 more than 10 places from the end makes every cut
    // before it too large for 32 bits.
    tail_ = std::max(digits_, n >= 10 ? n - 10 : 0);
    fits_from_ = digits_;
    for (std::size_t i = digits_; i < tail_; ++i) {
      if (text[i] != '0') fits_from_ = i + 1;
    }
    work += 2 * (n - start_);
  }

  Parse at(std::size_t cut, int32_t& value, std::size_t& work) const {
    const std::size_t n = text_.size();
    if (digits_ == n || cut < start_ || cut >= n) return Parse::kMalformed;
    if (cut <= head_) return signed_value(negative_, whole_, value);
    if (cut < fits_from_) return Parse::kOutOfRange;
    int64_t magnitude = 0;
    for (std::size_t i = std::max(cut, tail_); i < n; ++i)
      magnitude = with_digit(magnitude, text_[i]);
    work += n - std::max(cut, tail_);
    return signed_value(false, magnitude, value);
  }

 private:
  std::string_view text_;
  std::size_t digits_ = 0;  // where the trailing digits begin
  std::size_t head_ = 0;    // where the number begins: its minus, or digits_
  std::size_t start_ = 0;   // where the blanks before head_ begin
  std::size_t tail_ = 0;    // the last 10 digits (or fewer) begin here
  std::size_t fits_from_ = 0;
  bool negative_ = false;
  int64_t whole_ = 0;
};

// Three fields of 5 characters. A number that needs more room widens its
// field and then touches the field before it, so a longer line is split by
// meaning: the attempt always fits in 5 characters (at most 50000 runs), and
// of the ways to cut the rest into two numbers of 5 or more characters the
// one is taken whose previous best is the best of the lines before
// (`expected_best`), or the only one there is. Each cut is judged in
// constant time, so a line of any length is read in time linear in it.
Parse parse_line(std::string_view line, int32_t expected_best, TrialLine& out, std::size_t& work) {
  Parse parsed = parse_number(line.substr(0, 5), out.attempt, work);
  if (parsed != Parse::kOk) return parsed;
  const std::string_view rest = line.substr(5);
  if (rest.size() == 10) {
    parsed = parse_number(rest.substr(0, 5), out.quality, work);
    return parsed != Parse::kOk ? parsed : parse_number(rest.substr(5), out.previous_best, work);
  }
  const Tails bests(rest, work);
  NumberScan quality;
  int found = 0;
  bool expected = false;
  Parse failure = Parse::kMalformed;
  for (std::size_t cut = 1; cut + 5 <= rest.size(); ++cut) {
    quality.add(rest[cut - 1]);
    ++work;
    if (cut < 5) continue;
    TrialLine candidate = out;
    const Parse q = quality.result(candidate.quality);
    const Parse b = bests.at(cut, candidate.previous_best, work);
    if (q == Parse::kOutOfRange || b == Parse::kOutOfRange) failure = Parse::kOutOfRange;
    if (q != Parse::kOk || b != Parse::kOk) continue;
    ++found;
    // The shortest quality among the cuts that give the expected best.
    if (found == 1 || (!expected && candidate.previous_best == expected_best)) {
      expected = candidate.previous_best == expected_best;
      out = candidate;
    }
  }
  if (found == 0) return failure;
  return found == 1 || expected ? Parse::kOk : Parse::kMalformed;
}

}  // namespace

TrialLogError::TrialLogError(const std::string& file, int line, const std::string& problem)
    : std::runtime_error(file + std::string(kLine) + std::to_string(line) + ": " + problem),
      line_(line) {}

TrialLogContent parse_trial_log(std::string_view text, const std::string& file, std::size_t* work) {
  TrialLogContent log;
  log.lines.reserve(text.size() / 17);
  std::size_t steps = 0;
  int number = 0;
  int32_t best = shop::kNoBestYet;  // what bestQuality is at the start of a request
  std::size_t at = 0;
  while (at < text.size()) {
    ++number;
    const std::size_t lf = text.find('\n', at);
    if (lf == std::string_view::npos) {
      // A last line without its line end was cut short (a full disk, a
      // request that never ended): only that line is lost.
      log.torn_line = number;
      steps += text.size() - at;
      break;
    }
    std::string_view line = text.substr(at, lf - at);
    steps += line.size() + 1;
    at = lf + 1;
    if (line.empty() || line.back() != '\r') {
      throw TrialLogError(file, number, std::string(kNoLineEnd) + quoted(line));
    }
    line.remove_suffix(1);
    if (line.size() < 15) throw TrialLogError(file, number, std::string(kTooShort) + quoted(line));
    TrialLine parsed;
    const Parse result = parse_line(line, best, parsed, steps);
    if (work != nullptr) *work = steps;
    switch (result) {
      case Parse::kOk:
        log.lines.push_back(parsed);
        best = std::min(parsed.previous_best, parsed.quality);
        break;
      case Parse::kMalformed:
        throw TrialLogError(file, number, std::string(kNotThreeNumbers) + quoted(line));
      case Parse::kOutOfRange:
        throw TrialLogError(file, number, std::string(kOutOfRange) + quoted(line));
    }
  }
  if (work != nullptr) *work = steps;
  return log;
}

TrialLogContent read_trial_log(const std::filesystem::path& dir, const std::string& name) {
  return parse_trial_log(shop::read_file(dir / name, name, kTrialLogCap), name);
}

}  // namespace logs
