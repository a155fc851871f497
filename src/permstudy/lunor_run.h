#pragma once
// The whole run of lunor in one directory: read and check lunor.txt, then
// create (or empty) lunor.prn and write the report of every permutation of its
// tasks.

#include <filesystem>
#include <ostream>

namespace permstudy {

// Returns the exit code: 0 when the report is complete, 1 after a bad or
// unreadable task file or a failed write; then one line on `err` names the
// file and what went wrong. The report file is created only after the whole
// task file has been read and found good, so a missing or bad task file
// leaves an existing lunor.prn as it was, and creates none.
int run_lunor(const std::filesystem::path& dir, std::ostream& err);

}  // namespace permstudy
