// Saving whole or not at all: every failing call of the file layer and a
// kill before any call end with all the old files or all the new ones, a
// true message, and nothing left behind once recovered.

#include "shop/whole_save.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "faulty_disk.h"
#include "shop/file_io.h"
#include "shop/io_error.h"
#include "shop/shop_save.h"

namespace {

namespace fs = std::filesystem;
using shop_test::FaultyDisk;
using shop_test::Killed;
using Op = shop::Disk::Op;

// The order matches the ShopFileBytes fields parts, operations, machines and capacities; state()
// relies on it, and index 3 is Kapacity.txt.
const char* const kNames[] = {"Dily.txt", "Operace.txt", "Stroje.txt", "Kapacity.txt"};

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Each file gets a single line tagged with "old" or "new", so the bytes of any one file show which
// save wrote it.
shop::ShopFileBytes shop_of(const std::string& tag) {
  return {"/parts " + tag + "\r\n", "/operations " + tag + "\r\n", "/machines " + tag + "\r\n",
          "/capacities " + tag + "\r\n", true};
}

// How the folder starts: the four files old, or Kapacity.txt missing and
// Stroje.txt a symlink to a file in another folder.
enum class Start { plain, link_and_missing };

// Builds a temporary root holding the shop folder and a second folder for symlink targets. The
// destructor removes the whole root.
class Folder {
 public:
  explicit Folder(Start start) : start_(start) {
    // tmpfs where there is one: the saves sync hundreds of times.
    char tmpl[] = "/dev/shm/whole_save_XXXXXX";
    // Copies 23 bytes: the 22 characters of the /tmp template plus its terminating NUL. These fit
    // in the 27-byte array sized for the /dev/shm template.
    if (!fs::is_directory("/dev/shm")) std::memcpy(tmpl, "/tmp/whole_save_XXXXXX", 23);
    if (::mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp");
    root_ = tmpl;
    fs::create_directories(dir());
    fs::create_directories(elsewhere());
    const shop::ShopFileBytes old = shop_of("old");
    write_bytes(dir() / "Dily.txt", old.parts);
    write_bytes(dir() / "Operace.txt", old.operations);
    ::chmod((dir() / "Operace.txt").c_str(), 0640);
    if (start == Start::plain) {
      write_bytes(dir() / "Stroje.txt", old.machines);
      write_bytes(dir() / "Kapacity.txt", old.capacities);
    } else {
      // In this start, Stroje.txt is a symlink into the other folder, and Kapacity.txt is not
      // created.
      write_bytes(elsewhere() / "machines.txt", old.machines);
      fs::create_symlink(elsewhere() / "machines.txt", dir() / "Stroje.txt");
    }
  }
  ~Folder() { fs::remove_all(root_); }

  fs::path dir() const { return root_ / "shop"; }
  fs::path elsewhere() const { return root_ / "other"; }

  // "old" or "new" when the four files are all one or the other (a file
  // missing from the start counts as old while missing), else "mixed".
  std::string state() const {
    int old_files = 0, new_files = 0;
    const shop::ShopFileBytes old = shop_of("old"), now = shop_of("new");
    const std::string olds[] = {old.parts, old.operations, old.machines, old.capacities};
    const std::string news[] = {now.parts, now.operations, now.machines, now.capacities};
    for (int i = 0; i < 4; ++i) {
      const fs::path path = dir() / kNames[i];
      if (!fs::exists(path) && start_ == Start::link_and_missing && i == 3) {
        ++old_files;
        continue;
      }
      const std::string bytes = read_bytes(path);
      // Each comparison adds 1 when a file matches, so four matches make the folder all old or all
      // new.
      old_files += bytes == olds[i];
      new_files += bytes == news[i];
    }
    // This is checked before the old/new counts, so a save that replaced the symlink with a plain
    // file fails every expectation of "old" or "new".
    if (start_ == Start::link_and_missing && !fs::is_symlink(dir() / "Stroje.txt"))
      return "unlinked";
    if (old_files == 4) return "old";
    if (new_files == 4) return "new";
    return "mixed";
  }

  // Staging folders and anything else of a save, in both folders.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> found;
    for (const fs::path& folder : {dir(), elsewhere()}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string leaf = entry.path().filename().string();
        // The prefix ".vestra" is broader than a staging name. The lock file is excluded because
        // it may stay between saves.
        if (leaf.rfind(".vestra", 0) == 0 && leaf != shop::kLockFile) found.push_back(leaf);
      }
    }
    return found;
  }

 private:
  Start start_;
  fs::path root_;
};

// Each kind of file-layer call that FaultyDisk can be told to fail.
const Op kOps[] = {Op::open, Op::write,  Op::fsync, Op::rename,
                   Op::link, Op::unlink, Op::mkdir, Op::rmdir};

const char* op_name(Op op) {
  static const char* const names[] = {"open", "write",  "fsync", "rename",
                                      "link", "unlink", "mkdir", "rmdir"};
  // The names array is indexed by the enumerator's value, so it must stay in the order in which Op
  // declares its enumerators.
  return names[static_cast<int>(op)];
}

