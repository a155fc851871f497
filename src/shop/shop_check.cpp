// The shop check's side of the rules: the walked records are the tables
// the rule book looks at, and each violation it returns is worded at the
// record of its file. The walk is in check_walk.cpp, the rules in rules.cpp,
// the words in finding_text.cpp.
#include "shop/shop_check.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "shop/check_walk.h"
#include "shop/file_io.h"
#include "shop/finding_text.h"
#include "shop/format.h"
#include "shop/shop_files.h"

namespace shop {

namespace {

namespace parts = format::parts;
namespace operations = format::operations;
namespace machines = format::machines;
namespace capacities = format::capacities;
using check::LoadedFile;
using check::Record;
using rules::Rule;
using rules::Violation;

// Pads to two digits with a leading zero: 7 gives "07", 12 stays "12". It builds the id a part
// slot expects, so slot 3 expects "D03".
std::string two_digits(int n) {
  std::string text = std::to_string(n);
  if (text.size() < 2) text.insert(text.begin(), '0');
  return text;
}

// The name a number field goes by in a sentence.
const char* number_name(const format::Field* field) {
  // Fields are told apart by address, not by name; any field not listed here is called "do".
  if (field == &parts::due) return "termín dílu";
  if (field == &operations::duration) return "doba";
  if (field == &operations::deadline) return "termín operace";
  if (field == &machines::freeFrom) return "volný od";
  if (field == &capacities::from) return "od";
  return "do";
}

// Several rules fold into one kind: both part-id rules into kPartSlot, the four chain rules into
// kOperationOrder and the three interval rules into kBrokenInterval.
FindingKind kind_of(Rule rule) {
  switch (rule) {
    case Rule::kNotDigits:
      return FindingKind::kNotDigits;
    case Rule::kPartSlot:
    case Rule::kRepeatedPart:
      return FindingKind::kPartSlot;
    case Rule::kNoneTime:
      return FindingKind::kNoneTime;
    case Rule::kStartNotZero:
      return FindingKind::kStartNotZero;
    case Rule::kUnknownPart:
      return FindingKind::kUnknownPart;
    case Rule::kGroupWithoutMachine:
      return FindingKind::kGroupWithoutMachine;
    case Rule::kChainGap:
    case Rule::kFirstNumber:
    case Rule::kRepeatedNumber:
    case Rule::kUnexpectedNumber:
      return FindingKind::kOperationOrder;
    case Rule::kPartWithoutOperations:
      return FindingKind::kPartWithoutOperations;
    case Rule::kDuplicateMachine:
      return FindingKind::kDuplicateMachine;
    case Rule::kMachineWithoutInterval:
      return FindingKind::kMachineWithoutInterval;
    case Rule::kIntervalReversed:
    case Rule::kIntervalBefore:
    case Rule::kIntervalOverlap:
      return FindingKind::kBrokenInterval;
    case Rule::kUnknownMachine:
      return FindingKind::kUnknownMachine;
    case Rule::kWorkBeyondTime:
      return FindingKind::kWorkBeyondTime;
  }
  // Every case above returns, so this line is reached only for a value outside the enumerators.
  return FindingKind::kNotDigits;
}

// Matched by the address of the format descriptor; any other descriptor, kParts among them, maps
// to kParts.
ShopFile shop_file_of(const format::File* file) {
  if (file == &format::kOperations) return ShopFile::kOperations;
  if (file == &format::kMachines) return ShopFile::kMachines;
  if (file == &format::kCapacities) return ShopFile::kCapacities;
  return ShopFile::kParts;
}

// The constructor walks the bytes and keeps the layout's findings. After that, one of run or
// explain is called: run moves the findings out, and explain reads them.
class Checker {
 public:
  explicit Checker(const ShopFileBytes& files) {
    // All four walks append to the one vector, so the layout's findings stand in file order:
    // parts, operations, machines, capacities.
    parts_ = check::walk_file(ShopFile::kParts, files.parts, format::kParts, findings_);
    operations_ =
        check::walk_file(ShopFile::kOperations, files.operations, format::kOperations, findings_);
    machines_ = check::walk_file(ShopFile::kMachines, files.machines, format::kMachines, findings_);
    capacities_ =
        check::walk_file(ShopFile::kCapacities, files.capacities, format::kCapacities, findings_);
    // Marks where the layout's findings end, so explain looks only at shifts and never at
    // violations that run adds after them.
    layoutFindings_ = findings_.size();
  }

