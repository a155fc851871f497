#include "shop/jobshop_import.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "shop/czech.h"

namespace shop {

namespace {

struct Step {
  long machine;
  long duration;
};

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string_view::npos && line[first] != '#') lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The whole numbers of a line, or nothing when a word is not one. Values are
// capped far above any field so that the range checks below name them.
std::optional<std::vector<long>> numbers_of(std::string_view line) {
  std::vector<long> numbers;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    long value = 0;
    std::size_t digits = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
      value = std::min(value * 10 + (line[i] - '0'), 1000000L);
      ++i;
      ++digits;
    }
    if (digits == 0 || (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))
      return std::nullopt;
    numbers.push_back(value);
  }
  return numbers;
}

std::string digits(long value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*ld", width, value);
  return text;
}

std::string file_of(const char* header, const std::vector<std::string>& records) {
  std::string bytes = header;
  bytes += "\r\n";
  for (const std::string& record : records) bytes += record + "\r\n";
  return bytes;
}

ImportResult refuse(const std::string& utf8) { return {{}, cp1250(utf8)}; }

}  // namespace

ImportResult import_jobshop(std::string_view text, const DueChoice& due) {
  const std::vector<std::string_view> lines = lines_of(text);
  if (lines.empty()) return refuse("Úloha je prázdná.");
  const auto head = numbers_of(lines[0]);
  if (!head || head->size() < 2)
    return refuse("První řádek úlohy má obsahovat počet úloh a počet strojů.");
  const long jobs = (*head)[0];
  const long machines = (*head)[1];
  if (jobs < 1 || jobs > 10)
    return refuse(std::string("Úloha má ") + std::to_string(jobs) +
                  " úloh, dílna pojme 1 až 10 dílů.");
  if (machines < 1 || machines > 10)
    return refuse(std::string("Úloha má ") + std::to_string(machines) +
                  " strojů, dílna pojme 1 až 10 strojů.");
  if (static_cast<long>(lines.size()) < 1 + jobs)
    return refuse(std::string("Úloha má řádky jen pro ") + std::to_string(lines.size() - 1) +
                  " z " + std::to_string(jobs) + " úloh.");

  std::vector<std::vector<Step>> routes;
  long operations = 0;
  for (long j = 0; j < jobs; ++j) {
    const std::string job = std::string("Úloha ") + std::to_string(j + 1);
    const auto numbers = numbers_of(lines[static_cast<std::size_t>(1 + j)]);
    if (!numbers || numbers->size() % 2 != 0 || numbers->empty())
      return refuse(job + ": řádek má obsahovat dvojice stroj a doba (celá čísla).");
    std::vector<Step> route;
    for (std::size_t k = 0; k < numbers->size(); k += 2) {
      const Step step{(*numbers)[k], (*numbers)[k + 1]};
      const std::string op = job + std::string(", operace ") + std::to_string(k / 2 + 1);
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
  if (operations > 50)
    return refuse(std::string("Úloha má ") + std::to_string(operations) +
                  " operací, dílna pojme nejvýše 50 operací.");

  std::vector<std::string> parts;
  std::vector<std::string> ops;
  for (std::size_t j = 0; j < routes.size(); ++j) {
    long work = 0;
    for (const Step& step : routes[j]) work += step.duration;
    const long part_due = due.kind == DueChoice::Kind::kSame
                              ? due.due
                              : (static_cast<long>(due.factor_tenths) * work + 5) / 10;
    if (part_due < 0 || part_due > 999)
      return refuse(std::string("Díl D") + digits(static_cast<long>(j + 1), 2) + ": termín " +
                    std::to_string(part_due) + " se nevejde do pole termínu (000–999).");
    const std::string id = std::string("D") + digits(static_cast<long>(j + 1), 2);
    parts.push_back(id + std::string(" ") + digits(part_due, 3) + " 1");
    long after = work;
    for (std::size_t k = 0; k < routes[j].size(); ++k) {
      const Step& step = routes[j][k];
      after -= step.duration;
      const long deadline = std::max(1L, part_due - after);
      ops.push_back(id + " " + static_cast<char>('1' + k) + std::string(" M") +
                    digits(step.machine, 2) + " " + digits(step.duration, 2) + std::string(" ") +
                    digits(deadline, 3) + " 000 000 00");
    }
  }
  std::vector<std::string> names;
  std::vector<std::string> intervals;
  for (long m = 0; m < machines; ++m) {
    std::string name = std::string("M") + digits(m, 2);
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

}  // namespace shop
