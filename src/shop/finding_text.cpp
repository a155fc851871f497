// The Czech words of the shop check: each finding's sentence, file names,
// the line that names a finding's place, and the count shown under the
// window's controls. Written here in UTF-8 and handed out in windows-1250,
// the encoding of every text of the program.
#include "shop/finding_text.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "shop/czech.h"
#include "shop/format.h"
#include "shop/rules.h"
#include "shop/shop_check.h"
#include "shop/shop_files.h"

namespace shop {

namespace {

// Every literal of this file is written in UTF-8 and passes through here to become windows-1250.
std::string cz(std::string_view utf8) { return cp1250(utf8); }

std::string number(long long value) { return std::to_string(value); }

// "1 nález", "2 nálezy", "5 nálezů" and the like.
std::string count_of(long long n, const char* one, const char* few, const char* many) {
  // Czech plural by count: 1 takes the singular, 2 to 4 the few form, every other count (0, 5, 21,
  // a negative) the many form; 3 -> "3 nálezy", 0 -> "0 nálezů".
  return number(n) + " " + cz(n == 1 ? one : (n >= 2 && n <= 4) ? few : many);
}

// Bytes of a file shown inside „“; line breaks and other control bytes as '?'.
std::string in_quotes(std::string_view bytes) {
  // The quote marks are converted like the words, while the file's bytes are copied unconverted;
  // bytes below 0x20, such as CR, LF or a tab, each become '?'.
  std::string out = cz("„");
  for (const char c : bytes) {
    out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  }
  out += cz("“");
  return out;
}

// A machine name without the blanks that pad it to its width.
std::string name_in_quotes(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  // Only trailing blanks go, leading ones stay: "FRE-01   " is shown as „FRE-01“.
  return in_quotes(name);
}

// "4, 7 a 11"
std::string record_list(const std::vector<int>& records) {
  std::string text;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The last pair is joined by " a ", earlier ones by ", ": {4} -> "4", {4, 7} -> "4 a 7", {4,
    // 7, 11} -> "4, 7 a 11"; an empty list gives "".
    if (i > 0) text += i + 1 == records.size() ? " a " : ", ";
    text += number(records[i]);
  }
  return text;
}

std::string interval_text(std::string_view from, std::string_view to) {
  // from and to are copied unconverted around an en dash that is converted.
  return std::string(from) + cz("–") + std::string(to);
}

}  // namespace

namespace sentence {

// What is wrong with the line that starts at pos.
std::string line_fault(std::string_view bytes, std::size_t pos, std::size_t width) {
  // With no line feed left, everything from pos to the end is the last line, and its length is
  // counted to the end of the text.
  const std::size_t end = bytes.find('\n', pos);
  if (end == std::string_view::npos) {
    return cz("řádek má ") +
           count_of(static_cast<long long>(bytes.size() - pos), "znak", "znaky", "znaků") +
           cz(" místo ") + number(static_cast<long long>(width)) + cz(" a nekončí CR LF");
  }
  std::size_t length = end - pos;
  // A CR right before the LF belongs to the line end, not to the content; a line of only CR LF is
  // therefore empty.
  const bool crlf = length > 0 && bytes[end - 1] == '\r';
  if (crlf) --length;
  if (length == 0) return cz("prázdný řádek");
  // Two slips of editors: a byte order mark in front of the first line, and
  // Czech letters saved as UTF-8, two bytes each.
  const std::string_view content = bytes.substr(pos, length);
  // Only the very first line can start with a byte order mark, so the mark is looked for only at
  // pos 0.
  if (pos == 0 && content.substr(0, 3) == "\xEF\xBB\xBF") {
    return cz(
        "soubor začíná značkou pořadí bajtů UTF-8 (BOM); uložte ho jako windows-1250 "
        "bez ní");
  }
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx); for UTF-8 text that is its
  // number of characters.
  const auto letters = std::count_if(content.begin(), content.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  // Chosen only when the byte count is wrong and the character count right: with width 5, "řádek"
  // saved as UTF-8 is 7 bytes but 5 characters, so it gets this sentence.
  if (length != width && static_cast<std::size_t>(letters) == width) {
    return cz("řádek je uložen v UTF-8 (české znaky mají dva bajty) a má tak ") +
           count_of(static_cast<long long>(length), "bajt", "bajty", "bajtů") + cz(" místo ") +
           number(static_cast<long long>(width)) + cz("; uložte soubor jako windows-1250");
  }
  std::string text;
  // Remaining cases in order: wrong length, plus the LF-only note when the CR is missing; right
  // length without CR; and right length with CR LF, which is worded as a CR character in the line.
  if (length != width) {
    text = cz("řádek má ") + count_of(static_cast<long long>(length), "znak", "znaky", "znaků") +
           cz(" místo ") + number(static_cast<long long>(width));
    if (!crlf) text += cz(" a končí jen LF místo CR LF");
  } else if (!crlf) {
    text = cz("řádek končí jen LF místo CR LF");
  } else {
    text = cz("řádek obsahuje znak CR");
  }
  return text;
}

// These three continue another sentence, hence the leading comma.
std::string shifted_to_the_end() {
  return cz(", a tak se tento a všechny další záznamy čtou posunuté");
}

std::string shifted_one_record() { return cz(", a tak se tento záznam čte jinak, než je napsán"); }

std::string shifted_records(int first, int last) {
  return cz(", a tak se záznamy ") + number(first) + cz(" až ") + number(last) +
         cz(" čtou posunuté");
}

// The closing verb agrees with unread: 2 to 4 take the plural "nenačtou", every other count the
// singular "nenačte".
std::string past_limit(int limit, int unread) {
  return cz("tabulka pojme nejvýš ") + number(limit) + cz(" záznamů dat; ") +
         count_of(unread, "záznam", "záznamy", "záznamů") +
         cz(unread >= 2 && unread <= 4 ? " od tohoto dál se nenačtou"
                                       : " od tohoto dál se nenačte");
}

std::string last_line_without_line_end(std::string_view content) {
  return cz("poslední řádek ") + in_quotes(content) + cz(" nekončí CR LF, a proto se nenačte");
}

std::string last_line_short(std::string_view content, std::size_t length, std::size_t width) {
  return cz("poslední řádek ") + in_quotes(content) + cz(" má ") +
         count_of(static_cast<long long>(length), "znak", "znaky", "znaků") + cz(" místo ") +
         number(static_cast<long long>(width)) + cz(", a proto se nenačte");
}

std::string no_results_folder() {
  return cz(
      "složka vysl/ vedle souborů dílny chybí; založte ji (mkdir vysl), "
      "jinak požadavek „Vše“ skončí chybou");
}

// A digit field with anything but digits. Blanks around digits get the
// zero-padded form the user most likely meant.
std::string not_digits(const char* name, std::string_view value) {
  // name is a UTF-8 literal converted here; value is quoted as it stands.
  std::string text = cz(name) + " " + in_quotes(value) + cz(" není číslo");
  std::string digits;
  // Stays true while every character that is not a digit is a blank.
  bool onlyBlanks = true;
  for (const char c : value) {
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
    } else if (c != ' ') {
      onlyBlanks = false;
    }
  }
  // The hint keeps the digits in order and puts one zero in front for each blank: " 5 " -> "005",
  // "4 5" -> "045"; " 5x" and "   " get no hint.
  if (onlyBlanks && !digits.empty()) {
    text += cz("; mezery se nečtou jako nuly, napište ") +
            std::string(value.size() - digits.size(), '0') + digits;
  }
  return text;
}

// The same slot number is shown twice: once as the record's position, once as the part the
// schedule and chart take it for.
std::string part_slot(std::string_view id, int slot, std::string_view expected) {
  return cz("díl ") + in_quotes(id) + cz(" je ") + number(slot) +
         cz(". záznamem dat; ruční rozvrh a graf berou ") + number(slot) +
         cz(". záznam jako díl ") + std::string(expected);
}

std::string part_due_none() {
  return cz("termín dílu 999 znamená „žádný“: díl nikdy nebude pozdě");
}

std::string operation_deadline_none() {
  return cz("termín operace 999 znamená „žádná operace“: běh „Vše“ ji nikdy neumístí");
}

std::string start_not_zero(std::string_view start) {
  return cz("začátek ") + in_quotes(start) +
         cz(" není 000, operace tedy vypadá jako umístěná; ruční rozvrh dílu ji vynechá");
}

std::string unknown_part(std::string_view id, const std::vector<int>& records) {
  // A single record gets the singular wording without record numbers; more records are listed and
  // take the plural verb.
  const bool one = records.size() == 1;
  return (one ? cz("operace") : cz("operace záznamů ") + record_list(records)) +
         cz(" patří dílu ") + in_quotes(id) + cz(", který v Dily.txt není; nikdy se ") +
         cz(one ? "nerozvrhne" : "nerozvrhnou");
}

std::string group_without_machine(std::string_view group, const std::vector<int>& records) {
  const bool one = records.size() == 1;
  return cz("skupinu strojů ") + in_quotes(group) + cz(" nemá žádný stroj ve Stroje.txt; ") +
         (one ? cz("operace") : cz("operace záznamů ") + record_list(records)) +
         cz(" se nikdy neumístí");
}

std::string chain_gap(std::string_view id, int previousRecord) {
  return cz("operace dílu ") + std::string(id) +
         cz(" nestojí hned za jeho předchozí operací (záznam ") + number(previousRecord) +
         cz("), a tak se nečeká na její konec");
}

std::string first_number(std::string_view id, char opNo, std::string_view nextOp) {
  // {&opNo, 1} views the one character as a one-byte string for in_quotes.
  return cz("první operace dílu ") + std::string(id) + cz(" má číslo ") + in_quotes({&opNo, 1}) +
         cz(", Dily.txt pro díl uvádí ") + in_quotes(nextOp) +
         cz(": běh „Vše“ nerozvrhne žádnou jeho operaci");
}

std::string repeated_number(std::string_view id, char opNo) {
  return cz("číslo operace ") + in_quotes({&opNo, 1}) + cz(" se u dílu ") + std::string(id) +
         cz(" opakuje: běh „Vše“ tuto ani další operace dílu neumístí");
}

std::string unexpected_number(char opNo, char wanted) {
  return cz("operace má číslo ") + in_quotes({&opNo, 1}) + cz(", čeká se ") +
         in_quotes({&wanted, 1}) + cz(": běh „Vše“ tuto ani další operace dílu neumístí");
}

std::string part_without_operations(std::string_view id) {
  return cz("díl ") + std::string(id) + cz(" nemá v Operace.txt žádnou operaci");
}

std::string duplicate_machine(std::string_view name, int firstRecord) {
  // The name is shown without its padding blanks, like every machine name here.
  return cz("stroj ") + name_in_quotes(name) + cz(" už je ve Stroje.txt v záznamu ") +
         number(firstRecord) + cz("; intervaly v Kapacity.txt patří oběma");
}

std::string machine_without_interval(std::string_view name) {
  return cz("stroj ") + name_in_quotes(name) +
         cz(" nemá v Kapacity.txt žádný interval; nikdy nepracuje");
}

std::string interval_reversed(std::string_view from, std::string_view to, std::string_view name) {
  return cz("interval ") + interval_text(from, to) + cz(" stroje ") + name_in_quotes(name) +
         cz(" začíná až po svém konci");
}

std::string interval_before(std::string_view from, std::string_view to, std::string_view name,
                            std::string_view beforeFrom, std::string_view beforeTo) {
  return cz("interval ") + interval_text(from, to) + cz(" stroje ") + name_in_quotes(name) +
         cz(" začíná dřív než jeho předchozí interval ") + interval_text(beforeFrom, beforeTo) +
         cz("; intervaly se berou v pořadí souboru, seřaďte je podle času");
}

std::string interval_overlap(std::string_view from, std::string_view to, std::string_view name,
                             std::string_view beforeFrom, std::string_view beforeTo) {
  return cz("interval ") + interval_text(from, to) + cz(" stroje ") + name_in_quotes(name) +
         cz(" se překrývá s jeho předchozím intervalem ") + interval_text(beforeFrom, beforeTo);
}

std::string unknown_machine(std::string_view name, const std::vector<int>& records) {
  const bool one = records.size() == 1;
  return (one ? cz("interval patří")
              : cz("intervaly záznamů ") + record_list(records) + cz(" patří")) +
         cz(" stroji ") + name_in_quotes(name) + cz(", který ve Stroje.txt není; nikdo ") +
         cz(one ? "ho nepoužije" : "je nepoužije");
}

std::string work_beyond_time(std::string_view group, long long work, long long time) {
  return cz("operace skupiny ") + in_quotes(group) + cz(" trvají celkem ") + number(work) +
         cz(", ale její stroje mají v čase 000–999 k dispozici jen ") + number(time) +
         cz(", a tak se všechny nikdy neumístí");
}

}  // namespace sentence