  // The layout's findings, then every violation of the rules worded at its
  // record.
  std::vector<Finding> run(bool hasResultsFolder) {
    // The tables hold string_views into the loaded files' bytes, so they are valid only while this
    // Checker lives.
    rules::Tables tables;
    tables.parts = view(parts_);
    tables.operations = view(operations_);
    tables.machines = view(machines_);
    tables.capacities = view(capacities_);
    for (const Violation& v : rules::violations(tables)) {
      // For example, with D01 at slots 1 and 2, slot 2 already breaks kPartSlot, so the repeat
      // would name the same record twice.
      if (v.rule == Rule::kRepeatedPart) continue;  // a part off its slot names it
      // word gives nothing for a record read shifted, so violations in shifted records are dropped
      // here.
      if (std::optional<Finding> f = word(v)) findings_.push_back(std::move(*f));
    }
    // A file-level finding with record 0; kResults is the last ShopFile, so the sort puts it last.
    if (!hasResultsFolder) {
      Finding f;
      f.file = ShopFile::kResults;
      f.kind = FindingKind::kNoResultsFolder;
      f.text = sentence::no_results_folder();
      findings_.push_back(std::move(f));
    }
    // The sort is stable, so findings of one record keep the order they were added in: layout
    // first, then the violations rule by rule. Record 0 sorts before the file's records.
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
      if (a.file != b.file) return a.file < b.file;
      return a.record < b.record;
    });
    // After this the Checker holds no findings, so a later explain would find no shift.
    return std::move(findings_);
  }

  // What explains a violation found in tables loaded from these files: the
  // shift that its record is read in, else its own finding.
  std::optional<Finding> explain(const Violation& v) const {
    const LoadedFile& file = loaded(v.file);
    // Slot 0, or a slot past what these files load, has no record here.
    if (v.slot < 1 || v.slot > file.count()) return std::nullopt;
    const Record& r = file.slot(v.slot);
    // A record read as written is worded itself. A repeated part id may still yield nothing when
    // its off-slot record is the shifted one.
    if (r.asWritten) return word(v);
    std::optional<Finding> shift;
    // Each shift of this file that starts at or before the record replaces the one kept before.
    // With shifts at records 3 and 9 walked in that order, record 12 gets the one at 9.
    for (std::size_t i = 0; i < layoutFindings_; ++i) {
      const Finding& f = findings_[i];
      if (f.file == file.file && f.kind == FindingKind::kShifted && f.record <= r.record) shift = f;
    }
    return shift;
  }

 private:
  // Slot s goes to index s - 1, as rules::Tables expects.
  static std::vector<rules::Record> view(const LoadedFile& file) {
    std::vector<rules::Record> records;
    for (int s = 1; s <= file.count(); ++s) {
      records.push_back({file.slot(s).bytes, file.slot(s).asWritten});
    }
    return records;
  }

  // Falls back to parts for any other descriptor, as shop_file_of does.
  const LoadedFile& loaded(const format::File* file) const {
    if (file == &format::kOperations) return operations_;
    if (file == &format::kMachines) return machines_;
    if (file == &format::kCapacities) return capacities_;
    return parts_;
  }

  // Record numbers of slots of one table.
  std::vector<int> records_of(const LoadedFile& file, const std::vector<int>& slots) const {
    std::vector<int> records;
    for (const int s : slots) records.push_back(file.slot(s).record);
    return records;
  }

