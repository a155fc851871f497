/*
 * Checks loaded shop tables against the rules of a sound shop and returns every violation found.
 * tables_of turns each table's used slots into Records that view the table's own bytes, so the
 * ShopData must outlive the Tables built from it. violations runs one Book. Its constructor first
 * maps each capacity interval to the first machine slot with the same full name. run then checks
 * parts, operations, part chains, machines, capacities and group work in that order, so violations
 * come out grouped by check. Lookups by id or name take the first matching slot, which the
 * duplicate rules compare against.
 */
#include "shop/rules.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "shop/time_range.h"

namespace shop::rules {

namespace {

namespace parts = format::parts;
namespace operations = format::operations;
namespace machines = format::machines;
namespace capacities = format::capacities;

// Equality of two fields, byte by byte: they are a few bytes long, and the
// rules compare thousands of them.
bool same(std::string_view a, std::string_view b) {
  // Fields of different widths are never equal.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

bool all_digits(std::string_view field) {
  return std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Assumes digits only; each caller checks all_digits first. "045" gives 45.
int value_of(std::string_view field) {
  int value = 0;
  for (const char c : field) value = value * 10 + (c - '0');
  return value;
}

// Pads to at least two digits: 7 gives "07", and 12 stays "12".
std::string two_digits(int n) {
  std::string text = std::to_string(n);
  if (text.size() < 2) text.insert(text.begin(), '0');
  return text;
}

template <class Table>
void add_slots(std::vector<Record>& out, const Table& table) {
  // Only slots 1..used() are taken, so leftovers past the count, or a damaged count, never reach
  // the rules.
  for (int s = 1; s <= table.used(); ++s) {
    const auto& bytes = table[s].bytes;
    // The view points into the table's array; nothing is copied.
    out.push_back({std::string_view(bytes.data(), bytes.size()), true});
  }
}

int count(const std::vector<Record>& table) { return static_cast<int>(table.size()); }

// slot is 1-based like a Table slot; callers loop only inside 1..count.
const Record& at(const std::vector<Record>& table, int slot) {
  return table[static_cast<std::size_t>(slot - 1)];
}

class Book {
 public:
  // capacityMachine_ is filled before run, because check_machines, check_capacities and group_time
  // all read it.
  explicit Book(const Tables& t) : t_(t) {
    for (int c = 1; c <= count(t_.capacities); ++c) {
      capacityMachine_.push_back(find_machine(at(t_.capacities, c).field(capacities::machineName)));
    }
  }

  // found_ is moved out, so a Book yields its violations once.
  std::vector<Violation> run() {
    check_parts();
    check_operations();
    check_part_chains();
    check_machines();
    check_capacities();
    check_group_work();
    return std::move(found_);
  }

 private:
  // The returned reference lives only until the next add pushes into found_, so callers set other,
  // slots or the times at once.
  Violation& add(Rule rule, const format::File& file, int slot, const format::Field& field) {
    Violation v;
    v.rule = rule;
    v.file = &file;
    v.slot = slot;
    v.field = &field;
    found_.push_back(std::move(v));
    return found_.back();
  }

  void check_digits(const format::File& file, const Record& r, int slot,
                    const format::Field& field) {
    if (!all_digits(r.field(field))) add(Rule::kNotDigits, file, slot, field);
  }

  void check_parts() {
    for (int s = 1; s <= count(t_.parts); ++s) {
      const Record& r = at(t_.parts, s);
      const std::string_view id = r.field(parts::id);
      // A part's id must match its slot: slot 3 must hold "D03".
      if (id != "D" + two_digits(s)) add(Rule::kPartSlot, format::kParts, s, parts::id);
      // find_part gives the first slot with this id, so each later copy is reported with other
      // naming that first slot, while the first copy passes.
      if (const int first = find_part(id); first != s) {
        add(Rule::kRepeatedPart, format::kParts, s, parts::id).other = first;
      }
      check_digits(format::kParts, r, s, parts::due);
      // 999 is the files' "none", not a due time.
      if (r.field(parts::due) == "999") add(Rule::kNoneTime, format::kParts, s, parts::due);
    }
  }

  // Records that share one fault (the same unknown part, group or machine)
  // make one violation, at the first of them.
  struct Shared {
    std::string_view key;
    std::vector<int> slots;
  };
  static void note(std::vector<Shared>& list, std::string_view key, const Record& r, int slot) {
    // Records not read as written are left out of these shared reports.
    if (!r.asWritten) return;
    for (Shared& shared : list) {
      if (shared.key == key) {
        shared.slots.push_back(slot);
        return;
      }
    }
    list.push_back({key, {slot}});
  }
  void add_shared(Rule rule, const format::File& file, const format::Field& field,
                  std::vector<Shared>& list) {
    for (Shared& shared : list) {
      // The one violation sits at the first slot and carries all the slots.
      add(rule, file, shared.slots.front(), field).slots = std::move(shared.slots);
    }
  }

  void check_operations() {
    std::vector<Shared> unknownParts;
    std::vector<Shared> groupsWithoutMachine;
    const format::File& file = format::kOperations;
    for (int s = 1; s <= count(t_.operations); ++s) {
      const Record& r = at(t_.operations, s);
      const std::string_view partId = r.field(operations::partId);
      if (find_part(partId) == 0) note(unknownParts, partId, r, s);
      const std::string_view group = r.field(operations::machineGroup);
      if (!group_has_machine(group)) note(groupsWithoutMachine, group, r, s);
      check_digits(file, r, s, operations::duration);
      check_digits(file, r, s, operations::deadline);
      if (r.field(operations::deadline) == "999") {
        add(Rule::kNoneTime, file, s, operations::deadline);
      }
      // Operations must arrive unplaced, with start 000.
      if (r.field(operations::start) != "000") {
        add(Rule::kStartNotZero, file, s, operations::start);
      }
    }
    add_shared(Rule::kUnknownPart, file, operations::partId, unknownParts);
    add_shared(Rule::kGroupWithoutMachine, file, operations::machineGroup, groupsWithoutMachine);
  }

  // A run offers a part's operations one after another: numbers from the
  // part's first operation up, one character code each, in consecutive
  // slots (the slot before is taken as the predecessor).
  void check_part_chains() {
    const format::File& file = format::kOperations;
    for (int p = 1; p <= count(t_.parts); ++p) {
      const Record& part = at(t_.parts, p);
      const std::string_view id = part.field(parts::id);
      // The chain of a repeated id is checked once, under its first slot.
      if (find_part(id) != p) continue;  // a repeated id breaks its own rule
      // Numbers start at the part's nextOp and rise by one code per operation; as an unsigned
      // char, the expected code wraps past 255.
      auto expected = static_cast<unsigned char>(part.field(parts::nextOp)[0]);
      int previous = 0;
      bool numberNamed = false;
      bool gapNamed = false;
      std::string seen;
      for (int s = 1; s <= count(t_.operations); ++s) {
        const Record& r = at(t_.operations, s);
        if (!same(r.field(operations::partId), id)) continue;
        const char opNo = r.field(operations::opNo)[0];
        // Only the first gap per part is named. Slots 4 then 6 report at slot 6, with other set to
        // 4.
        if (previous != 0 && s != previous + 1 && !gapNamed) {
          gapNamed = true;
          add(Rule::kChainGap, file, s, operations::partId).other = previous;
        }
        // Only the first wrong number per part is named. On the part's first operation it is
        // kFirstNumber, on a number already seen kRepeatedNumber, and otherwise kUnexpectedNumber.
        // With nextOp '1' and numbers '1', '2', '2', the third gets kRepeatedNumber, wanting '3'.
        if (static_cast<unsigned char>(opNo) != expected && !numberNamed) {
          numberNamed = true;
          Rule rule = Rule::kUnexpectedNumber;
          if (previous == 0) {
            rule = Rule::kFirstNumber;
          } else if (seen.find(opNo) != std::string::npos) {
            rule = Rule::kRepeatedNumber;
          }
          Violation& v = add(rule, file, s, operations::opNo);
          v.other = p;
          v.wanted = static_cast<char>(expected);
        }
        seen.push_back(opNo);
        previous = s;
        // expected rises even after a wrong number, so it follows the position in the chain, not
        // the last number read.
        ++expected;
      }
      // No operation carries this part's id.
      if (previous == 0) add(Rule::kPartWithoutOperations, format::kParts, p, parts::id);
    }
  }

  void check_machines() {
    for (int m = 1; m <= count(t_.machines); ++m) {
      const Record& r = at(t_.machines, m);
      check_digits(format::kMachines, r, m, machines::freeFrom);
      const int first = find_machine(r.field(machines::name));
      // capacityMachine_ holds only first slots, so a repeated name would always fail the interval
      // check; that check is skipped here.
      if (first != m) {
        add(Rule::kDuplicateMachine, format::kMachines, m, machines::name).other = first;
        continue;
      }
      if (std::find(capacityMachine_.begin(), capacityMachine_.end(), m) ==
          capacityMachine_.end()) {
        add(Rule::kMachineWithoutInterval, format::kMachines, m, machines::name);
      }
    }
  }

  void check_capacities() {
    const format::File& file = format::kCapacities;
    // Indexed by machine slot 1..count. last[m] is the slot of m's latest interval that passed the
    // order checks, and 0 before there is one.
    std::vector<int> last(static_cast<std::size_t>(count(t_.machines)) + 1, 0);
    std::vector<Shared> unknownMachines;
    for (int c = 1; c <= count(t_.capacities); ++c) {
      const Record& r = at(t_.capacities, c);
      const std::string_view from = r.field(capacities::from);
      const std::string_view to = r.field(capacities::to);
      const int m = capacityMachine_[static_cast<std::size_t>(c - 1)];
      // The digit checks come before the unknown-machine test, so a bad time in an interval of an
      // unknown machine is still named; other is the machine slot, or 0.
      if (!all_digits(from)) add(Rule::kNotDigits, file, c, capacities::from).other = m;
      if (!all_digits(to)) add(Rule::kNotDigits, file, c, capacities::to).other = m;
      if (m == 0) {
        note(unknownMachines, r.field(capacities::machineName), r, c);
        continue;
      }
      if (!all_digits(from) || !all_digits(to)) continue;
      // A reversed interval does not become the machine's latest, so the next interval is compared
      // with the one before it.
      if (value_of(from) > value_of(to)) {
        add(Rule::kIntervalReversed, file, c, capacities::from);
        continue;
      }
      int& before = last[static_cast<std::size_t>(m)];
      // One machine's intervals must rise without overlap. After 001-100, an interval 000-050
      // begins before it, 050-200 overlaps it, and 100-200 only touches it and passes.
      if (before != 0) {
        const Record& b = at(t_.capacities, before);
        if (value_of(from) < value_of(b.field(capacities::from))) {
          add(Rule::kIntervalBefore, file, c, capacities::from).other = before;
        } else if (value_of(from) < value_of(b.field(capacities::to))) {
          add(Rule::kIntervalOverlap, file, c, capacities::from).other = before;
        }
      }
      before = c;
    }
    add_shared(Rule::kUnknownMachine, file, capacities::machineName, unknownMachines);
  }

  // No schedule can place more work on a group than its machines have time
  // for between their free time and 999: the union of their intervals.
  void check_group_work() {
    std::vector<std::string_view> groups;
    for (int s = 1; s <= count(t_.operations); ++s) {
      const Record& r = at(t_.operations, s);
      const std::string_view group = r.field(operations::machineGroup);
      // Only records read as written whose group has a machine start a group; each group is
      // tallied once, at its first such slot.
      if (!r.asWritten || !group_has_machine(group)) continue;
      if (std::find(groups.begin(), groups.end(), group) != groups.end()) continue;
      groups.push_back(group);
      long long work = 0;
      // Summing starts at s, so earlier slots of this group, which can only be records not read as
      // written, are not counted; later ones all count.
      for (int o = s; o <= count(t_.operations); ++o) {
        const Record& other = at(t_.operations, o);
        if (!same(other.field(operations::machineGroup), group)) continue;
        const std::string_view duration = other.field(operations::duration);
        // A duration that is not digits adds nothing here, because check_operations already names
        // it.
        if (all_digits(duration)) work += value_of(duration);
      }
      const std::optional<long long> time = group_time(group);
      // An unknown time (a non-numeric field) skips the check.
      if (time && work > *time) {
        Violation& v = add(Rule::kWorkBeyondTime, format::kOperations, s, operations::machineGroup);
        v.work = work;
        v.time = *time;
      }
    }
  }

  // The machine time a group has, or nothing when a free time or an interval
  // is not a number. A machine named twice works twice: the intervals of its
  // name belong to both.
  std::optional<long long> group_time(std::string_view group) const {
    long long total = 0;
    for (int m = 1; m <= count(t_.machines); ++m) {
      const Record& machine = at(t_.machines, m);
      if (!same(machine.field(machines::group), group)) continue;
      // One non-numeric free time makes the whole group's time unknown.
      if (!all_digits(machine.field(machines::freeFrom))) return std::nullopt;
      const int freeFrom = value_of(machine.field(machines::freeFrom));
      // Intervals are matched through the first machine slot with this name, as in
      // capacityMachine_.
      const int named = find_machine(machine.field(machines::name));
      std::vector<std::pair<int, int>> spans;
      for (int c = 1; c <= count(t_.capacities); ++c) {
        if (capacityMachine_[static_cast<std::size_t>(c - 1)] != named) continue;
        const Record& r = at(t_.capacities, c);
        const std::string_view fromField = r.field(capacities::from);
        const std::string_view toField = r.field(capacities::to);
        if (!all_digits(fromField) || !all_digits(toField)) return std::nullopt;
        // Each interval is clipped to the span from the machine's free time to kLastTime, and an
        // empty remainder is dropped.
        const int from = std::max(value_of(fromField), freeFrom);
        const int to = std::min(value_of(toField), kLastTime);
        if (from < to) spans.emplace_back(from, to);
      }
      // The spans are sorted by start and merged, with reached marking the end of time already
      // counted, so overlaps count once. For example, free time 010 and intervals 001-100 and
      // 050-200 (kLastTime at least 200) give 90 + (200 - 100) = 190.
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
    for (int p = 1; p <= count(t_.parts); ++p) {
      if (same(at(t_.parts, p).field(parts::id), id)) return p;
    }
    return 0;
  }

  // Slot of the first machine with this full name, 0 when none.
  int find_machine(std::string_view name) const {
    for (int m = 1; m <= count(t_.machines); ++m) {
      if (same(at(t_.machines, m).field(machines::name), name)) return m;
    }
    return 0;
  }

  bool group_has_machine(std::string_view group) const {
    for (int m = 1; m <= count(t_.machines); ++m) {
      if (same(at(t_.machines, m).field(machines::group), group)) return true;
    }
    return false;
  }

  const Tables& t_;
  std::vector<int> capacityMachine_;  // capacity slot - 1 -> its machine's slot, 0 for none
  std::vector<Violation> found_;
};

}  // namespace

// Slots go in order, so slot s of each table is element s - 1, as at() expects.
Tables tables_of(const ShopData& shop) {
  Tables tables;
  add_slots(tables.parts, shop.parts);
  add_slots(tables.operations, shop.operations);
  add_slots(tables.machines, shop.machines);
  add_slots(tables.capacities, shop.capacities);
  return tables;
}

// A temporary Book runs the checks over these tables in one go.
std::vector<Violation> violations(const Tables& tables) { return Book(tables).run(); }

}  // namespace shop::rules
