#include "shop/shop_check.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "shop/czech.h"
#include "shop/file_io.h"
#include "shop/format.h"
#include "shop/records.h"
#include "shop/shop_files.h"
#include "shop/time_range.h"

namespace shop {

namespace {

using namespace format;

// The texts are written here in UTF-8 and handed out in windows-1250, the
// encoding of every text of the program.
std::string cz(std::string_view utf8) { return cp1250(utf8); }

// Bytes of a file shown inside „“; line breaks and other control bytes as '?'.
std::string in_quotes(std::string_view bytes) {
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
  return in_quotes(name);
}

std::string number(long long value) { return std::to_string(value); }

// "1 záznam", "2 záznamy", "5 záznamů" and the like.
std::string count_of(long long n, const char* one, const char* few, const char* many) {
  return number(n) + " " + cz(n == 1 ? one : (n >= 2 && n <= 4) ? few : many);
}

// Equality of two fields, byte by byte: they are a few bytes long, and the
// check compares thousands of them.
bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

bool all_digits(std::string_view field) {
  return std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int value_of(std::string_view field) {
  int value = 0;
  for (const char c : field) value = value * 10 + (c - '0');
  return value;
}

std::string two_digits(int n) {
  std::string text = number(n);
  if (text.size() < 2) text.insert(text.begin(), '0');
  return text;
}

// One record as the loader reads it.
struct Record {
  std::string_view bytes;
  int record = 0;  // 1-based in its file, comments counted
  int line = 0;    // line on which its first byte stands
  int slot = 0;    // table slot it loads into; 0 for a comment
  // Starts a line and ends with that line's CR LF, with no line break inside:
  // the record is read exactly as it was written.
  bool asWritten = false;

  std::string_view field(const format::Field& f) const { return bytes.substr(f.pos, f.width); }
};

struct LoadedFile {
  ShopFile file = ShopFile::parts;
  std::vector<Record> records;  // every record the loader reads, comments included
  std::vector<int> slots;       // slot - 1 -> index into records
  const Record& slot(int s) const { return records[static_cast<std::size_t>(slots[s - 1])]; }
  int count() const { return static_cast<int>(slots.size()); }
};

class Checker {
 public:
  explicit Checker(const ShopFileBytes& files) : files_(files) {}

  std::vector<Finding> run() {
    parts_ = load(ShopFile::parts, files_.parts, format::kParts);
    operations_ = load(ShopFile::operations, files_.operations, format::kOperations);
    machines_ = load(ShopFile::machines, files_.machines, format::kMachines);
    capacities_ = load(ShopFile::capacities, files_.capacities, format::kCapacities);
    for (int c = 1; c <= capacities_.count(); ++c) {
      capacityMachine_.push_back(find_machine(capacities_.slot(c).field(capacities::machineName)));
    }
    check_parts();
    check_operations();
    check_part_chains();
    check_machines();
    check_capacities();
    check_group_work();
    if (!files_.hasResultsFolder) {
      add_file_finding(ShopFile::results, FindingKind::noResultsFolder,
                       cz("složka vysl/ vedle souborů dílny chybí; založte ji (mkdir vysl), "
                          "jinak požadavek „Vše“ skončí chybou"));
    }
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
      if (a.file != b.file) return a.file < b.file;
      return a.record < b.record;
    });
    return std::move(findings_);
  }