// A save of the four files, or of Operace.opt alone (replace_file).
void save_new(const Folder& folder, shop::Disk& disk, bool whole_shop) {
  if (whole_shop) {
    shop::save_shop_files(shop_of("new"), folder.dir(), disk);
  } else {
    shop::save_whole(folder.dir(), {{"Operace.txt", shop_of("new").operations, "Operace.txt"}},
                     disk);
  }
}

struct SaveCase {
  const char* name;
  Start start;
  bool whole_shop;
};
// Three setups: four plain files, a symlinked Stroje.txt with Kapacity.txt missing, and a one-file
// save.
const SaveCase kSetups[] = {{"four plain files", Start::plain, true},
                        {"a symlink and a new file", Start::link_and_missing, true},
                        {"one file", Start::plain, false}};

TEST(WholeSave, EveryFailingCallLeavesOldOrNewAndSaysWhich) {
  for (const SaveCase& setup : kSetups) {
    // A first, fault-free save counts how many calls of each kind a successful save makes; the
    // loops below then fail each of those calls in turn.
    FaultyDisk counter;
    {
      Folder folder(setup.start);
      save_new(folder, counter, setup.whole_shop);
      if (setup.whole_shop) {
        // The one-file setup skips this check because only Operace.txt changes, so state() would
        // report "mixed".
        ASSERT_EQ(folder.state(), "new");
      }
    }
    for (const Op op : kOps) {
      for (int k = 1; k <= counter.calls(op); ++k) {
        SCOPED_TRACE(std::string(setup.name) + ": " + op_name(op) + " #" + std::to_string(k));
        Folder folder(setup.start);
        const std::string before = read_bytes(folder.dir() / "Operace.txt");
        // Fails only the k-th call of this kind; every other call goes through.
        FaultyDisk disk(op, k);
        bool failed = false;
        try {
          save_new(folder, disk, setup.whole_shop);
        } catch (const shop::SaveError& error) {
          failed = true;
          // Every SaveError must report that nothing changed, which matches the "old" state
          // checked below.
          EXPECT_FALSE(error.changed());
          EXPECT_EQ(error.reason(), "Input/output error");
          EXPECT_TRUE(error.file() == "Dily.txt" || error.file() == "Operace.txt" ||
                      error.file() == "Stroje.txt" || error.file() == "Kapacity.txt" ||
                      error.file() == shop::kLockFile)
              << error.file();
        }
        const std::string after = read_bytes(folder.dir() / "Operace.txt");
        if (setup.whole_shop) {
          EXPECT_EQ(folder.state(), failed ? "old" : "new");
        } else {
          EXPECT_EQ(after, failed ? before : shop_of("new").operations);
        }
        // The mode stays 0640 whether the save failed or succeeded.
        EXPECT_EQ(fs::status(folder.dir() / "Operace.txt").permissions() & fs::perms::mask,
                  fs::perms(0640));
        // A staging folder left by a failed clean-up goes at the next start.
        const std::string state = folder.state();
        // Recovery must keep whichever outcome the save left and remove any staging folder it left
        // behind.
        shop::recover_saves(folder.dir());
        EXPECT_EQ(folder.state(), state);
        EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
      }
    }
  }
}

TEST(WholeSave, AKillAtAnyPointIsFinishedOrUndoneAtTheNextStart) {
  for (const SaveCase& setup : kSetups) {
    if (!setup.whole_shop) continue;
    FaultyDisk counter;
    {
      Folder folder(setup.start);
      save_new(folder, counter, true);
    }
    int finished = 0;
    // all_calls() counts calls of every kind, so each run stops the save before a different call.
    for (int k = 1; k <= counter.all_calls(); ++k) {
      SCOPED_TRACE(std::string(setup.name) + ": killed before call " + std::to_string(k));
      Folder folder(setup.start);
      FaultyDisk disk = FaultyDisk::killed_at(k);
      // Killed leaves the save with the folder as it was at that call, as after a crash.
      EXPECT_THROW(save_new(folder, disk, true), Killed);
      const std::string state = folder.state();
      // --check reports what the start will do, and writes nothing.
      const std::vector<std::string> reported = shop::interrupted_saves(folder.dir());
      EXPECT_EQ(folder.state(), state);
      const shop::Recovery recovery = shop::recover_saves(folder.dir());
      // Each reported entry matches one save that recovery finished, rolled back or cleaned.
      EXPECT_EQ(reported.size(), static_cast<std::size_t>(recovery.finished + recovery.rolled_back +
                                                          recovery.cleaned));
      const std::string recovered = folder.state();
      EXPECT_TRUE(recovered == "old" || recovered == "new") << recovered;
      if (recovery.finished > 0) {
        EXPECT_EQ(recovered, "new");
        EXPECT_NE(reported.front().find("dokončí"), std::string::npos);
        ++finished;
      }
      EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
    }
    // At least one kill must fall after the save's journal is written and before its renames;
    // otherwise the finishing path goes untested.
    EXPECT_GT(finished, 0) << "no kill fell between the journal and the renames";
  }
}

