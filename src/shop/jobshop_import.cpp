/*
 * Turns a job-shop instance into the four shop files in three passes. lines_of splits the text
 * into numbered lines of unsigned values, or returns a refusal sentence. import_jobshop then
 * checks the counts, each route and every machine's total work against the shop's fields. Only
 * when all of these fit does it format the part, operation, machine and interval records, each
 * file joined by file_of behind one header record. The first failing check returns through refuse,
 * so a refused import carries no bytes.
 */
#include "shop/jobshop_import.h"

#include <algorithm>
#include <cstdio>
#include <variant>
#include <vector>

#include "shop/czech.h"
#include "shop/file_io.h"

namespace shop {

namespace {

struct Step {
  long machine;
  long duration;
};

struct Line {
  int number;  // 1-based line of the instance
  std::vector<long> values;
};

// The data lines of an instance: lines end at LF (a CR right before it is
// dropped); blanks and tabs separate words; a line that is empty or starts
// with '#' is skipped. Every word must be digits alone: a sign, a '_', a
// form feed or a lone CR refuses the instance, naming the line. Values are
// capped far above any field so that the range checks name them.
std::variant<std::vector<Line>, std::string> lines_of(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Stepping past the LF ends the loop both when the text ends with LF (start reaches size) and
    // when the last line has none (start becomes size + 1), so no empty extra line is counted.
    start = end + 1;
    // Every line counts here, skipped ones included, so refusals name the line as it stands in the
    // instance.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    Line parsed{number, {}};
    std::size_t i = first;
    while (i < line.size()) {
      if (line[i] == ' ' || line[i] == '\t') {
        ++i;
        continue;
      }
      const std::size_t word = i;
      long value = 0;
      while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        // The cap keeps value at most 1000000, so value * 10 + 9 never overflows a long.
        // "12345678" ends as 1000000, which the later range checks then refuse, naming that
        // number.
        value = std::min(value * 10 + (line[i] - '0'), 1000000L);
        ++i;
      }
      // Catches a word that does not start with a digit ("-3": no digit is read, so i == word) and
      // a word with a non-digit after its digits ("12x" stops at 'x').
      if (i == word || (i < line.size() && line[i] != ' ' && line[i] != '\t')) {
        return std::string("Řádek ") + std::to_string(number) +
               " úlohy: smí obsahovat jen celá čísla bez znaménka oddělená mezerami "
               "(konce řádků LF nebo CR LF).";
      }
      parsed.values.push_back(value);
    }
    lines.push_back(std::move(parsed));
  }
  return lines;
}

std::string digits(long value, int width) {
  char text[16];
  // Zero-padded to the width: digits(7, 3) gives "007" and digits(12, 2) gives "12".
  std::snprintf(text, sizeof text, "%0*ld", width, value);
  return text;
}

std::string file_of(const char* header, const std::vector<std::string>& records) {
  std::string bytes = header;
  bytes += "\r\n";
  for (const std::string& record : records) bytes += record + "\r\n";
  return bytes;
}

ImportResult refuse(const std::string& utf8) { return {{}, Refusal::because(utf8)}; }

}  // namespace