 private:
  // Walks the bytes as load_shop_files does and notes where the records
  // part from the lines.
  LoadedFile load(ShopFile file, std::string_view bytes, const format::File& format) {
    const std::size_t size = format.recordSize;
    const int max = format.limit;
    LoadedFile loaded;
    loaded.file = file;
    const std::size_t width = size - 2;
    std::size_t pos = 0;
    int line = 1;
    std::size_t counted = 0;  // line breaks counted up to here
    const auto line_at = [&](std::size_t at) {
      line += static_cast<int>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(counted),
                                          bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
      counted = at;
      return line;
    };
    const auto starts_line = [&](std::size_t at) { return at == 0 || bytes[at - 1] == '\n'; };
    // The finding of the shift under way, completed once it is known where
    // the records meet the lines again.
    std::size_t shift = 0;
    bool shifting = false;
    int shiftFirst = 0;
    const auto end_shift = [&](int last, bool toTheEnd) {
      if (!shifting) return;
      shifting = false;
      std::string& text = findings_[shift].text;
      if (toTheEnd) {
        text += cz(", a tak se tento a všechny další záznamy čtou posunuté");
      } else if (last == shiftFirst) {
        text += cz(", a tak se tento záznam čte jinak, než je napsán");
      } else {
        text += cz(", a tak se záznamy ") + number(shiftFirst) + cz(" až ") + number(last) +
                cz(" čtou posunuté");
      }
    };

    int record = 1;
    int slot = 1;
    while (slot <= max && bytes.size() - pos >= size) {
      Record r;
      r.bytes = bytes.substr(pos, size);
      r.record = record;
      r.line = line_at(pos);
      const bool aligned = starts_line(pos);
      r.asWritten = aligned && r.bytes[size - 2] == '\r' && r.bytes[size - 1] == '\n' &&
                    r.bytes.substr(0, size - 2).find('\n') == std::string_view::npos;
      if (r.bytes[0] != '/') {
        r.slot = slot++;
        loaded.slots.push_back(static_cast<int>(loaded.records.size()));
      }
      if (aligned) end_shift(record - 1, false);
      if (!r.asWritten && aligned) {
        shift = findings_.size();
        shifting = true;
        shiftFirst = record;
        add(loaded.file, r, "", FindingKind::shifted, line_fault(bytes, pos, width), true);
      }
      loaded.records.push_back(r);
      pos += size;
      ++record;
    }
    end_shift(record - 1, true);

    const std::string_view rest = bytes.substr(pos);
    const int restLine = line_at(pos);
    if (slot > max) {
      // The loader stops here; count what it leaves unread.
      int unread = 0;
      int first = 0;
      int firstLine = 0;
      for (std::size_t at = 0, k = 0; at < rest.size(); at += size, ++k) {
        const std::string_view piece = rest.substr(at, size);
        if (piece[0] == '/' || (piece.size() < size && blank(piece))) continue;
        if (unread++ == 0) {
          first = record + static_cast<int>(k);
          firstLine = line_at(pos + at);
        }
      }
      if (unread > 0) {
        Finding f;
        f.file = file;
        f.record = first;
        f.line = firstLine != first ? firstLine : 0;
        f.kind = FindingKind::pastLimit;
        f.text = cz("tabulka pojme nejvýš ") + number(max) + cz(" záznamů dat; ") +
                 count_of(unread, "záznam", "záznamy", "záznamů") +
                 cz(unread >= 2 && unread <= 4 ? " od tohoto dál se nenačtou"
                                               : " od tohoto dál se nenačte");
        findings_.push_back(std::move(f));
      }
    } else if (!rest.empty() && !blank(rest) && rest[0] != '/' && starts_line(pos)) {
      const std::size_t lineEnd = rest.find('\n');
      std::string_view content = rest.substr(0, lineEnd);
      if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
      Finding f;
      f.file = file;
      f.record = record;
      f.line = restLine != record ? restLine : 0;
      f.kind = FindingKind::lastLineUnread;
      f.text = cz("poslední řádek ") + in_quotes(content.substr(0, width));
      if (lineEnd == std::string_view::npos) {
        f.text += cz(" nekončí CR LF, a proto se nenačte");
      } else {
        f.text += cz(" má ") +
                  count_of(static_cast<long long>(content.size()), "znak", "znaky", "znaků") +
                  cz(" místo ") + number(static_cast<long long>(width)) +
                  cz(", a proto se nenačte");
      }
      findings_.push_back(std::move(f));
    }
    return loaded;
  }

  static bool blank(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\x1a'; });
  }

