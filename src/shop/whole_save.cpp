#include "shop/whole_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include "shop/io_error.h"
#include "shop/system_reason.h"

namespace shop {

namespace {

constexpr const char* kCommit = "commit";
constexpr const char* kAbort = "abort";
constexpr const char* kPlan = "plan";
constexpr const char* kJournalMagic = "vestra-save 1";
constexpr std::size_t kJournalCap = 1 << 20;

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes and reports whether the close went well.
  bool close() { return ::close(std::exchange(fd_, -1)) == 0 || errno == EINTR; }

 private:
  int fd_;
};

[[noreturn]] void fail(const std::string& name, int errnum, bool changed = false) {
  throw SaveError(name, system_reason(errnum), changed);
}

std::string random_stage_leaf() {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device entropy;
  std::string leaf = kStagingPrefix;
  for (int i = 0; i < 6; ++i) leaf += kLetters[entropy() % kLetters.size()];
  return leaf;
}

std::string new_name(std::size_t i) { return "new-" + std::to_string(i); }
std::string old_name(std::size_t i) { return "old-" + std::to_string(i); }

// 0, or the errno of the failing write.
int write_all(Disk& disk, int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = disk.write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

int sync_fd(Disk& disk, int fd) {
  int result;
  do {
    result = disk.fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

bool exists_at(int dirfd, const std::string& name, struct stat* st = nullptr) {
  struct stat local;
  return ::fstatat(dirfd, name.c_str(), st != nullptr ? st : &local, AT_SYMLINK_NOFOLLOW) == 0;
}

Fd open_dir(Disk& disk, int at, const std::string& path) {
  return Fd(disk.open(at, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW, 0));
}

// A small file of the staging folder (journal, plan); nothing when absent.
std::optional<std::string> read_small(int dirfd, const char* name) {
  Fd fd(::openat(dirfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.ok()) return std::nullopt;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kJournalCap) return std::nullopt;
  }
  return text;
}

std::vector<std::string> split_nul(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
    fields.push_back(text.substr(start, end - start));
  return fields;
}

// A directory of the save: the shop folder itself, or the folder of a
// symlink's target. `path` is empty for the shop folder.
struct Place {
  std::string path;
  Fd owned;
  int fd = -1;
};

// A staging folder and the directory it lies in.
struct Stage {
  int place = 0;
  std::string leaf;
  Fd fd;
};

// One file of the save: where it really is, and what was staged for it.
struct Entry {
  std::string leaf;  // in the shop folder
  std::string name;
  int place = 0;
  std::string real_leaf;
  int stage = 0;
  bool has_old = false;
  struct stat old {};
  dev_t dev = 0;
  ino_t ino = 0;
};

struct Save {
  Disk& disk;
  std::vector<Place> places;
  std::vector<Stage> stages;
  std::vector<Entry> entries;

  int dir_fd(const Entry& e) const { return places[static_cast<std::size_t>(e.place)].fd; }
  int stage_fd(const Entry& e) const { return stages[static_cast<std::size_t>(e.stage)].fd.get(); }
};

// Undoes the renames that were made: an entry whose file is the staged
// inode gets its backup back (or is removed when there was no old file).
// Returns 0 or the errno of the first step that failed.
int roll_back(Save& save) {
  int first_error = 0;
  for (std::size_t i = 0; i < save.entries.size(); ++i) {
    const Entry& e = save.entries[i];
    struct stat now;
    if (save.stage_fd(e) < 0 || !exists_at(save.dir_fd(e), e.real_leaf, &now)) continue;
    if (now.st_dev != e.dev || now.st_ino != e.ino) continue;
    const int result = e.has_old ? save.disk.rename(save.stage_fd(e), old_name(i).c_str(),
                                                    save.dir_fd(e), e.real_leaf.c_str())
                                 : save.disk.unlink(save.dir_fd(e), e.real_leaf.c_str());
    if (result != 0 && first_error == 0) first_error = errno;
  }
  return first_error;
}

// Finishes the renames that are still to do. 0 or the first errno.
int roll_forward(Save& save) {
  for (std::size_t i = 0; i < save.entries.size(); ++i) {
    const Entry& e = save.entries[i];
    if (save.stage_fd(e) < 0 || !exists_at(save.stage_fd(e), new_name(i))) continue;
    if (save.disk.rename(save.stage_fd(e), new_name(i).c_str(), save.dir_fd(e),
                         e.real_leaf.c_str()) != 0)
      return errno;
  }
  return 0;
}

// Removes a staging folder with everything in it. 0 or the first errno.
int remove_stage(Disk& disk, int parent, const std::string& leaf) {
  Fd fd(::openat(parent, leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.ok()) return errno == ENOENT ? 0 : errno;
  int first_error = 0;
  const int listing = ::dup(fd.get());
  if (DIR* d = listing >= 0 ? ::fdopendir(listing) : nullptr) {
    ::rewinddir(d);  // the duplicate shares its position with fd
    std::vector<std::string> names;
    while (const dirent* item = ::readdir(d)) {
      const std::string n = item->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    for (const std::string& n : names) {
      if (disk.unlink(fd.get(), n.c_str()) != 0 && errno != ENOENT && first_error == 0)
        first_error = errno;
    }
  } else {
    if (listing >= 0) ::close(listing);
    first_error = errno;
  }
  fd = Fd();
  if (disk.rmdir(parent, leaf.c_str()) != 0 && errno != ENOENT && first_error == 0)
    first_error = errno;
  return first_error;
}

int remove_stages(Save& save) {
  int first_error = 0;
  // The shop folder's staging folder (index 0) holds the journal and the
  // plan: it goes last, so a kill meanwhile still finds the others.
  // It stays while another one could not be removed: its plan is how a
  // recovery finds that one.
  for (std::size_t s = save.stages.size(); s-- > 0;) {
    Stage& stage = save.stages[s];
    stage.fd = Fd();
    const int parent = save.places[static_cast<std::size_t>(stage.place)].fd;
    if ((s == 0 && first_error != 0) || parent < 0) continue;
    const int error = remove_stage(save.disk, parent, stage.leaf);
    if (error != 0 && first_error == 0) first_error = error;
  }
  for (const Place& place : save.places) sync_fd(save.disk, place.fd);
  return first_error;
}

// The lock of the folder, taken; an invalid Fd when another save holds it
// past wait_ms. create: make the lock file when missing.
Fd take_lock(Disk& disk, int dirfd, int wait_ms) {
  Fd fd(disk.open(dirfd, kLockFile, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0666));
  if (!fd.ok()) fail(kLockFile, errno);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) fail(kLockFile, errno);
  if (!S_ISREG(st.st_mode)) throw SaveError(kLockFile, "není obyčejný soubor; nic se neuložilo");
  for (int waited = 0;;) {
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) return fd;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) fail(kLockFile, errno);
    if (waited >= wait_ms) return Fd();
    const timespec pause{0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
    waited += 10;
  }
}

// Where a file of the folder really is: the folder itself, or for a symlink
// the folder of its final target. Adds a Place when that is a new folder.
void resolve(Save& save, const std::filesystem::path& dir, Entry& e) {
  struct stat st;
  const int dirfd = save.places[0].fd;
  e.place = 0;
  e.real_leaf = e.leaf;
  if (::fstatat(dirfd, e.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) fail(e.name, errno);
    return;
  }
  if (S_ISLNK(st.st_mode)) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath((dir / e.leaf).c_str(), nullptr),
                                                     &std::free);
    if (!real) {
      if (errno == ENOENT)
        throw SaveError(e.name,
                        "symbolický odkaz vede na soubor, který neexistuje; nic se neuložilo");
      fail(e.name, errno);
    }
    const std::filesystem::path target(real.get());
    Fd folder = open_dir(save.disk, AT_FDCWD, target.parent_path().string());
    if (!folder.ok()) fail(e.name, errno);
    struct stat folder_st, main_st;
    ::fstat(folder.get(), &folder_st);
    ::fstat(dirfd, &main_st);
    e.real_leaf = target.filename().string();
    if (folder_st.st_dev != main_st.st_dev || folder_st.st_ino != main_st.st_ino) {
      e.place = -1;
      for (std::size_t p = 1; p < save.places.size(); ++p) {
        if (save.places[p].path == target.parent_path().string()) e.place = static_cast<int>(p);
      }
      if (e.place < 0) {
        e.place = static_cast<int>(save.places.size());
        Place place;
        place.path = target.parent_path().string();
        place.fd = folder.get();
        place.owned = std::move(folder);
        save.places.push_back(std::move(place));
      }
    }
    if (::fstatat(save.dir_fd(e), e.real_leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      fail(e.name, errno);
  }
  if (S_ISDIR(st.st_mode)) fail(e.name, EISDIR);
  if (!S_ISREG(st.st_mode)) throw SaveError(e.name, "není obyčejný soubor; nic se neuložilo");
  e.has_old = true;
  e.old = st;
}

// Makes the staging folder of every place; the plan in the shop folder's
// one lists the others before they exist, so a recovery finds them.
void make_stages(Save& save, const std::string& who) {
  Fd plan;
  for (std::size_t p = 0; p < save.places.size(); ++p) {
    Stage stage;
    stage.place = static_cast<int>(p);
    stage.leaf = random_stage_leaf();
    if (p > 0) {
      if (!plan.ok()) {
        plan = Fd(save.disk.open(save.stages[0].fd.get(), kPlan,
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND, 0600));
        if (!plan.ok()) fail(who, errno);
      }
      std::string record = save.places[p].path;
      record += '\0';
      record += stage.leaf;
      record += '\0';
      if (int error = write_all(save.disk, plan.get(), record); error != 0) fail(who, error);
      if (int error = sync_fd(save.disk, plan.get()); error != 0) fail(who, error);
    }
    // A random name: on a clash with anything, planted or not, try another
    // (only in the shop folder, where no plan names it yet).
    for (int attempt = 1;; ++attempt) {
      if (save.disk.mkdir(save.places[p].fd, stage.leaf.c_str(), 0700) == 0) break;
      if (errno != EEXIST || p > 0 || attempt == 100) fail(who, errno);
      stage.leaf = random_stage_leaf();
    }
    save.stages.push_back(std::move(stage));
    Stage& made = save.stages.back();
    made.fd = open_dir(save.disk, save.places[p].fd, made.leaf);
    if (!made.fd.ok()) fail(who, errno);
  }
}

// Copies the old file into the staging folder when it cannot be linked
// there (a file system without hard links, or links of others' files
// forbidden). 0 or errno.
int copy_backup(Save& save, const Entry& e, const std::string& to) {
  Fd from(::openat(save.dir_fd(e), e.real_leaf.c_str(),
                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!from.ok()) return errno;
  Fd copy(save.disk.open(save.stage_fd(e), to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW,
                         e.old.st_mode & 07777));
  if (!copy.ok()) return errno;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(from.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    if (int error = write_all(save.disk, copy.get(), std::string_view(buffer, got)); error != 0)
      return error;
  }
  if (::fchown(copy.get(), e.old.st_uid, e.old.st_gid) == 0)
    ::fchmod(copy.get(), e.old.st_mode & 07777);
  if (int error = sync_fd(save.disk, copy.get()); error != 0) return error;
  return copy.close() ? 0 : errno;
}

void stage_file(Save& save, std::size_t i, std::string_view bytes, bool backup) {
  Entry& e = save.entries[i];
  Fd fd(save.disk.open(save.stage_fd(e), new_name(i).c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666));
  if (!fd.ok()) fail(e.name, errno);
  if (int error = write_all(save.disk, fd.get(), bytes); error != 0) fail(e.name, error);
  if (e.has_old) {
    // The owner where the process may set it (root, or a group of its own);
    // the mode always, after the owner, which may clear set-id bits.
    if (e.old.st_uid != ::geteuid() || e.old.st_gid != ::getegid()) {
      if (::fchown(fd.get(), e.old.st_uid, e.old.st_gid) != 0 &&
          ::fchown(fd.get(), static_cast<uid_t>(-1), e.old.st_gid) != 0) {
        // Neither: the new file keeps the saving user and group.
      }
    }
    if (::fchmod(fd.get(), e.old.st_mode & 07777) != 0) fail(e.name, errno);
  }
  if (int error = sync_fd(save.disk, fd.get()); error != 0) fail(e.name, error);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) fail(e.name, errno);
  e.dev = st.st_dev;
  e.ino = st.st_ino;
  if (!fd.close()) fail(e.name, errno);
  if (backup && e.has_old) {
    const std::string to = old_name(i);
    if (save.disk.link(save.dir_fd(e), e.real_leaf.c_str(), save.stage_fd(e), to.c_str()) != 0) {
      const int error = errno;
      if (error != EPERM && error != EMLINK && error != EOPNOTSUPP) fail(e.name, error);
      if (int copied = copy_backup(save, e, to); copied != 0) fail(e.name, copied);
    }
  }
}

std::string journal_of(const Save& save) {
  std::string text = kJournalMagic;
  text += '\0';
  const auto field = [&text](const std::string& value) {
    text += value;
    text += '\0';
  };
  field(std::to_string(save.entries.size()));
  for (const Entry& e : save.entries) {
    const Stage& stage = save.stages[static_cast<std::size_t>(e.stage)];
    field(e.leaf);
    field(save.places[static_cast<std::size_t>(e.place)].path);
    field(e.real_leaf);
    field(save.places[static_cast<std::size_t>(stage.place)].path);
    field(stage.leaf);
    field(e.has_old ? "1" : "0");
    field(std::to_string(e.dev));
    field(std::to_string(e.ino));
  }
  field("END");
  return text;
}

void write_marker(Save& save, const char* marker, std::string_view bytes, const std::string& who) {
  const int stage = save.stages[0].fd.get();
  Fd fd(save.disk.open(stage, marker, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
  if (!fd.ok()) fail(who, errno);
  if (int error = write_all(save.disk, fd.get(), bytes); error != 0) fail(who, error);
  if (int error = sync_fd(save.disk, fd.get()); error != 0) fail(who, error);
  if (!fd.close()) fail(who, errno);
  if (int error = sync_fd(save.disk, stage); error != 0) fail(who, error);
}

// --- recovery ---

struct Interrupted {
  bool committed = false;
  bool aborted = false;
};

Interrupted inspect(int stage_fd) {
  Interrupted state;
  if (const auto journal = read_small(stage_fd, kCommit)) {
    const std::vector<std::string> fields = split_nul(*journal);
    state.committed =
        fields.size() >= 3 && fields.front() == kJournalMagic && fields.back() == "END";
  }
  state.aborted = exists_at(stage_fd, kAbort);
  return state;
}

bool plain_leaf(const std::string& leaf) {
  return !leaf.empty() && leaf != "." && leaf != ".." && leaf.find('/') == std::string::npos;
}

bool stage_leaf(const std::string& leaf) {
  return plain_leaf(leaf) && leaf.rfind(kStagingPrefix, 0) == 0;
}

[[noreturn]] void unclear(const std::string& leaf, const std::string& why) {
  throw IoError(leaf, "přerušené ukládání nelze dokončit (" + why + "); složku nechávám, jak je");
}

// Rebuilds the Save of an interrupted one from its plan and journal, checking
// that every path leads where the folder's own names lead now.
Save reload(Disk& disk, int dirfd, const std::filesystem::path& dir, const std::string& leaf) {
  Save save{disk, {}, {}, {}};
  Place main;
  main.fd = dirfd;
  save.places.push_back(std::move(main));
  Stage first;
  first.leaf = leaf;
  first.fd = open_dir(disk, dirfd, leaf);
  if (!first.fd.ok()) fail(leaf, errno);
  save.stages.push_back(std::move(first));
  const auto place_of = [&](const std::string& path) {
    for (std::size_t p = 0; p < save.places.size(); ++p)
      if (save.places[p].path == path) return static_cast<int>(p);
    Place place;
    place.path = path;
    place.owned = open_dir(disk, AT_FDCWD, path);
    place.fd = place.owned.get();
    save.places.push_back(std::move(place));
    return static_cast<int>(save.places.size() - 1);
  };
  if (const auto plan = read_small(save.stages[0].fd.get(), kPlan)) {
    const std::vector<std::string> fields = split_nul(*plan);
    for (std::size_t k = 0; k + 1 < fields.size(); k += 2) {
      if (fields[k].empty() || fields[k][0] != '/' || !stage_leaf(fields[k + 1]))
        unclear(leaf, "plán ukazuje mimo");
      Stage stage;
      stage.place = place_of(fields[k]);
      stage.leaf = fields[k + 1];
      if (save.places[static_cast<std::size_t>(stage.place)].fd >= 0)
        stage.fd =
            open_dir(disk, save.places[static_cast<std::size_t>(stage.place)].fd, stage.leaf);
      save.stages.push_back(std::move(stage));
    }
  }
  const auto journal = read_small(save.stages[0].fd.get(), kCommit);
  if (!journal) return save;
  const std::vector<std::string> fields = split_nul(*journal);
  if (fields.size() < 3 || fields.front() != kJournalMagic || fields.back() != "END") return save;
  const std::size_t count = std::strtoul(fields[1].c_str(), nullptr, 10);
  if (fields.size() != 3 + count * 8) unclear(leaf, "poškozený deník");
  for (std::size_t i = 0; i < count; ++i) {
    const std::string* f = &fields[2 + i * 8];
    Entry e;
    e.leaf = f[0];
    e.name = f[0];
    e.real_leaf = f[2];
    if (!plain_leaf(e.leaf) || !plain_leaf(e.real_leaf)) unclear(leaf, "deník ukazuje mimo");
    if (f[1].empty()) {
      if (e.real_leaf != e.leaf) unclear(leaf, "deník ukazuje mimo");
      e.place = 0;
    } else {
      // A target outside the folder only where the folder's symlink leads.
      std::unique_ptr<char, decltype(&std::free)> real(::realpath((dir / e.leaf).c_str(), nullptr),
                                                       &std::free);
      if (!real || std::filesystem::path(real.get()) != std::filesystem::path(f[1]) / e.real_leaf)
        unclear(leaf, e.leaf + " už nevede tam, kam při ukládání");
      e.place = place_of(f[1]);
    }
    e.stage = -1;
    for (std::size_t s = 0; s < save.stages.size(); ++s) {
      const Stage& stage = save.stages[s];
      if (stage.leaf == f[4] && save.places[static_cast<std::size_t>(stage.place)].path == f[3])
        e.stage = static_cast<int>(s);
    }
    // A staging folder that the plan no longer names was removed with all it
    // held: that entry has nothing left to do.
    if (e.stage < 0) {
      Place nowhere;
      nowhere.path = "\n";  // no path: matches nothing and is never opened
      save.places.push_back(std::move(nowhere));
      Stage gone;
      gone.place = static_cast<int>(save.places.size() - 1);
      gone.leaf = f[4];
      save.stages.push_back(std::move(gone));
      e.stage = static_cast<int>(save.stages.size() - 1);
    }
    if (save.places[static_cast<std::size_t>(e.place)].fd < 0) unclear(leaf, "chybí " + f[1]);
    e.has_old = f[5] == "1";
    e.dev = static_cast<dev_t>(std::strtoull(f[6].c_str(), nullptr, 10));
    e.ino = static_cast<ino_t>(std::strtoull(f[7].c_str(), nullptr, 10));
    save.entries.push_back(std::move(e));
  }
  return save;
}

std::vector<std::string> stage_leaves(int dirfd) {
  std::vector<std::string> leaves;
  const int listing = ::dup(dirfd);
  DIR* d = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (d == nullptr) {
    if (listing >= 0) ::close(listing);
    return leaves;
  }
  ::rewinddir(d);  // the duplicate shares its position with dirfd
  while (const dirent* item = ::readdir(d)) {
    const std::string leaf = item->d_name;
    struct stat st;
    if (stage_leaf(leaf) && ::fstatat(dirfd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(st.st_mode))
      leaves.push_back(leaf);
  }
  ::closedir(d);
  return leaves;
}

void recover_locked(Disk& disk, int dirfd, const std::filesystem::path& dir, Recovery& result) {
  for (const std::string& leaf : stage_leaves(dirfd)) {
    Save save = reload(disk, dirfd, dir, leaf);
    const Interrupted state = inspect(save.stages[0].fd.get());
    if (state.committed && !state.aborted) {
      if (int error = roll_forward(save); error != 0) throw IoError::from_errno(leaf, error);
      ++result.finished;
    } else if (state.committed) {
      if (int error = roll_back(save); error != 0) throw IoError::from_errno(leaf, error);
      ++result.rolled_back;
    } else {
      ++result.cleaned;
    }
    for (const Place& place : save.places)
      if (place.fd >= 0) sync_fd(disk, place.fd);
    if (int error = remove_stages(save); error != 0) throw IoError::from_errno(leaf, error);
  }
}

}  // namespace

void save_whole(const std::filesystem::path& dir_in, const std::vector<FileToSave>& files,
                Disk& disk, int lock_wait_ms) {
  if (files.empty()) return;
  const std::filesystem::path dir = dir_in.empty() ? std::filesystem::path(".") : dir_in;
  const std::string& who = files.front().name;
  Save save{disk, {}, {}, {}};
  Place main;
  // The folder itself may be reached through a link (/proc/self/fd/N for a
  // name that is not UTF-8); only what lies in it is never followed.
  main.owned = Fd(disk.open(AT_FDCWD, dir.c_str(), O_RDONLY | O_DIRECTORY, 0));
  if (!main.owned.ok()) fail(who, errno);
  main.fd = main.owned.get();
  save.places.push_back(std::move(main));
  const int dirfd = save.places[0].fd;

  Fd lock = take_lock(disk, dirfd, lock_wait_ms);
  if (!lock.ok())
    throw SaveError(kLockFile,
                    "do složky právě ukládá jiné okno nebo program; nic se neuložilo, zkuste to "
                    "znovu");
  Recovery earlier;
  try {
    recover_locked(disk, dirfd, dir, earlier);
  } catch (const SaveError&) {
    throw;
  } catch (const IoError& error) {
    throw SaveError(error.file(), error.reason());
  }

  for (const FileToSave& file : files) {
    Entry e;
    e.leaf = file.leaf;
    e.name = file.name;
    save.entries.push_back(std::move(e));
  }
  for (Entry& e : save.entries) resolve(save, dir, e);

  const bool several = files.size() > 1;
  try {
    make_stages(save, who);
    for (Entry& e : save.entries) {
      for (std::size_t s = 0; s < save.stages.size(); ++s)
        if (save.stages[s].place == e.place) e.stage = static_cast<int>(s);
    }
    for (std::size_t i = 0; i < files.size(); ++i) stage_file(save, i, files[i].bytes, several);
    for (const Stage& stage : save.stages)
      if (int error = sync_fd(disk, stage.fd.get()); error != 0) fail(who, error);
    if (several) write_marker(save, kCommit, journal_of(save), who);
  } catch (const SaveError&) {
    remove_stages(save);
    throw;
  }

  for (std::size_t i = 0; i < save.entries.size(); ++i) {
    const Entry& e = save.entries[i];
    if (disk.rename(save.stage_fd(e), new_name(i).c_str(), save.dir_fd(e), e.real_leaf.c_str()) ==
        0)
      continue;
    const int errnum = errno;
    if (i == 0) {
      remove_stages(save);
      fail(e.name, errnum);
    }
    // Some files are new already: the decision to undo goes to the disk
    // first, so a kill from here on also ends with the old files.
    try {
      write_marker(save, kAbort, {}, who);
    } catch (const SaveError&) {
    }
    if (int error = roll_back(save); error != 0) {
      throw SaveError(e.name,
                      system_reason(errnum) + "; vrácení už uložených souborů selhalo (" +
                          system_reason(error) + "), dokončí je příští spuštění vestry",
                      true);
    }
    for (const Place& place : save.places) sync_fd(disk, place.fd);
    remove_stages(save);
    fail(e.name, errnum);
  }
  // Done: what is left to tidy does not change the outcome, and a staging
  // folder that could not be removed goes at the next start.
  for (const Place& place : save.places) sync_fd(disk, place.fd);
  remove_stages(save);
}

Recovery recover_saves(const std::filesystem::path& dir_in, Disk& disk) {
  const std::filesystem::path dir = dir_in.empty() ? std::filesystem::path(".") : dir_in;
  Recovery result;
  Fd dirfd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dirfd.ok()) throw IoError::from_errno(dir.string(), errno);
  // Nothing to do: no lock file is made.
  if (stage_leaves(dirfd.get()).empty()) return result;
  Fd lock = take_lock(disk, dirfd.get(), 0);
  if (!lock.ok()) return result;  // a save is running; its folder is no leftover
  recover_locked(disk, dirfd.get(), dir, result);
  return result;
}

std::vector<std::string> interrupted_saves(const std::filesystem::path& dir_in) {
  const std::filesystem::path dir = dir_in.empty() ? std::filesystem::path(".") : dir_in;
  std::vector<std::string> lines;
  Fd dirfd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dirfd.ok()) return lines;
  const std::vector<std::string> leaves = stage_leaves(dirfd.get());
  if (leaves.empty()) return lines;
  Fd lock(::openat(dirfd.get(), kLockFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (lock.ok() && ::flock(lock.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    return lines;  // a save is running
  for (const std::string& leaf : leaves) {
    Fd stage(::openat(dirfd.get(), leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const Interrupted state = stage.ok() ? inspect(stage.get()) : Interrupted{};
    std::string line = leaf + "/: přerušené ukládání; ";
    if (state.committed && !state.aborted)
      line += "příští spuštění vestry je dokončí (soubory dílny budou nové)";
    else if (state.committed)
      line += "příští spuštění vestry je vrátí (soubory dílny zůstanou staré)";
    else
      line += "nic se nepřejmenovalo, příští spuštění vestry složku uklidí";
    lines.push_back(line);
  }
  return lines;
}

}  // namespace shop
