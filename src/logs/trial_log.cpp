#include "logs/trial_log.h"

#include <algorithm>
#include <array>
#include <charconv>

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

// Blanks, then an optional minus and at least one digit, and nothing after.
Parse parse_number(std::string_view field, int32_t& value) {
  std::size_t at = field.find_first_not_of(' ');
  if (at == std::string_view::npos) return Parse::kMalformed;
  const std::string_view number = field.substr(at);
  const std::size_t digits = number.front() == '-' ? 1 : 0;
  if (number.size() == digits) return Parse::kMalformed;
  for (std::size_t i = digits; i < number.size(); ++i) {
    if (number[i] < '0' || number[i] > '9') return Parse::kMalformed;
  }
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) return Parse::kOutOfRange;
  return error == std::errc() && end == number.data() + number.size() ? Parse::kOk
                                                                      : Parse::kMalformed;
}

// Three fields of 5 characters. A number that needs more room widens its
// field and then touches the field before it, so a longer line is split by
// meaning: the attempt always fits in 5 characters (at most 50000 runs), and
// of the ways to cut the rest into two numbers of 5 or more characters the
// one is taken whose previous best is the best of the lines before
// (`expected_best`), or the only one there is.
Parse parse_line(std::string_view line, int32_t expected_best, TrialLine& out) {
  Parse parsed = parse_number(line.substr(0, 5), out.attempt);
  if (parsed != Parse::kOk) return parsed;
  const std::string_view rest = line.substr(5);
  if (rest.size() == 10) {
    parsed = parse_number(rest.substr(0, 5), out.quality);
    return parsed != Parse::kOk ? parsed : parse_number(rest.substr(5), out.previous_best);
  }
  int found = 0;
  Parse failure = Parse::kMalformed;
  for (std::size_t width = 5; width + 5 <= rest.size(); ++width) {
    TrialLine candidate = out;
    const Parse quality = parse_number(rest.substr(0, rest.size() - width), candidate.quality);
    const Parse best = parse_number(rest.substr(rest.size() - width), candidate.previous_best);
    if (quality == Parse::kOutOfRange || best == Parse::kOutOfRange) failure = Parse::kOutOfRange;
    if (quality != Parse::kOk || best != Parse::kOk) continue;
    if (found == 0 || candidate.previous_best == expected_best) out = candidate;
    ++found;
  }
  if (found == 0) return failure;
  return found == 1 || out.previous_best == expected_best ? Parse::kOk : Parse::kMalformed;
}

}  // namespace

TrialLogError::TrialLogError(const std::string& file, int line, const std::string& problem)
    : std::runtime_error(file + std::string(kLine) + std::to_string(line) + ": " + problem),
      line_(line) {}

std::vector<TrialLine> parse_trial_log(std::string_view text, const std::string& file) {
  std::vector<TrialLine> lines;
  lines.reserve(text.size() / 17);
  int number = 0;
  int32_t best = shop::kNoBestYet;  // what bestQuality is at the start of a request
  std::size_t at = 0;
  while (at < text.size()) {
    ++number;
    const std::size_t lf = text.find('\n', at);
    const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    std::string_view line = text.substr(at, end - at);
    at = lf == std::string_view::npos ? text.size() : lf + 1;
    if (lf == std::string_view::npos || line.empty() || line.back() != '\r') {
      throw TrialLogError(file, number, std::string(kNoLineEnd) + quoted(line));
    }
    line.remove_suffix(1);
    if (line.size() < 15) throw TrialLogError(file, number, std::string(kTooShort) + quoted(line));
    TrialLine parsed;
    switch (parse_line(line, best, parsed)) {
      case Parse::kOk:
        lines.push_back(parsed);
        best = std::min(parsed.previous_best, parsed.quality);
        break;
      case Parse::kMalformed:
        throw TrialLogError(file, number, std::string(kNotThreeNumbers) + quoted(line));
      case Parse::kOutOfRange:
        throw TrialLogError(file, number, std::string(kOutOfRange) + quoted(line));
    }
  }
  return lines;
}

std::vector<TrialLine> read_trial_log(const std::filesystem::path& dir, const std::string& name) {
  return parse_trial_log(shop::read_file(dir / name, name), name);
}

}  // namespace logs
