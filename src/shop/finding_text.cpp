// The Czech words around the check's findings: file names, the line that
// names a finding's place, and the count shown under the window's controls.
#include <string>
#include <string_view>

#include "shop/czech.h"
#include "shop/shop_check.h"
#include "shop/shop_files.h"

namespace shop {

namespace {

std::string cz(std::string_view utf8) { return cp1250(utf8); }

std::string number(long long value) { return std::to_string(value); }

// "1 nález", "2 nálezy", "5 nálezů" and the like.
std::string count_of(long long n, const char* one, const char* few, const char* many) {
  return number(n) + " " + cz(n == 1 ? one : (n >= 2 && n <= 4) ? few : many);
}

}  // namespace

const char* shop_file_name(ShopFile file) {
  switch (file) {
    case ShopFile::parts:
      return kPartsFile;
    case ShopFile::operations:
      return kOperationsFile;
    case ShopFile::machines:
      return kMachinesFile;
    case ShopFile::capacities:
      return kCapacitiesFile;
    case ShopFile::results:
      return "vysl/";
  }
  return "";
}

std::string finding_line(const Finding& finding) {
  std::string line = shop_file_name(finding.file);
  if (finding.record > 0) {
    line += ':';
    line += number(finding.record);
    if (finding.line > 0) {
      line += cz(" (řádek ");
      line += number(finding.line);
      line += ')';
    }
  }
  line += ": ";
  line += finding.text;
  return line;
}

std::string findings_summary(std::size_t count) {
  if (count == 0) return cz("Dílna: bez nálezů");
  return cz("Dílna: ") + count_of(static_cast<long long>(count), "nález", "nálezy", "nálezů");
}

}  // namespace shop
