#pragma once
// A job-shop instance in the usual text format turned into the bytes of a
// shop: the first line holds the number of jobs and of machines, then one line
// per job with its machine-duration pairs (machines numbered from 0), and
// nothing after the last job's line. Lines end with LF or CR LF; words are
// digits alone, separated by blanks or tabs; blank lines and lines starting
// with '#' are skipped. tools/jobshop_to_shop.py reads the same grammar.
//
// Job j becomes part D(j+1) with its operations 1, 2, ... in route order, on
// the group Mmm of machine mm. Every machine Mmm is free from 001 and has one
// interval 001-999 (start 000 means "not placed" in the files). An
// operation's deadline is its part's due minus the work that follows it in
// the part, at least 001. Each file starts with one comment record.

#include <filesystem>
#include <string>
#include <string_view>

#include "shop/refusal.h"
#include "shop/shop_check.h"

namespace shop {

struct DueChoice {
  enum class Kind { kSame, kFactor };
  Kind kind = Kind::kSame;
  int due = 0;             // Kind::kSame: the due time of every part
  int factor_tenths = 15;  // Kind::kFactor: due = factor_tenths / 10 x the part's work, rounded
};

struct ImportResult {
  ShopFileBytes files;  // hasResultsFolder is left true: the caller makes vysl/
  Refusal refusal;      // none when the instance fits a shop
};

// Every value is checked against its field before any byte is produced: at
// most 10 jobs, 10 machines and 50 operations, durations 00-99, dues
// 001-998, at most 998 units of work per machine.
// The first value that does not fit is the refusal (with the job and
// operation where it matters), and the files stay empty.
ImportResult import_jobshop(std::string_view text, const DueChoice& due);

// The bytes of an instance file: a regular file of at most kInstanceCap
// bytes, else IoError naming `name` (and the size and the cap).
std::string read_jobshop_instance(const std::filesystem::path& path, std::string_view name);

}  // namespace shop
