/*
 * Edits a shop held as raw records: split cuts each file into head comments, data rows (each with
 * the comments before it) and a tail, and join glues them back in that order. Every edit validates
 * typed text against the field's kind, then rewrites only the field's bytes at its format
 * position. Edits that touch a key also fix the records that depend on it. Renaming a part updates
 * its operations and renumbers them; renaming a machine updates its intervals; removing a part or
 * machine removes its operations or intervals. A refused edit returns its reason before any byte
 * is changed.
 */
#include "shopedit/shop_edit.h"

#include <algorithm>
#include <cstdio>

#include "shop/czech.h"
#include "shop/record_walk.h"

namespace shopedit {

namespace {

using shop::format::Field;
namespace parts = shop::format::parts;
namespace operations = shop::format::operations;
namespace machines = shop::format::machines;
namespace capacities = shop::format::capacities;

// A field of a record, read, compared and written by its place in the format.
std::string_view view_of(std::string_view record, const Field& field) {
  return record.substr(field.pos, field.width);
}
std::string copy(const std::string& record, const Field& field) {
  return record.substr(field.pos, field.width);
}
// The field's bytes are compared with the whole text, so a text of another length never matches.
bool holds(const std::string& record, const Field& field, std::string_view text) {
  return record.compare(field.pos, field.width, text) == 0;
}
void put(std::string& record, const Field& field, std::string_view text) {
  record.replace(field.pos, field.width, text);
}

// Header comment records for a fresh shop, one per table in Table order, each ended by CR LF.
constexpr std::array<const char*, 4> kHeaders{"/Dl Ter N\r\n", "/Dl O Skp Dl Ter Zac Kon Pr\r\n",
                                              "/Stroj    Vol\r\n", "/Stroj    Od  Do \r\n"};
// "Dílna pojme nejvýše ..." per table.
constexpr std::array<const char*, 4> kLimitTexts{
    "Dílna pojme nejvýše 10 dílů.", "Dílna pojme nejvýše 50 operací.",
    "Dílna pojme nejvýše 10 strojů.", "Dílna pojme nejvýše 70 intervalů kapacity."};

// Uses the enumerator values 0 to 3 directly as array indexes.
std::size_t index(Table table) { return static_cast<std::size_t>(table); }
const shop::format::File& format_of(Table table) { return *shop::format::kFiles[index(table)]; }

EditResult refused(std::string_view utf8) { return {shop::Refusal::because(utf8), -1}; }
EditResult done(int row) { return {{}, row}; }

// n % 100 keeps the result to two digits: 7 gives "07", and 105 gives "05".
std::string two_digits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

// Same rule with a D in front: 3 gives "D03", and 100 gives "D00".
std::string part_id(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "D%02d", n % 100);
  return text;
}

// A part id the editor keeps in step with its record's place: D01 in row 0.
bool is_standard_id(std::string_view id, int row) { return id == part_id(row + 1); }

// An empty text passes; set_field refuses empty input before it gets here.
bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Text that a record may hold in a name: printable single bytes, no line end.
bool printable(std::string_view text) {
  // Bytes 128 to 255 pass, so windows-1250 letters are accepted; control bytes and DEL are not.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 32 && c != 127; });
}

// Pads with blanks and also cuts text longer than width, so callers check the length first: "M1"
// at width 9 becomes "M1" and seven blanks.
std::string padded(std::string_view text, std::size_t width) {
  std::string out(text);
  out.resize(width, ' ');
  return out;
}

std::string trimmed_end(std::string_view text) {
  std::string out(text);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The rows the loader reads; comments stay with the record after them, and
// every byte after the last row (comments, what lies past the limit, a
// trailing fragment) is the tail.
TableFile split(std::string_view bytes, const shop::format::File& format) {
  TableFile file;
  std::string pending;
  const shop::WalkEnd end = shop::walk_records(bytes, format, [&](const shop::WalkedRecord& r) {
    // A record with slot 0 is not a row; its bytes join the comments waiting for the next row.
    if (r.slot == 0) {
      pending += r.bytes;
    } else if (file.rows.empty()) {
      file.head = std::move(pending);
      file.rows.push_back({{}, std::string(r.bytes)});
    } else {
      file.rows.push_back({std::move(pending), std::string(r.bytes)});
    }
    // Clearing after the move leaves pending empty rather than in a moved-from state, so the next
    // row's comments start fresh.
    if (r.slot != 0) pending.clear();
  });
  // With no rows, every comment is head; otherwise, comments after the last row open the tail.
  if (file.rows.empty()) {
    file.head = std::move(pending);
  } else {
    file.tail = std::move(pending);
  }
  // Bytes the walk did not take as records are kept after the tail comments, so join gives back
  // the input.
  file.tail += bytes.substr(end.offset);
  return file;
}

std::string join(const TableFile& file) {
  std::string bytes = file.head;
  for (const Row& row : file.rows) bytes += row.before + row.record;
  return bytes + file.tail;
}

// The format's fields with their Czech titles, in record order.
std::vector<Column> titled(const shop::format::File& format,
                           std::initializer_list<const char*> titles) {
  // Titles are matched to fields by position, so the list needs at least one title per field.
  std::vector<Column> list;
  auto title = titles.begin();
  for (const shop::format::Field& field : format.fields) {
    list.push_back({field.name, *title++, static_cast<int>(field.pos),
                    static_cast<int>(field.width), field.kind});
  }
  return list;
}

const std::array<std::vector<Column>, 4>& all_columns() {
  namespace format = shop::format;
  // Built once, on the first call, and shared by every caller.
  static const std::array<std::vector<Column>, 4> columns{{
      titled(format::kParts, {"Díl", "Termín", "První operace"}),
      titled(format::kOperations, {"Díl", "Číslo", "Skupina strojů", "Doba", "Termín operace",
                                   "Začátek", "Konec", "Stroj v rozvrhu"}),
      titled(format::kMachines, {"Stroj", "Volný od"}),
      titled(format::kCapacities, {"Stroj", "Od", "Do"}),
  }};
  return columns;
}

// What a digit field accepts, for the message: "000–999", "00–99", "0–9".
std::string digit_range(int width) {
  // Width 3 gives "000–999".
  return std::string(static_cast<std::size_t>(width), '0') + "–" +
         std::string(static_cast<std::size_t>(width), '9');
}

}  // namespace

const std::vector<Column>& columns(Table table) { return all_columns()[index(table)]; }
int record_size(Table table) { return static_cast<int>(format_of(table).recordSize); }
int max_rows(Table table) { return format_of(table).limit; }

int column_of(Table table, std::string_view field) {
  const auto& list = columns(table);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (field == list[i].field) return static_cast<int>(i);
  }
  return -1;
}