  // What is wrong with the line that starts at pos.
  static std::string line_fault(std::string_view bytes, std::size_t pos, std::size_t width) {
    const std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) {
      return cz("řádek má ") +
             count_of(static_cast<long long>(bytes.size() - pos), "znak", "znaky", "znaků") +
             cz(" místo ") + number(static_cast<long long>(width)) + cz(" a nekončí CR LF");
    }
    std::size_t length = end - pos;
    const bool crlf = length > 0 && bytes[end - 1] == '\r';
    if (crlf) --length;
    if (length == 0) return cz("prázdný řádek");
    // Two slips of editors: a byte order mark in front of the first line, and
    // Czech letters saved as UTF-8, two bytes each.
    const std::string_view content = bytes.substr(pos, length);
    if (pos == 0 && content.substr(0, 3) == "\xEF\xBB\xBF") {
      return cz(
          "soubor začíná značkou pořadí bajtů UTF-8 (BOM); uložte ho jako windows-1250 "
          "bez ní");
    }
    const auto letters = std::count_if(content.begin(), content.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    if (length != width && static_cast<std::size_t>(letters) == width) {
      return cz("řádek je uložen v UTF-8 (české znaky mají dva bajty) a má tak ") +
             count_of(static_cast<long long>(length), "bajt", "bajty", "bajtů") + cz(" místo ") +
             number(static_cast<long long>(width)) + cz("; uložte soubor jako windows-1250");
    }
    std::string text;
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

  // A finding about a record. Only the layout's own findings speak of a
  // record that is not read as written: whatever else it holds follows from
  // the shift, which is named once where it starts.
  void add(ShopFile file, const Record& r, const char* field, FindingKind kind, std::string text,
           bool layout = false) {
    if (!layout && !r.asWritten) return;
    Finding f;
    f.file = file;
    f.record = r.record;
    f.line = r.line != r.record ? r.line : 0;
    f.slot = r.slot;
    f.field = field;
    f.text = std::move(text);
    f.kind = kind;
    findings_.push_back(std::move(f));
  }

  void add_file_finding(ShopFile file, FindingKind kind, std::string text) {
    Finding f;
    f.file = file;
    f.kind = kind;
    f.text = std::move(text);
    findings_.push_back(std::move(f));
  }

  // A digit field with anything but digits. Blanks around digits get the
  // zero-padded form the user most likely meant.
  void check_digits(ShopFile file, const Record& r, const char* field, const char* name,
                    std::string_view value) {
    if (all_digits(value)) return;
    std::string text = cz(name) + " " + in_quotes(value) + cz(" není číslo");
    std::string digits;
    bool onlyBlanks = true;
    for (const char c : value) {
      if (c >= '0' && c <= '9') {
        digits.push_back(c);
      } else if (c != ' ') {
        onlyBlanks = false;
      }
    }
    if (onlyBlanks && !digits.empty()) {
      text += cz("; mezery se nečtou jako nuly, napište ") +
              std::string(value.size() - digits.size(), '0') + digits;
    }
    add(file, r, field, FindingKind::notDigits, std::move(text));
  }

  void check_parts() {
    for (int s = 1; s <= parts_.count(); ++s) {
      const Record& r = parts_.slot(s);
      std::string expected = "D";
      expected += two_digits(s);
      const std::string_view id = r.field(parts::id);
      if (id != expected) {
        add(ShopFile::parts, r, parts::id.name, FindingKind::partSlot,
            cz("díl ") + in_quotes(id) + cz(" je ") + number(s) +
                cz(". záznamem dat; ruční rozvrh a graf berou ") + number(s) +
                cz(". záznam jako díl ") + expected);
      }
      const std::string_view due = r.field(parts::due);
      check_digits(ShopFile::parts, r, parts::due.name, "termín dílu", due);
      if (due == "999") {
        add(ShopFile::parts, r, parts::due.name, FindingKind::noneTime,
            cz("termín dílu 999 znamená „žádný“: díl nikdy nebude pozdě"));
      }
    }
  }

  void check_operations() {
    std::vector<Shared> unknownParts;
    std::vector<Shared> groupsWithoutMachine;
    for (int s = 1; s <= operations_.count(); ++s) {
      const Record& r = operations_.slot(s);
      const std::string_view partId = r.field(operations::partId);
      if (find_part(partId) == 0) note(unknownParts, partId, r);
      const std::string_view group = r.field(operations::machineGroup);
      if (!group_has_machine(group)) note(groupsWithoutMachine, group, r);
      check_digits(ShopFile::operations, r, operations::duration.name, "doba",
                   r.field(operations::duration));
      const std::string_view deadline = r.field(operations::deadline);
      check_digits(ShopFile::operations, r, operations::deadline.name, "termín operace", deadline);
      if (deadline == "999") {
        add(ShopFile::operations, r, operations::deadline.name, FindingKind::noneTime,
            cz("termín operace 999 znamená „žádná operace“: běh „Vše“ ji nikdy neumístí"));
      }
      const std::string_view start = r.field(operations::start);
      if (start != "000") {
        add(ShopFile::operations, r, operations::start.name, FindingKind::startNotZero,
            cz("začátek ") + in_quotes(start) +
                cz(" není 000, operace tedy vypadá jako umístěná; ruční rozvrh dílu ji vynechá"));
      }
    }
    for (const Shared& part : unknownParts) {
      const bool one = part.records.size() == 1;
      add(ShopFile::operations, *part.first, operations::partId.name, FindingKind::unknownPart,
          (one ? cz("operace") : cz("operace záznamů ") + record_list(part.records)) +
              cz(" patří dílu ") + in_quotes(part.key) + cz(", který v Dily.txt není; nikdy se ") +
              cz(one ? "nerozvrhne" : "nerozvrhnou"));
    }
    for (const Shared& group : groupsWithoutMachine) {
      const bool one = group.records.size() == 1;
      add(ShopFile::operations, *group.first, operations::machineGroup.name,
          FindingKind::groupWithoutMachine,
          cz("skupinu strojů ") + in_quotes(group.key) + cz(" nemá žádný stroj ve Stroje.txt; ") +
              (one ? cz("operace") : cz("operace záznamů ") + record_list(group.records)) +
              cz(" se nikdy neumístí"));
    }
  }

  // Records that share one fault (the same unknown part, group or machine)
  // are named together, in one finding at the first of them.
  struct Shared {
    std::string key;
    const Record* first = nullptr;
    std::vector<int> records;
  };
  static void note(std::vector<Shared>& list, std::string_view key, const Record& r) {
    if (!r.asWritten) return;
    for (Shared& shared : list) {
      if (shared.key == key) {
        shared.records.push_back(r.record);
        return;
      }
    }
    list.push_back({std::string(key), &r, {r.record}});
  }
  // "4, 7 a 11"
  static std::string record_list(const std::vector<int>& records) {
    std::string text;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (i > 0) text += i + 1 == records.size() ? " a " : ", ";
      text += number(records[i]);
    }
    return text;
  }

