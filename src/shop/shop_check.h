#pragma once
// The shop check: reads the four shop files as bytes, exactly as the loader
// would, and names every record that is read otherwise than its writer most
// likely meant (a shifted record, a typo in a part id or a machine group,
// broken calendars, ...). Findings are reports only: the tables are loaded
// as before whatever the check says.

#include <filesystem>
#include <string>
#include <vector>

namespace shop {

// Which file a finding is about; `results` is the vysl/ folder.
enum class ShopFile { parts, operations, machines, capacities, results };

// File name as the user sees it ("Dily.txt", ..., "vysl/").
const char* shop_file_name(ShopFile file);

struct Finding {
  ShopFile file = ShopFile::parts;
  int record = 0;     // 1-based record of the file (comments count); 0: the file as a whole
  int line = 0;       // 1-based line (CR LF counted) where it differs from `record`, else 0
  int slot = 0;       // table slot the record loads into (1-based); 0 when it loads into none
  std::string field;  // the field's name as in records.h ("partId", "from", ...), or empty
  std::string text;   // one sentence in Czech, windows-1250 bytes
};

// The raw bytes of the four files, and whether vysl/ exists beside them.
struct ShopFileBytes {
  std::string parts;
  std::string operations;
  std::string machines;
  std::string capacities;
  bool hasResultsFolder = true;
};

// Reads the four files of `dir`. Throws IoError (file and reason) when one
// cannot be read.
ShopFileBytes read_shop_file_bytes(const std::filesystem::path& dir);

// All findings, in file order (Dily, Operace, Stroje, Kapacity, vysl/).
// Never throws on any bytes.
std::vector<Finding> check_shop(const ShopFileBytes& files);

}  // namespace shop