// Each file holds only its header comment: no rows and an empty tail.
ShopEdit::ShopEdit() {
  for (Table table : kTables) file(table).head = kHeaders[index(table)];
}

ShopEdit ShopEdit::from_files(const shop::ShopFileBytes& files) {
  ShopEdit shop;
  const std::array<const std::string*, 4> bytes{&files.parts, &files.operations, &files.machines,
                                                &files.capacities};
  for (Table table : kTables) {
    shop.file(table) = split(*bytes[index(table)], format_of(table));
  }
  return shop;
}

shop::ShopFileBytes ShopEdit::files() const {
  shop::ShopFileBytes files;
  files.parts = join(file(Table::kParts));
  files.operations = join(file(Table::kOperations));
  files.machines = join(file(Table::kMachines));
  files.capacities = join(file(Table::kCapacities));
  return files;
}

// No bounds check: callers pass a valid row and column. The view points into the record and lasts
// only until that record changes.
std::string_view ShopEdit::field(Table table, int row, int column) const {
  const Column& c = columns(table)[static_cast<std::size_t>(column)];
  return std::string_view(record(table, row))
      .substr(static_cast<std::size_t>(c.pos), static_cast<std::size_t>(c.width));
}

// The 3-byte id field is compared with id; the first match wins, and -1 means none.
int ShopEdit::part_row(std::string_view id) const {
  for (int row = 0; row < rows(Table::kParts); ++row) {
    if (view_of(record(Table::kParts, row), parts::id) == id) return row;
  }
  return -1;
}