  // A run offers a part's operations one after another: numbers from the
  // part's first operation up, one character code each, in consecutive
  // records (the record before is taken as the predecessor).
  void check_part_chains() {
    for (int p = 1; p <= parts_.count(); ++p) {
      const Record& part = parts_.slot(p);
      const std::string_view id = part.field(parts::id);
      if (find_part(id) != p) continue;  // a repeated id is named at its slot
      auto expected = static_cast<unsigned char>(part.field(parts::nextOp)[0]);
      int previous = 0;
      bool numberNamed = false;
      bool gapNamed = false;
      std::string seen;
      for (int s = 1; s <= operations_.count(); ++s) {
        const Record& r = operations_.slot(s);
        if (!same(r.field(operations::partId), id)) continue;
        const char opNo = r.field(operations::opNo)[0];
        if (previous != 0 && s != previous + 1 && !gapNamed) {
          gapNamed = true;
          add(ShopFile::operations, r, operations::partId.name, FindingKind::operationOrder,
              cz("operace dílu ") + std::string(id) +
                  cz(" nestojí hned za jeho předchozí operací (záznam ") +
                  number(operations_.slot(previous).record) +
                  cz("), a tak se nečeká na její konec"));
        }
        if (static_cast<unsigned char>(opNo) != expected && !numberNamed) {
          numberNamed = true;
          std::string text;
          if (previous == 0) {
            text = cz("první operace dílu ") + std::string(id) + cz(" má číslo ") +
                   in_quotes({&opNo, 1}) + cz(", Dily.txt pro díl uvádí ") +
                   in_quotes(part.field(parts::nextOp)) +
                   cz(": běh „Vše“ nerozvrhne žádnou jeho operaci");
          } else if (seen.find(opNo) != std::string::npos) {
            text = cz("číslo operace ") + in_quotes({&opNo, 1}) + cz(" se u dílu ") +
                   std::string(id) + cz(" opakuje: běh „Vše“ tuto ani další operace dílu neumístí");
          } else {
            const char wanted = static_cast<char>(expected);
            text = cz("operace má číslo ") + in_quotes({&opNo, 1}) + cz(", čeká se ") +
                   in_quotes({&wanted, 1}) + cz(": běh „Vše“ tuto ani další operace dílu neumístí");
          }
          add(ShopFile::operations, r, operations::opNo.name, FindingKind::operationOrder,
              std::move(text));
        }
        seen.push_back(opNo);
        previous = s;
        ++expected;
      }
      if (previous == 0) {
        add(ShopFile::parts, part, parts::id.name, FindingKind::partWithoutOperations,
            cz("díl ") + std::string(id) + cz(" nemá v Operace.txt žádnou operaci"));
      }
    }
  }