  // The sentence of a violation at its record. Only the layout's findings
  // speak of a record that is not read as written: whatever else it holds
  // follows from the shift, which is named once where it starts.
  std::optional<Finding> word(const Violation& v) const {
    // The violation must carry a field, since it is dereferenced below.
    const LoadedFile& file = loaded(v.file);
    const Record& r = file.slot(v.slot);
    if (!r.asWritten) return std::nullopt;
    const std::string_view value = r.field(*v.field);
    std::string text;
    switch (v.rule) {
      case Rule::kNotDigits:
        text = sentence::not_digits(number_name(v.field), value);
        break;
      case Rule::kPartSlot:
        // The expected id is built from the slot: slot 4 expects "D04".
        text = sentence::part_slot(value, v.slot, "D" + two_digits(v.slot));
        break;
      case Rule::kRepeatedPart: {
        // One of the two records holds an id other than its slot's: named
        // as that part off its slot.
        Violation off = v;
        off.rule = Rule::kPartSlot;
        // When this record holds its own slot's id, the earlier record is the one off its slot.
        // For example, with D05 at slots 2 and 5, this record is slot 5, so slot 2 is worded. Only
        // explain reaches this case, since run skips it.
        if (value == "D" + two_digits(v.slot)) off.slot = v.other;
        return word(off);
      }
      case Rule::kNoneTime:
        text = v.field == &parts::due ? sentence::part_due_none()
                                      : sentence::operation_deadline_none();
        break;
      case Rule::kStartNotZero:
        text = sentence::start_not_zero(value);
        break;
      case Rule::kUnknownPart:
        text = sentence::unknown_part(value, records_of(file, v.slots));
        break;
      case Rule::kGroupWithoutMachine:
        text = sentence::group_without_machine(value, records_of(file, v.slots));
        break;
      case Rule::kChainGap:
        // other is the slot of the previous operation of the same part, in this same table.
        text = sentence::chain_gap(value, file.slot(v.other).record);
        break;
      case Rule::kFirstNumber:
        // other is a slot of the parts table, so its id and next-operation fields come from
        // parts_. The operation number is the field's first byte.
        text = sentence::first_number(parts_.slot(v.other).field(parts::id), value[0],
                                      parts_.slot(v.other).field(parts::nextOp));
        break;
      case Rule::kRepeatedNumber:
        text = sentence::repeated_number(parts_.slot(v.other).field(parts::id), value[0]);
        break;
      case Rule::kUnexpectedNumber:
        text = sentence::unexpected_number(value[0], v.wanted);
        break;
      case Rule::kPartWithoutOperations:
        text = sentence::part_without_operations(value);
        break;
      case Rule::kDuplicateMachine:
        text = sentence::duplicate_machine(value, file.slot(v.other).record);
        break;
      case Rule::kMachineWithoutInterval:
        text = sentence::machine_without_interval(value);
        break;
      case Rule::kIntervalReversed:
        text = sentence::interval_reversed(value, r.field(capacities::to),
                                           r.field(capacities::machineName));
        break;
      case Rule::kIntervalBefore:
      case Rule::kIntervalOverlap: {
        // The machine's previous interval, in this same capacities table.
        const Record& before = file.slot(v.other);
        const auto worded = v.rule == Rule::kIntervalBefore ? sentence::interval_before
                                                            : sentence::interval_overlap;
        text = worded(value, r.field(capacities::to), r.field(capacities::machineName),
                      before.field(capacities::from), before.field(capacities::to));
        break;
      }
      case Rule::kUnknownMachine:
        text = sentence::unknown_machine(value, records_of(file, v.slots));
        break;
      case Rule::kWorkBeyondTime:
        // Work and time come from the violation, not from the record's bytes.
        text = sentence::work_beyond_time(value, v.work, v.time);
        break;
    }
    Finding f;
    f.file = shop_file_of(v.file);
    f.record = r.record;
    f.line = r.line != r.record ? r.line : 0;
    f.slot = r.slot;
    f.field = v.field->name;
    f.text = std::move(text);
    f.kind = kind_of(v.rule);
    return f;
  }

  LoadedFile parts_, operations_, machines_, capacities_;
  std::vector<Finding> findings_;
  std::size_t layoutFindings_ = 0;
};

}  // namespace

// A fresh Checker for each call, so run is called once on it.
std::vector<Finding> check_shop(const ShopFileBytes& files) {
  return Checker(files).run(files.hasResultsFolder);
}

// Walks all four files again to explain a single violation.
std::optional<Finding> finding_for(const ShopFileBytes& files, const rules::Violation& violation) {
  return Checker(files).explain(violation);
}

// Only IoError is caught: a file that cannot be read leaves the error set and the findings empty.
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