int ShopEdit::machine_row(std::string_view name) const {
  for (int row = 0; row < rows(Table::kMachines); ++row) {
    if (view_of(record(Table::kMachines, row), machines::name) == name) return row;
  }
  return -1;
}

// Scans every operation and keeps the last match, so -1 means the part has none.
int ShopEdit::last_operation_of(std::string_view id) const {
  int last = -1;
  for (int row = 0; row < rows(Table::kOperations); ++row) {
    if (view_of(record(Table::kOperations, row), operations::partId) == id) last = row;
  }
  return last;
}

// Copying from and to first means the loop's writes cannot change the texts it compares and
// writes.
void ShopEdit::rename_part(std::string_view from, std::string_view to) {
  const std::string old_id(from);
  const std::string new_id(to);
  for (Row& row : file(Table::kOperations).rows) {
    if (holds(row.record, operations::partId, old_id)) put(row.record, operations::partId, new_id);
  }
}

// Numbers the part's operations in record order from the part's first
// operation, one character code up per operation (after 9 comes ':').
void ShopEdit::renumber(std::string_view id) {
  const int part = part_row(id);
  // Numbering starts at the part's nextOp character, or at '1' when no part has this id. For
  // example, nextOp '3' with three operations gives '3', '4' and '5'.
  char next = part >= 0 ? record(Table::kParts, part)[parts::nextOp.pos] : '1';
  for (Row& row : file(Table::kOperations).rows) {
    if (holds(row.record, operations::partId, id)) row.record[operations::opNo.pos] = next++;
  }
}

// The new row has no comments before it; at must lie between 0 and rows.
void ShopEdit::insert_row(Table table, int at, std::string bytes) {
  auto& list = file(table).rows;
  list.insert(list.begin() + at, Row{{}, std::move(bytes)});
}

// The comments that stood before a removed record stay where they were.
void ShopEdit::erase_row(Table table, int row) {
  TableFile& f = file(table);
  std::string comments = std::move(f.rows[static_cast<std::size_t>(row)].before);
  f.rows.erase(f.rows.begin() + row);
  // The comments move to the front of the next row's before. When the last row is removed, they go
  // to head if no row is left, or to the front of tail, so they stay ahead of the bytes that
  // followed.
  if (static_cast<std::size_t>(row) < f.rows.size()) {
    f.rows[static_cast<std::size_t>(row)].before.insert(0, comments);
  } else if (f.rows.empty()) {
    f.head += comments;
  } else {
    f.tail.insert(0, comments);
  }
}