// Each ShopFile gives its bare file name; kResults gives the results folder with its slash. The
// final "" is reached only for a value outside the enum.
const char* shop_file_name(ShopFile file) {
  switch (file) {
    case ShopFile::kParts:
      return kPartsFile;
    case ShopFile::kOperations:
      return kOperationsFile;
    case ShopFile::kMachines:
      return kMachinesFile;
    case ShopFile::kCapacities:
      return kCapacitiesFile;
    case ShopFile::kResults:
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

std::string slot_text(const rules::Violation& v) {
  using rules::Rule;
  // The table's word is chosen by which format::File the violation points to; anything that is
  // neither operations nor parts, capacities included, is called "stroj".
  const char* table = v.file == &format::kOperations ? "operace"
                      : v.file == &format::kParts    ? "díl"
                                                     : "stroj";
  // An interval is named by its machine.
  const int slot = v.file == &format::kCapacities ? v.other : v.slot;
  std::string text = cz(table) + " " + number(slot);
  // Not-digits findings go from the most specific field to the plain "není číslo"; any capacities
  // violation of this rule reads as "kapacita" whatever its field.
  switch (v.rule) {
    case Rule::kNotDigits:
      if (v.field == &format::machines::freeFrom) return text + cz(": čas volna není číslo");
      if (v.file == &format::kCapacities) return text + cz(": kapacita není číslo");
      if (v.field == &format::parts::due) return text + cz(": termín není číslo");
      if (v.field == &format::operations::duration) return text + cz(": doba není číslo");
      return text + cz(": není číslo");
    case Rule::kRepeatedPart:
      return text + cz(": stejné označení jako díl ") + number(v.other);
    case Rule::kChainGap:
    case Rule::kFirstNumber:
    case Rule::kRepeatedNumber:
    case Rule::kUnexpectedNumber:
      // The four chain rules share one wording.
      return text + cz(": není další operací svého dílu");
    case Rule::kUnknownPart:
      return text + cz(": nepatří žádnému dílu");
    // Any other rule shows only the table and its number.
    default:
      return text;
  }
}

std::string findings_summary(std::size_t count) {
  // Zero has its own wording instead of "0 nálezů".
  if (count == 0) return cz("Dílna: bez nálezů");
  return cz("Dílna: ") + count_of(static_cast<long long>(count), "nález", "nálezy", "nálezů");
}

}  // namespace shop
