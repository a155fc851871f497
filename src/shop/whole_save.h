#pragma once
// Saving a set of files in one folder whole or not at all, and finishing or
// undoing a save that a kill or a power cut interrupted.
//
// A save, under the folder's lock file .vestra-lock (flock; it holds no
// data), first recovers any earlier interrupted save there, then:
//   1. makes a staging folder .vestra-save-XXXXXX (mode 0700, random name,
//      made with mkdir, so nothing planted can be followed) beside every
//      file's real place: a file that is a symlink is replaced at its
//      target, so the link stays a link;
//   2. writes every new file there (O_EXCL|O_NOFOLLOW), gives it the old
//      file's mode and, where the process may, its owner, and syncs it; with
//      more than one file it hard-links each old file there as a backup;
//   3. with more than one file, writes and syncs the journal `commit` (what
//      goes where): from here on the save counts as done;
//   4. renames the new files over the old ones; a failed rename writes
//      `abort` and renames the backups back, so the message "nothing
//      changed" is true;
//   5. removes the staging folders.
// A recovery (at vestra's start, and before every save) finds staging
// folders of saves that are not running: with a complete `commit` and no
// `abort` it finishes the renames, with `abort` it undoes the renames that
// were made, without `commit` nothing was renamed and it only removes them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shop/disk.h"

namespace shop {

inline constexpr const char* kLockFile = ".vestra-lock";
inline constexpr const char* kStagingPrefix = ".vestra-save-";
// How long a save waits for another one in the same folder to end.
inline constexpr int kLockWaitMs = 5000;

struct FileToSave {
  std::string leaf;        // the entry in the folder ("Dily.txt")
  std::string_view bytes;  // the whole new content
  std::string name;        // how messages name it (windows-1250)
};

// Replaces every file of `files` in `dir` with its bytes, all or none.
// Throws SaveError (file and reason) when it fails; changed() is false
// unless undoing a half-made save failed too, and the message says so.
// A lock held longer than lock_wait_ms by another save is refused.
void save_whole(const std::filesystem::path& dir, const std::vector<FileToSave>& files,
                Disk& disk = system_disk(), int lock_wait_ms = kLockWaitMs);

struct Recovery {
  int finished = 0;     // saves completed from their journal
  int rolled_back = 0;  // saves undone after a failed rename
  int cleaned = 0;      // saves that had renamed nothing: staging removed
};

// Finishes or removes every interrupted save in `dir`. Does nothing while
// another process is saving there. Throws IoError when it cannot.
Recovery recover_saves(const std::filesystem::path& dir, Disk& disk = system_disk());

// Interrupted saves in `dir`, one line each (UTF-8), without writing or
// locking anything: what the next start will do with each. Empty while a
// save is running there.
std::vector<std::string> interrupted_saves(const std::filesystem::path& dir);

}  // namespace shop
