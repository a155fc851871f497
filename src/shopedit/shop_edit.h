#pragma once
// The shop as the "Dílna" window edits it, without any widget: the four files
// as comment records and data records, each data record the exact bytes of
// its line. Loading keeps every byte (comments, separators, what lies past
// the table limits or after the last whole record), so an unchanged shop
// saves back byte for byte and an edit changes only the bytes of its field.
//
// The edits keep the rules that the engine relies on and does not check: at
// most 10 parts, 50 operations, 10 machines and 70 intervals; part n is the
// n-th part record; the operations of a part stand in consecutive records,
// numbered consecutively from the part's first operation; digit fields are
// zero-padded to their width. An edit that would break one is refused with
// its reason and changes nothing.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shop/format.h"
#include "shop/refusal.h"
#include "shop/shop_check.h"

namespace shopedit {

enum class Table { kParts = 0, kOperations = 1, kMachines = 2, kCapacities = 3 };
inline constexpr std::array<Table, 4> kTables{Table::kParts, Table::kOperations, Table::kMachines,
                                              Table::kCapacities};

// What a column holds: the format's kind of its field.
using FieldKind = shop::format::FieldKind;

struct Column {
  const char* field;  // the field's name in the records ("due", "machineGroup", ...)
  const char* title;  // Czech column title, UTF-8 (the window converts it)
  int pos;
  int width;
  FieldKind kind;
};

const std::vector<Column>& columns(Table table);
int record_size(Table table);  // CR LF included
int max_rows(Table table);
// Column index of a field name, -1 when the table has no such field.
int column_of(Table table, std::string_view field);

// One data record and the comment records that stood right before it.
struct Row {
  std::string before;
  std::string record;
  bool operator==(const Row&) const = default;
};

// One shop file: the comment records before the first data record, the data
// records the loader takes, and every byte after them.
struct TableFile {
  std::string head;
  std::vector<Row> rows;
  std::string tail;
  bool operator==(const TableFile&) const = default;
};

// What an edit did: no refusal on success, else its reason and nothing
// changed. `row` is where the edited or added record stands afterwards (an
// operation moves when its part changes).
struct EditResult {
  shop::Refusal refusal;
  int row = -1;
  bool ok() const { return !refusal; }
};

class ShopEdit {
 public:
  // Four files, each one header comment record and no data.
  ShopEdit();
  // The tables exactly as the loader reads these bytes.
  static ShopEdit from_files(const shop::ShopFileBytes& files);
  // The bytes to write (hasResultsFolder left true).
  shop::ShopFileBytes files() const;

  int rows(Table table) const { return static_cast<int>(file(table).rows.size()); }
  // The field's bytes as they stand in the record.
  std::string_view field(Table table, int row, int column) const;
  const TableFile& file(Table table) const { return files_[static_cast<std::size_t>(table)]; }

  // Sets a field from what the user typed: digits shorter than the field are
  // zero-padded, names are padded with blanks.
  EditResult set_field(Table table, int row, int column, std::string_view text);
  // Adds a record next to `near` (a row of the same table, or -1): an
  // operation of the same part as `near` (or of the last part), an interval
  // of the same machine (or of the last machine), a machine, or the next part.
  EditResult add_row(Table table, int near);
  // Removing a part removes its operations and moves the later parts' ids
  // down; removing a machine removes its intervals.
  EditResult remove_row(Table table, int row);
  // Moves a record one place up (delta -1) or down (+1). An operation moves
  // only within its part, which is renumbered; moving a part swaps its id
  // with its neighbour's, so part n stays the n-th record.
  EditResult move_row(Table table, int row, int delta);

  // Choices for the combo boxes (windows-1250, as in the records).
  std::vector<std::string> part_ids() const;
  std::vector<std::string> groups() const;  // of the machines, in machine order
  std::vector<std::string> machine_names() const;

  // The row a record of the file (1-based, comments counted) loads into, -1
  // for a comment or a record no row holds.
  int row_of_record(Table table, int record) const;

  bool operator==(const ShopEdit&) const = default;

 private:
  TableFile& file(Table table) { return files_[static_cast<std::size_t>(table)]; }
  std::string& record(Table table, int row) {
    return file(table).rows[static_cast<std::size_t>(row)].record;
  }
  const std::string& record(Table table, int row) const {
    return file(table).rows[static_cast<std::size_t>(row)].record;
  }
  int part_row(std::string_view id) const;
  int machine_row(std::string_view name) const;
  // Last row of the operations of part `id`, -1 when it has none.
  int last_operation_of(std::string_view id) const;
  void rename_part(std::string_view from, std::string_view to);
  void renumber(std::string_view id);
  void insert_row(Table table, int at, std::string record);
  void erase_row(Table table, int row);

  std::array<TableFile, 4> files_;
};

}  // namespace shopedit
