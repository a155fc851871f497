// The shop check's rules over the walked records: which record breaks which
// rule of a sound shop. The walk is in check_walk.cpp, the words in
// finding_text.cpp.
#include "shop/shop_check.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "shop/check_walk.h"
#include "shop/file_io.h"
#include "shop/finding_text.h"
#include "shop/format.h"
#include "shop/records.h"
#include "shop/shop_files.h"
#include "shop/time_range.h"

namespace shop {

namespace {

namespace parts = format::parts;
namespace operations = format::operations;
namespace machines = format::machines;
namespace capacities = format::capacities;
using format::kCapacities;
using format::kMachines;
using format::kOperations;
using format::kParts;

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
  std::string text = std::to_string(n);
  if (text.size() < 2) text.insert(text.begin(), '0');
  return text;
}

using check::LoadedFile;
using check::Record;

class Checker {
 public:
  explicit Checker(const ShopFileBytes& files) : files_(files) {}

  std::vector<Finding> run() {
    parts_ = check::walk_file(ShopFile::kParts, files_.parts, kParts, findings_);
    operations_ =
        check::walk_file(ShopFile::kOperations, files_.operations, kOperations, findings_);
    machines_ = check::walk_file(ShopFile::kMachines, files_.machines, kMachines, findings_);
    capacities_ =
        check::walk_file(ShopFile::kCapacities, files_.capacities, kCapacities, findings_);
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
      add_file_finding(ShopFile::kResults, FindingKind::kNoResultsFolder,
                       sentence::no_results_folder());
    }
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
      if (a.file != b.file) return a.file < b.file;
      return a.record < b.record;
    });
    return std::move(findings_);
  }

 private:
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

  // A digit field with anything but digits.
  void check_digits(ShopFile file, const Record& r, const char* field, const char* name,
                    std::string_view value) {
    if (all_digits(value)) return;
    add(file, r, field, FindingKind::kNotDigits, sentence::not_digits(name, value));
  }

  void check_parts() {
    for (int s = 1; s <= parts_.count(); ++s) {
      const Record& r = parts_.slot(s);
      std::string expected = "D";
      expected += two_digits(s);
      const std::string_view id = r.field(parts::id);
      if (id != expected) {
        add(ShopFile::kParts, r, parts::id.name, FindingKind::kPartSlot,
            sentence::part_slot(id, s, expected));
      }
      const std::string_view due = r.field(parts::due);
      check_digits(ShopFile::kParts, r, parts::due.name, "termín dílu", due);
      if (due == "999") {
        add(ShopFile::kParts, r, parts::due.name, FindingKind::kNoneTime,
            sentence::part_due_none());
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
      check_digits(ShopFile::kOperations, r, operations::duration.name, "doba",
                   r.field(operations::duration));
      const std::string_view deadline = r.field(operations::deadline);
      check_digits(ShopFile::kOperations, r, operations::deadline.name, "termín operace", deadline);
      if (deadline == "999") {
        add(ShopFile::kOperations, r, operations::deadline.name, FindingKind::kNoneTime,
            sentence::operation_deadline_none());
      }
      const std::string_view start = r.field(operations::start);
      if (start != "000") {
        add(ShopFile::kOperations, r, operations::start.name, FindingKind::kStartNotZero,
            sentence::start_not_zero(start));
      }
    }
    for (const Shared& part : unknownParts) {
      add(ShopFile::kOperations, *part.first, operations::partId.name, FindingKind::kUnknownPart,
          sentence::unknown_part(part.key, part.records));
    }
    for (const Shared& group : groupsWithoutMachine) {
      add(ShopFile::kOperations, *group.first, operations::machineGroup.name,
          FindingKind::kGroupWithoutMachine,
          sentence::group_without_machine(group.key, group.records));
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
          add(ShopFile::kOperations, r, operations::partId.name, FindingKind::kOperationOrder,
              sentence::chain_gap(id, operations_.slot(previous).record));
        }
        if (static_cast<unsigned char>(opNo) != expected && !numberNamed) {
          numberNamed = true;
          std::string text;
          if (previous == 0) {
            text = sentence::first_number(id, opNo, part.field(parts::nextOp));
          } else if (seen.find(opNo) != std::string::npos) {
            text = sentence::repeated_number(id, opNo);
          } else {
            const char wanted = static_cast<char>(expected);
            text = sentence::unexpected_number(opNo, wanted);
          }
          add(ShopFile::kOperations, r, operations::opNo.name, FindingKind::kOperationOrder,
              std::move(text));
        }
        seen.push_back(opNo);
        previous = s;
        ++expected;
      }
      if (previous == 0) {
        add(ShopFile::kParts, part, parts::id.name, FindingKind::kPartWithoutOperations,
            sentence::part_without_operations(id));
      }
    }
  }

  void check_machines() {
    for (int m = 1; m <= machines_.count(); ++m) {
      const Record& r = machines_.slot(m);
      const std::string_view name = r.field(machines::name);
      check_digits(ShopFile::kMachines, r, machines::freeFrom.name, "volný od",
                   r.field(machines::freeFrom));
      if (find_machine(name) != m) {
        add(ShopFile::kMachines, r, machines::name.name, FindingKind::kDuplicateMachine,
            sentence::duplicate_machine(name, machines_.slot(find_machine(name)).record));
        continue;
      }
      const bool hasInterval =
          std::find(capacityMachine_.begin(), capacityMachine_.end(), m) != capacityMachine_.end();
      if (!hasInterval) {
        add(ShopFile::kMachines, r, machines::name.name, FindingKind::kMachineWithoutInterval,
            sentence::machine_without_interval(name));
      }
    }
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
      check_digits(ShopFile::kCapacities, r, capacities::from.name, "od", from);
      check_digits(ShopFile::kCapacities, r, capacities::to.name, "do", to);
      const int m = capacityMachine_[static_cast<std::size_t>(c - 1)];
      if (m == 0) {
        note(unknownMachines, name, r);
        continue;
      }
      if (!all_digits(from) || !all_digits(to)) continue;
      if (value_of(from) > value_of(to)) {
        add(ShopFile::kCapacities, r, capacities::from.name, FindingKind::kBrokenInterval,
            sentence::interval_reversed(from, to, name));
        continue;
      }
      std::optional<Last>& before = last[static_cast<std::size_t>(m)];
      if (before && value_of(from) < value_of(before->from)) {
        add(ShopFile::kCapacities, r, capacities::from.name, FindingKind::kBrokenInterval,
            sentence::interval_before(from, to, name, before->from, before->to));
      } else if (before && value_of(from) < value_of(before->to)) {
        add(ShopFile::kCapacities, r, capacities::from.name, FindingKind::kBrokenInterval,
            sentence::interval_overlap(from, to, name, before->from, before->to));
      }
      before = Last{from, to};
    }
    for (const Shared& machine : unknownMachines) {
      add(ShopFile::kCapacities, *machine.first, capacities::machineName.name,
          FindingKind::kUnknownMachine, sentence::unknown_machine(machine.key, machine.records));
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
        add(ShopFile::kOperations, r, operations::machineGroup.name, FindingKind::kWorkBeyondTime,
            sentence::work_beyond_time(group, work, *time));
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
