#pragma once
// The shop check: reads the four shop files as bytes, exactly as the loader
// would, and names every record that is read otherwise than its writer most
// likely meant (a shifted record, a typo in a part id or a machine group,
// broken calendars, ...). Findings are reports only: the tables are loaded
// as before whatever the check says.
//
// Cost: one pass over the bytes plus a few walks over at most 140 loaded
// records; a few microseconds for a full shop, so an editor may run it on
// every keystroke.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shop/io_error.h"
#include "shop/rules.h"
#include "shop/shop_file_bytes.h"

namespace shop {

// Which file a finding is about; `results` is the vysl/ folder.
enum class ShopFile { kParts, kOperations, kMachines, kCapacities, kResults };

// File name as the user sees it ("Dily.txt", ..., "vysl/").
const char* shop_file_name(ShopFile file);

// What a finding is about; lets a caller pick the ones that explain a result.
enum class FindingKind {
  kShifted,                 // CR LF not where the width puts it: records read shifted
  kLastLineUnread,          // a last line without CR LF (or too short), never read
  kPastLimit,               // data records past the table's limit, never read
  kNotDigits,               // a digit field holding other characters (blanks too)
  kNoneTime,                // a deadline or due of 999
  kPartSlot,                // part id other than "D" + its slot number
  kUnknownPart,             // an operation's part id names no part
  kOperationOrder,          // a part's operations not consecutive / numbers off
  kPartWithoutOperations,   // a part with no operation
  kGroupWithoutMachine,     // an operation's machine group that no machine has
  kStartNotZero,            // an operation already marked as placed
  kDuplicateMachine,        // a machine name given twice
  kMachineWithoutInterval,  // a machine with no capacity interval
  kUnknownMachine,          // a capacity record naming no machine
  kBrokenInterval,          // an interval from after to, overlapping, out of order
  kWorkBeyondTime,          // a group's work exceeds its machines' time in 000-999
  kNoResultsFolder,         // vysl/ missing
};

struct Finding {
  ShopFile file = ShopFile::kParts;
  int record = 0;     // 1-based record of the file (comments count); 0: the file as a whole
  int line = 0;       // 1-based line (CR LF counted) where it differs from `record`, else 0
  int slot = 0;       // table slot the record loads into (1-based); 0 when it loads into none
  std::string field;  // the field's name as in records.h ("partId", "from", ...), or empty
  std::string text;   // one sentence in Czech, windows-1250 bytes
  FindingKind kind = FindingKind::kShifted;
};

// All findings, in file order (Dily, Operace, Stroje, Kapacity, vysl/).
// Never throws on any bytes.
std::vector<Finding> check_shop(const ShopFileBytes& files);

// The finding that explains a violation the rules found in tables loaded
// from these files: the shift its record is read in, else its own finding.
// A repeated part id is named as the part off its slot. Nothing when the
// files hold no such record.
std::optional<Finding> finding_for(const ShopFileBytes& files, const rules::Violation& violation);

// A violation named by its table slot, as a refusal of the loaded tables
// reads ("operace 7: není další operací svého dílu"); windows-1250 bytes.
// Words the rules a model of the shop relies on (numbers, part ids, chains);
// any other only by its table and slot.
std::string slot_text(const rules::Violation& violation);

// The check of a folder: the findings, or the error that kept a file from
// being read (then no findings). Never throws IoError.
struct FolderCheck {
  std::vector<Finding> findings;
  std::optional<IoError> error;
};
FolderCheck check_shop_folder(const std::filesystem::path& dir);

// "Operace.txt:7: text", "Stroje.txt:5 (řádek 4): text" or "vysl/: text";
// windows-1250 bytes.
std::string finding_line(const Finding& finding);

// "Dílna: bez nálezů", "Dílna: 1 nález", "Dílna: 3 nálezy", "Dílna: 7 nálezů";
// windows-1250 bytes.
std::string findings_summary(std::size_t count);

}  // namespace shop