TEST(WholeSave, ASymlinkStaysALinkAndModeAndOwnerStay) {
  Folder folder(Start::link_and_missing);
  ::chmod((folder.elsewhere() / "machines.txt").c_str(), 0600);
  // Changing a file's owner needs root, so the owner checks run only as root.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown((folder.dir() / "Dily.txt").c_str(), 1234, 4321), 0);
  }
  shop::save_shop_files(shop_of("new"), folder.dir());
  EXPECT_EQ(folder.state(), "new");
  EXPECT_TRUE(fs::is_symlink(folder.dir() / "Stroje.txt"));
  // The new bytes go through the link into its target, and the target keeps its mode of 0600.
  EXPECT_EQ(read_bytes(folder.elsewhere() / "machines.txt"), shop_of("new").machines);
  EXPECT_EQ(fs::status(folder.elsewhere() / "machines.txt").permissions() & fs::perms::mask,
            fs::perms(0600));
  EXPECT_EQ(fs::status(folder.dir() / "Operace.txt").permissions() & fs::perms::mask,
            fs::perms(0640));
  if (root) {
    struct stat st;
    ASSERT_EQ(::stat((folder.dir() / "Dily.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 4321u);
  }
  EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
}

// Names someone could plant: the fixed temporary names of earlier versions
// and the lock file. Nothing is written through them.
TEST(WholeSave, PlantedSymlinksAreNeverFollowed) {
  Folder folder(Start::plain);
  const fs::path victim = folder.elsewhere() / "victim";
  write_bytes(victim, "keep");
  for (const char* name : kNames)
    fs::create_symlink(victim, folder.dir() / (std::string(name) + ".tmp"));
  shop::save_shop_files(shop_of("new"), folder.dir());
  EXPECT_EQ(folder.state(), "new");
  EXPECT_EQ(read_bytes(victim), "keep");

  Folder planted(Start::plain);
  // A lock file that is a symlink makes the save fail with SaveError before it writes anything.
  fs::create_symlink(victim, planted.dir() / shop::kLockFile);
  EXPECT_THROW(shop::save_shop_files(shop_of("new"), planted.dir()), shop::SaveError);
  EXPECT_EQ(planted.state(), "old");
  EXPECT_EQ(read_bytes(victim), "keep");
}

TEST(WholeSave, ASecondSaveWhileOneRunsIsRefusedWithAMessage) {
  Folder folder(Start::plain);
  write_bytes(folder.dir() / shop::kLockFile, "");
  const int held = ::open((folder.dir() / shop::kLockFile).c_str(), O_RDONLY | O_CLOEXEC);
  // Holds the exclusive flock as a running save would, so the save in the next call must be
  // refused.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  try {
    shop::save_whole(folder.dir(), {{"Dily.txt", "x", "Dily.txt"}}, shop::system_disk(), 0);
    FAIL() << "saved under another save's lock";
  } catch (const shop::SaveError& error) {
    EXPECT_EQ(error.file(), shop::kLockFile);
    EXPECT_NE(error.reason().find("jiné okno nebo program"), std::string::npos);
    EXPECT_FALSE(error.changed());
  }
  // Another save's staging folder is no leftover while that save runs.
  fs::create_directory(folder.dir() / ".vestra-save-live01");
  EXPECT_EQ(shop::recover_saves(folder.dir()).cleaned, 0);
  EXPECT_TRUE(shop::interrupted_saves(folder.dir()).empty());
  ::close(held);
  EXPECT_EQ(shop::interrupted_saves(folder.dir()).size(), 1u);
  EXPECT_EQ(shop::recover_saves(folder.dir()).cleaned, 1);
  EXPECT_EQ(folder.state(), "old");
}

TEST(WholeSave, AFileThatIsNoRegularFileStopsTheSaveBeforeAnything) {
  Folder folder(Start::plain);
  fs::remove(folder.dir() / "Kapacity.txt");
  // A directory in the place of Kapacity.txt; the check must stop the save before Dily.txt is
  // written.
  fs::create_directory(folder.dir() / "Kapacity.txt");
  try {
    shop::save_shop_files(shop_of("new"), folder.dir());
    FAIL() << "saved over a folder";
  } catch (const shop::SaveError& error) {
    EXPECT_EQ(error.file(), "Kapacity.txt");
    EXPECT_FALSE(error.changed());
  }
  EXPECT_EQ(read_bytes(folder.dir() / "Dily.txt"), shop_of("old").parts);
  EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
}

TEST(WholeSave, ReplaceFileKeepsOtherFilesAndLeavesNothingBehind) {
  Folder folder(Start::plain);
  // Only Operace.opt is written; the four shop files stay old, and no staging name is left.
  shop::replace_file(folder.dir() / "Operace.opt", "best", "Operace.opt");
  EXPECT_EQ(read_bytes(folder.dir() / "Operace.opt"), "best");
  EXPECT_EQ(folder.state(), "old");
  EXPECT_EQ(folder.leftovers(), std::vector<std::string>{});
}

}  // namespace