ImportResult import_jobshop(std::string_view text, const DueChoice& due) {
  auto parsed = lines_of(text);
  if (const std::string* error = std::get_if<std::string>(&parsed)) return refuse(*error);
  const std::vector<Line>& lines = std::get<std::vector<Line>>(parsed);
  if (lines.empty()) return refuse("Úloha je prázdná.");
  const std::vector<long>& head = lines[0].values;
  if (head.size() != 2) return refuse("První řádek úlohy má obsahovat počet úloh a počet strojů.");
  const long jobs = head[0];
  const long machines = head[1];
  if (jobs < 1 || jobs > 10)
    return refuse(std::string("Úloha má ") + std::to_string(jobs) +
                  " úloh, dílna pojme 1 až 10 dílů.");
  if (machines < 1 || machines > 10)
    return refuse(std::string("Úloha má ") + std::to_string(machines) +
                  " strojů, dílna pojme 1 až 10 strojů.");
  // lines holds data lines only, so jobs + 1 of them are needed: the head line and one per job.
  if (static_cast<long>(lines.size()) < 1 + jobs)
    return refuse(std::string("Úloha má řádky jen pro ") + std::to_string(lines.size() - 1) +
                  " z " + std::to_string(jobs) + " úloh.");
  // Names the first surplus data line by its line number in the instance.
  if (static_cast<long>(lines.size()) > 1 + jobs)
    return refuse(std::string("Řádek ") +
                  std::to_string(lines[static_cast<std::size_t>(1 + jobs)].number) + " úlohy: za " +
                  std::to_string(jobs) + " řádky úloh už nemá nic být.");

  std::vector<std::vector<Step>> routes;
  long operations = 0;
  for (long j = 0; j < jobs; ++j) {
    const std::string job = std::string("Úloha ") + std::to_string(j + 1);
    const std::vector<long>& numbers = lines[static_cast<std::size_t>(1 + j)].values;
    // An odd count would leave the last machine without a duration.
    if (numbers.size() % 2 != 0)
      return refuse(job + ": řádek má obsahovat dvojice stroj a doba (celá čísla).");
    std::vector<Step> route;
    for (std::size_t k = 0; k < numbers.size(); k += 2) {
      const Step step{numbers[k], numbers[k + 1]};
      const std::string op = job + std::string(", operace ") + std::to_string(k / 2 + 1);
      // Values are never negative (digits only), so only the upper end of 0..machines-1 needs a
      // check.
      if (step.machine >= machines)
        return refuse(op + std::string(": stroj ") + std::to_string(step.machine) +
                      " neexistuje (stroje 0 až " + std::to_string(machines - 1) + ").");
      if (step.duration > 99)
        return refuse(op + std::string(": doba ") + std::to_string(step.duration) +
                      " se nevejde do pole doby (00–99).");
      route.push_back(step);
    }
    operations += static_cast<long>(route.size());
    routes.push_back(std::move(route));
  }
  // Checked only after all routes are read, so a per-operation refusal in any job comes before
  // this one.
  if (operations > 50)
    return refuse(std::string("Úloha má ") + std::to_string(operations) +
                  " operací, dílna pojme nejvýše 50 operací.");
  // Every machine works from 001 to 999 in the shop this makes.
  for (long m = 0; m < machines; ++m) {
    long work = 0;
    for (const auto& route : routes)
      for (const Step& step : route)
        if (step.machine == m) work += step.duration;
    // Times 001 to 999 give a machine 998 units, so durations 500 and 499 on one machine (999) are
    // refused.
    if (work > 998)
      return refuse(std::string("Stroj ") + std::to_string(m) + " má " + std::to_string(work) +
                    " jednotek práce, ale jen 998 jednotek času (001–999).");
  }

  std::vector<std::string> parts;
  std::vector<std::string> ops;
  for (std::size_t j = 0; j < routes.size(); ++j) {
    long work = 0;
    for (const Step& step : routes[j]) work += step.duration;
    // The factor rounds half up: factor_tenths 15 and work 33 give (495 + 5) / 10 = 50.
    const long part_due = due.kind == DueChoice::Kind::kSame
                              ? due.due
                              : (static_cast<long>(due.factor_tenths) * work + 5) / 10;
    // 999 means "none" in the shop files, and 000 leaves no time at all.
    if (part_due < 1 || part_due > 998)
      return refuse(std::string("Díl D") + digits(static_cast<long>(j + 1), 2) + ": termín " +
                    std::to_string(part_due) + " je mimo termíny 001–998.");
    const std::string id = std::string("D") + digits(static_cast<long>(j + 1), 2);
    // A part record holds the id, the due, and nextOp "1", which is the number given to the part's
    // first operation below.
    parts.push_back(id + std::string(" ") + digits(part_due, 3) + " 1");
    // after is the work that still follows the current step; it starts at the part's whole work
    // and loses each duration before that step's deadline is computed.
    long after = work;
    for (std::size_t k = 0; k < routes[j].size(); ++k) {
      const Step& step = routes[j][k];
      after -= step.duration;
      // With due 50 and durations 10, 20 and 3, the deadlines are 27, 47 and 50; a result below 1
      // is raised to 1.
      const long deadline = std::max(1L, part_due - after);
      // Operation numbers are consecutive character codes from '1' in route order. Start and end
      // 000 leave the operation unplaced, and the workplace is 00.
      ops.push_back(id + " " + static_cast<char>('1' + k) + std::string(" M") +
                    digits(step.machine, 2) + " " + digits(step.duration, 2) + std::string(" ") +
                    digits(deadline, 3) + " 000 000 00");
    }
  }
  std::vector<std::string> names;
  std::vector<std::string> intervals;
  for (long m = 0; m < machines; ++m) {
    std::string name = std::string("M") + digits(m, 2);
    // Pads the name to the 9-byte name field: "M03" followed by six blanks.
    name.resize(9, ' ');
    names.push_back(name + " 001");
    intervals.push_back(name + " 001 999");
  }
  ImportResult result;
  result.files.parts = file_of("/Dl Ter N", parts);
  result.files.operations = file_of("/Dl O Skp Dl Ter Zac Kon Pr", ops);
  result.files.machines = file_of("/Stroj    Vol", names);
  result.files.capacities = file_of("/Stroj    Od  Do ", intervals);
  return result;
}

std::string read_jobshop_instance(const std::filesystem::path& path, std::string_view name) {
  // The size cap is applied on reading, so lines_of never sees more than kInstanceCap bytes.
  return read_file(path, name, kInstanceCap);
}

}  // namespace shop