EditResult ShopEdit::set_field(Table table, int row, int column, std::string_view text) {
  // Checked before field() is used, since field() does no bounds check.
  if (row < 0 || row >= rows(table) || column < 0 ||
      column >= static_cast<int>(columns(table).size()))
    return refused("Takové pole v tabulce není.");
  const Column& c = columns(table)[static_cast<std::size_t>(column)];
  const auto width = static_cast<std::size_t>(c.width);
  const std::string current(field(table, row, column));
  std::string value;
  switch (c.kind) {
    case FieldKind::kDigits:
      if (text.empty() || text.size() > width || !all_digits(text))
        return refused(std::string("Pole „") + c.title + "“ je číslo " + digit_range(c.width) +
                       ".");
      // Zero-padded to the width: width 3 and "7" give "007".
      value = std::string(width - text.size(), '0') + std::string(text);
      break;
    case FieldKind::kOpNo:
      return refused(
          "Čísla operací drží editor: operace dílu jdou za sebou od první operace dílu.");
    case FieldKind::kPartId:
      // D00 is refused; any other D followed by two digits passes.
      if (text.size() != 3 || text[0] != 'D' || !all_digits(text.substr(1)) || text == "D00")
        return refused("Díl se jmenuje D a dvě číslice (D01 až D10).");
      value = std::string(text);
      // Retyping a part's own id is not a duplicate; it ends at the no-change return below.
      if (value != current && part_row(value) >= 0)
        return refused("Díl " + value + " už v dílně je.");
      break;
    case FieldKind::kPartRef:
      value = std::string(text);
      if (part_row(value) < 0) return refused("Díl " + value + " v tabulce dílů není.");
      break;
    case FieldKind::kGroup:
      if (text.empty() || text.size() > width || !printable(text))
        return refused("Skupina strojů má 1 až 3 znaky.");
      value = padded(text, width);
      break;
    case FieldKind::kMachineName:
      if (text.empty() || text.size() > width || !printable(text) || text[0] == ' ')
        return refused("Jméno stroje má 1 až 9 znaků a nezačíná mezerou.");
      if (text[0] == '/') return refused("Jméno stroje nesmí začínat „/“: záznam by byl komentář.");
      value = padded(text, width);
      if (value != current && machine_row(value) >= 0)
        return refused(std::string("Stroj ") + trimmed_end(value) + " už v dílně je.");
      break;
    case FieldKind::kMachineRef:
      // padded cuts long text, so the length is checked on text itself.
      value = padded(text, width);
      if (text.size() > width || machine_row(value) < 0)
        return refused(std::string("Stroj ") + trimmed_end(value) + " v tabulce strojů není.");
      break;
  }
  // An unchanged value writes nothing and updates no dependent record.
  if (value == current) return done(row);

  // value always has exactly width bytes, so the record keeps its size.
  record(table, row).replace(static_cast<std::size_t>(c.pos), width, value);
  int at = row;
  // The part's operations take the new id and are renumbered from the part's nextOp.
  if (table == Table::kParts && c.kind == FieldKind::kPartId) {
    rename_part(current, value);
    renumber(value);
  } else if (table == Table::kParts && std::string_view(c.field) == "nextOp") {
    renumber(view_of(record(table, row), parts::id));
  } else if (c.kind == FieldKind::kPartRef) {
    // The operation joins the end of its new part's operations.
    std::string moved = record(table, row);
    // The record left in place gets its old id back so that last_operation_of does not count it as
    // the new part's.
    put(record(table, row), operations::partId, current);  // not counted as the new part's yet
    const int last = last_operation_of(value);
    erase_row(table, row);
    // Erasing row shifts later rows down by one. For example, row 2 moving to a part whose last
    // operation is row 5 is inserted at 5, right after that operation, which now stands at 4. A
    // last of 1 gives 2, and a part with no operations gives the end.
    at = last < 0 ? rows(table) : (last > row ? last : last + 1);
    insert_row(table, at, std::move(moved));
    // Both parts are renumbered: the old one loses a number and the new one gains one.
    renumber(current);
    renumber(value);
  } else if (c.kind == FieldKind::kMachineName) {
    // Intervals of the renamed machine follow it to the new name.
    for (Row& interval : file(Table::kCapacities).rows) {
      if (holds(interval.record, capacities::machineName, current))
        put(interval.record, capacities::machineName, value);
    }
  }
  return done(at);
}

