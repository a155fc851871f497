#pragma once
// The shop check's walk: the four files' bytes read record by record as the
// loader reads them, with the line each record stands on, and the findings
// about the layout itself (records read shifted, a last line never read,
// records past the table's limit). Used by the check only.

#include <string_view>
#include <vector>

#include "shop/format.h"
#include "shop/shop_check.h"

namespace shop::check {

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
  ShopFile file = ShopFile::kParts;
  std::vector<Record> records;  // every record the loader reads, comments included
  std::vector<int> slots;       // slot - 1 -> index into records
  const Record& slot(int s) const { return records[static_cast<std::size_t>(slots[s - 1])]; }
  int count() const { return static_cast<int>(slots.size()); }
};

// Walks one file's bytes and appends its layout findings to `findings`.
LoadedFile walk_file(ShopFile file, std::string_view bytes, const format::File& format,
                     std::vector<Finding>& findings);

}  // namespace shop::check
