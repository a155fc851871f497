#pragma once
// The whole run of lunor in one directory: create (or empty) lunor.prn, read
// lunor.txt, write the report of every permutation of its tasks.

#include <filesystem>
#include <ostream>

namespace permstudy {

// Returns the exit code: 0 when the report is complete, 1 after a bad or
// unreadable task file or a failed write; then one line on `err` names the
// file and what went wrong. The report file is created before the task file
// is read, so it exists (empty) even when the task file does not.
int run_lunor(const std::filesystem::path& dir, std::ostream& err);

}  // namespace permstudy