EditResult ShopEdit::add_row(Table table, int near) {
  if (rows(table) >= max_rows(table)) return refused(kLimitTexts[index(table)]);
  // A near past the last row counts as no row.
  if (near >= rows(table)) near = -1;
  switch (table) {
    case Table::kParts: {
      const int n = rows(table) + 1;
      std::string id = part_id(n);
      // The id is rows + 1, for example D04 after three parts. If that id is taken, the lowest
      // free id from D01 is used.
      for (int k = 1; part_row(id) >= 0 && k <= 99; ++k) id = part_id(k);
      insert_row(table, rows(table), id + " 000 1\r\n");
      return done(rows(table) - 1);
    }
    case Table::kOperations: {
      std::string id;
      if (near >= 0) {
        id = copy(record(table, near), operations::partId);
      } else if (rows(Table::kParts) > 0) {
        id = copy(record(Table::kParts, rows(Table::kParts) - 1), parts::id);
      } else {
        return refused("Nejprve přidejte díl: operace patří dílu.");
      }
      int at = near >= 0 ? near + 1 : last_operation_of(id) + 1;
      if (at == 0) at = rows(table);
      // The group is the first machine's group, or blanks when there is no machine; the
      // operation's due field copies its part's due.
      const std::string group = rows(Table::kMachines) > 0
                                    ? copy(record(Table::kMachines, 0), machines::group)
                                    : std::string("   ");
      const int part = part_row(id);
      const std::string due = part >= 0 ? copy(record(Table::kParts, part), parts::due) : "000";
      insert_row(table, at, id + " 1 " + group + " 01 " + due + " 000 000 00\r\n");
      // Renumbering gives the placeholder number 1 its proper place in the part's sequence.
      renumber(id);
      return done(at);
    }
    case Table::kMachines: {
      std::string prefix = "STR-";
      // When the byte right after the group field of near is '-', the new name uses near's bytes
      // up to and including that '-' as its prefix.
      if (near >= 0 && record(table, near)[machines::group.width] == '-')
        prefix = record(table, near).substr(0, machines::group.width + 1);
      std::string name;
      // The first free name from prefix 01 up, blank-padded to 9 bytes.
      for (int k = 1; k <= 99; ++k) {
        name = padded(prefix + two_digits(k), 9);
        if (machine_row(name) < 0) break;
      }
      const int at = near >= 0 ? near + 1 : rows(table);
      insert_row(table, at, name + " 000\r\n");
      return done(at);
    }
    case Table::kCapacities: {
      std::string name;
      std::string from = "000";
      int at;
      // An interval after near is of near's machine and starts where near ends.
      if (near >= 0) {
        name = copy(record(table, near), capacities::machineName);
        from = copy(record(table, near), capacities::to);
        at = near + 1;
      } else if (rows(Table::kMachines) > 0) {
        name = copy(record(Table::kMachines, rows(Table::kMachines) - 1), machines::name);
        at = rows(table);
        // Without near, the interval goes after the last machine's last interval and starts at its
        // end; if that machine has none, it goes at the end and starts at 000.
        for (int row = 0; row < rows(table); ++row) {
          if (holds(record(table, row), capacities::machineName, name)) {
            at = row + 1;
            from = copy(record(table, row), capacities::to);
          }
        }
      } else {
        return refused("Nejprve přidejte stroj: interval patří stroji.");
      }
      insert_row(table, at, name + " " + from + " 999\r\n");
      return done(at);
    }
  }
  // Reached only for a value outside the four enumerators.
  return refused("");
}

EditResult ShopEdit::remove_row(Table table, int row) {
  if (row < 0 || row >= rows(table)) return refused("Vyberte řádek.");
  if (table == Table::kParts) {
    const std::string id = copy(record(table, row), parts::id);
    // Operations are erased from the back, so the indexes still to visit do not shift.
    for (int op = rows(Table::kOperations) - 1; op >= 0; --op) {
      if (holds(record(Table::kOperations, op), operations::partId, id))
        erase_row(Table::kOperations, op);
    }
    erase_row(table, row);
    // Part n stays the n-th record: the later parts move down by one.
    for (int later = row; later < rows(table); ++later) {
      const std::string old_id = copy(record(table, later), parts::id);
      // Row later stood at later + 1 before the erase. Only an id that was standard there is moved
      // down: D03 at old row 2 becomes D02 at row 1, together with its operations. Any other id is
      // kept.
      if (!is_standard_id(old_id, later + 1)) continue;
      const std::string new_id = part_id(later + 1);
      put(record(table, later), parts::id, new_id);
      rename_part(old_id, new_id);
    }
  } else if (table == Table::kOperations) {
    const std::string id = copy(record(table, row), operations::partId);
    erase_row(table, row);
    // Renumbering closes the gap the erased operation left.
    renumber(id);
  } else if (table == Table::kMachines) {
    const std::string name = copy(record(table, row), machines::name);
    for (int interval = rows(Table::kCapacities) - 1; interval >= 0; --interval) {
      if (holds(record(Table::kCapacities, interval), capacities::machineName, name))
        erase_row(Table::kCapacities, interval);
    }
    erase_row(table, row);
  } else {
    erase_row(table, row);
  }
  // The selection stays on the same row, moves to the new last row when the last was removed, or
  // becomes -1 when the table is empty.
  return done(std::min(row, rows(table) - 1));
}