  void check_machines() {
    for (int m = 1; m <= machines_.count(); ++m) {
      const Record& r = machines_.slot(m);
      const std::string_view name = r.field(machines::name);
      check_digits(ShopFile::machines, r, machines::freeFrom.name, "volný od",
                   r.field(machines::freeFrom));
      if (find_machine(name) != m) {
        add(ShopFile::machines, r, machines::name.name, FindingKind::duplicateMachine,
            cz("stroj ") + name_in_quotes(name) + cz(" už je ve Stroje.txt v záznamu ") +
                number(machines_.slot(find_machine(name)).record) +
                cz("; intervaly v Kapacity.txt patří oběma"));
        continue;
      }
      const bool hasInterval =
          std::find(capacityMachine_.begin(), capacityMachine_.end(), m) != capacityMachine_.end();
      if (!hasInterval) {
        add(ShopFile::machines, r, machines::name.name, FindingKind::machineWithoutInterval,
            cz("stroj ") + name_in_quotes(name) +
                cz(" nemá v Kapacity.txt žádný interval; nikdy nepracuje"));
      }
    }
  }

  static std::string interval_text(std::string_view from, std::string_view to) {
    return std::string(from) + cz("–") + std::string(to);
  }

  void check_capacities() {
    struct Last {
      std::string_view from, to;
    };
    std::vector<std::optional<Last>> last(static_cast<std::size_t>(machines_.count()) + 1);
    std::vector<Shared> unknownMachines;
    for (int c = 1; c <= capacities_.count(); ++c) {
      const Record& r = capacities_.slot(c);
      const std::string_view name = r.field(capacities::machineName);
      const std::string_view from = r.field(capacities::from);
      const std::string_view to = r.field(capacities::to);
      check_digits(ShopFile::capacities, r, capacities::from.name, "od", from);
      check_digits(ShopFile::capacities, r, capacities::to.name, "do", to);
      const int m = capacityMachine_[static_cast<std::size_t>(c - 1)];
      if (m == 0) {
        note(unknownMachines, name, r);
        continue;
      }
      if (!all_digits(from) || !all_digits(to)) continue;
      if (value_of(from) > value_of(to)) {
        add(ShopFile::capacities, r, capacities::from.name, FindingKind::brokenInterval,
            cz("interval ") + interval_text(from, to) + cz(" stroje ") + name_in_quotes(name) +
                cz(" začíná až po svém konci"));
        continue;
      }
      std::optional<Last>& before = last[static_cast<std::size_t>(m)];
      if (before && value_of(from) < value_of(before->from)) {
        add(ShopFile::capacities, r, capacities::from.name, FindingKind::brokenInterval,
            cz("interval ") + interval_text(from, to) + cz(" stroje ") + name_in_quotes(name) +
                cz(" začíná dřív než jeho předchozí interval ") +
                interval_text(before->from, before->to) +
                cz("; intervaly se berou v pořadí souboru, seřaďte je podle času"));
      } else if (before && value_of(from) < value_of(before->to)) {
        add(ShopFile::capacities, r, capacities::from.name, FindingKind::brokenInterval,
            cz("interval ") + interval_text(from, to) + cz(" stroje ") + name_in_quotes(name) +
                cz(" se překrývá s jeho předchozím intervalem ") +
                interval_text(before->from, before->to));
      }
      before = Last{from, to};
    }
    for (const Shared& machine : unknownMachines) {
      const bool one = machine.records.size() == 1;
      add(ShopFile::capacities, *machine.first, capacities::machineName.name,
          FindingKind::unknownMachine,
          (one ? cz("interval patří")
               : cz("intervaly záznamů ") + record_list(machine.records) + cz(" patří")) +
              cz(" stroji ") + name_in_quotes(machine.key) +
              cz(", který ve Stroje.txt není; nikdo ") + cz(one ? "ho nepoužije" : "je nepoužije"));
    }
  }

