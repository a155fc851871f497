#pragma once
// The plan on screen as a CSV file for a spreadsheet set to Czech: one row
// per operation in table order, `;` between fields, CR LF line ends, UTF-8
// with a byte order mark (the one file of the program not in windows-1250),
// a Czech header row. A field holding `;`, `"`, CR or LF is quoted, its `"`
// doubled.
//
// Columns: part, operation, group, machine (empty when not placed), start,
// end, duration, the operation's deadline, the part's due, the part's
// lateness, unfinished ("ano"/"ne"). Times are the record's numbers.

#include <string>

#include "plan/figures.h"

namespace plan {

std::string csv_of(const Figures& figures);

}  // namespace plan