EditResult ShopEdit::move_row(Table table, int row, int delta) {
  const int other = row + delta;
  if (row < 0 || row >= rows(table) || (delta != 1 && delta != -1))
    return refused("Vyberte řádek.");
  if (other < 0 || other >= rows(table)) return refused("Dál už řádek posunout nejde.");
  std::string& a = record(table, row);
  std::string& b = record(table, other);
  if (table == Table::kOperations) {
    const std::string id = copy(a, operations::partId);
    if (!holds(b, operations::partId, id))
      return refused("Operace se posouvá jen mezi operacemi svého dílu.");
    std::swap(a, b);
    renumber(id);
    return done(other);
  }
  if (table == Table::kParts) {
    const std::string id_a = copy(a, parts::id);
    const std::string id_b = copy(b, parts::id);
    std::swap(a, b);
    // The records swap with their own ids. When both ids were standard for their places, the ids
    // go back to the places. The operations of the two parts then swap ids through a temporary id,
    // so the second rename does not also catch the first part's operations. Both parts are
    // renumbered, since each nextOp moved with its record.
    if (is_standard_id(id_a, row) && is_standard_id(id_b, other)) {
      // The ids stay with their places; the parts' operations follow their parts.
      put(a, parts::id, id_a);
      put(b, parts::id, id_b);
      rename_part(id_a, "\x01\x01\x01");
      rename_part(id_b, id_a);
      rename_part("\x01\x01\x01", id_b);
      renumber(id_a);
      renumber(id_b);
    }
    return done(other);
  }
  // Machines and intervals just swap; no other record depends on their order.
  std::swap(a, b);
  return done(other);
}

std::vector<std::string> ShopEdit::part_ids() const {
  std::vector<std::string> ids;
  for (const Row& row : file(Table::kParts).rows) ids.push_back(copy(row.record, parts::id));
  return ids;
}

std::vector<std::string> ShopEdit::groups() const {
  std::vector<std::string> list;
  for (const Row& row : file(Table::kMachines).rows) {
    std::string group = copy(row.record, machines::group);
    // A group already listed is skipped, so the first machine of each group sets its place.
    if (std::find(list.begin(), list.end(), group) == list.end()) list.push_back(group);
  }
  return list;
}

std::vector<std::string> ShopEdit::machine_names() const {
  std::vector<std::string> names;
  for (const Row& row : file(Table::kMachines).rows)
    names.push_back(copy(row.record, machines::name));
  return names;
}

int ShopEdit::row_of_record(Table table, int record_number) const {
  const auto size = static_cast<std::size_t>(record_size(table));
  const TableFile& f = file(table);
  // Comment blocks are counted as whole records of size bytes; head's records come first.
  int seen = static_cast<int>(f.head.size() / size);
  for (int row = 0; row < rows(table); ++row) {
    seen += static_cast<int>(f.rows[static_cast<std::size_t>(row)].before.size() / size) + 1;
    // A row's number is the count of its before records, plus everything earlier, plus one. For
    // example, with one header record, row 0 is record 2. Record 1 has already been passed, so the
    // check below returns -1; records in the tail reach the final -1.
    if (seen == record_number) return row;
    if (seen > record_number) return -1;
  }
  return -1;
}

}  // namespace shopedit