  // No schedule can place more work on a group than its machines have time
  // for between their free time and 999: the union of their intervals.
  void check_group_work() {
    std::vector<std::string_view> groups;
    for (int s = 1; s <= operations_.count(); ++s) {
      const Record& r = operations_.slot(s);
      const std::string_view group = r.field(operations::machineGroup);
      if (!r.asWritten || !group_has_machine(group)) continue;
      if (std::find(groups.begin(), groups.end(), group) != groups.end()) continue;
      groups.push_back(group);
      long long work = 0;
      for (int o = s; o <= operations_.count(); ++o) {
        const Record& other = operations_.slot(o);
        if (!same(other.field(operations::machineGroup), group)) continue;
        const std::string_view duration = other.field(operations::duration);
        if (all_digits(duration)) work += value_of(duration);
      }
      const std::optional<long long> time = group_time(group);
      if (time && work > *time) {
        add(ShopFile::operations, r, operations::machineGroup.name, FindingKind::workBeyondTime,
            cz("operace skupiny ") + in_quotes(group) + cz(" trvají celkem ") + number(work) +
                cz(", ale její stroje mají v čase 000–999 k dispozici jen ") + number(*time) +
                cz(", a tak se všechny nikdy neumístí"));
      }
    }
  }

  // The machine time a group has, or nothing when a free time or an interval
  // is not a number.
  std::optional<long long> group_time(std::string_view group) const {
    long long total = 0;
    for (int m = 1; m <= machines_.count(); ++m) {
      const Record& machine = machines_.slot(m);
      if (!same(machine.field(machines::group), group) ||
          find_machine(machine.field(machines::name)) != m)
        continue;
      if (!all_digits(machine.field(machines::freeFrom))) return std::nullopt;
      const int freeFrom = value_of(machine.field(machines::freeFrom));
      std::vector<std::pair<int, int>> spans;
      for (int c = 1; c <= capacities_.count(); ++c) {
        const Record& r = capacities_.slot(c);
        if (capacityMachine_[static_cast<std::size_t>(c - 1)] != m) continue;
        const std::string_view fromField = r.field(capacities::from);
        const std::string_view toField = r.field(capacities::to);
        if (!all_digits(fromField) || !all_digits(toField)) return std::nullopt;
        const int from = std::max(value_of(fromField), freeFrom);
        const int to = std::min(value_of(toField), kLastTime);
        if (from < to) spans.emplace_back(from, to);
      }
      std::sort(spans.begin(), spans.end());
      int reached = 0;
      for (const auto& [from, to] : spans) {
        const int begin = std::max(from, reached);
        if (to > begin) total += to - begin;
        reached = std::max(reached, to);
      }
    }
    return total;
  }

  // Slot of the first part with this id, 0 when none.
  int find_part(std::string_view id) const {
    for (int p = 1; p <= parts_.count(); ++p) {
      if (same(parts_.slot(p).field(parts::id), id)) return p;
    }
    return 0;
  }

  // Slot of the first machine with this full name, 0 when none.
  int find_machine(std::string_view name) const {
    for (int m = 1; m <= machines_.count(); ++m) {
      if (same(machines_.slot(m).field(machines::name), name)) return m;
    }
    return 0;
  }

  bool group_has_machine(std::string_view group) const {
    for (int m = 1; m <= machines_.count(); ++m) {
      if (same(machines_.slot(m).field(machines::group), group)) return true;
    }
    return false;
  }

  const ShopFileBytes& files_;
  LoadedFile parts_, operations_, machines_, capacities_;
  std::vector<int> capacityMachine_;  // capacity slot - 1 -> its machine's slot, 0 for none
  std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> check_shop(const ShopFileBytes& files) { return Checker(files).run(); }

FolderCheck check_shop_folder(const std::filesystem::path& dir) {
  FolderCheck result;
  try {
    result.findings = check_shop(read_shop_file_bytes(dir));
  } catch (const IoError& error) {
    result.error = error;
  }
  return result;
}

}  // namespace shop
