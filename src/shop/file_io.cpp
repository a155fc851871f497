/*
 * File wraps one descriptor: open, read, write, fsync and close each retry on EINTR and turn any
 * other failure into an IoError that carries the name the user knows the file by. A File owns its
 * descriptor; a move hands it over and leaves -1 behind, and the destructor or abandon closes it
 * silently. read_file reads a whole file through one File. replace_file writes a randomly named
 * temporary in the target's folder and renames it over the target, removing the temporary on
 * failure. file_opens only probes whether an open succeeds.
 */
#include "shop/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <utility>

namespace shop {

namespace {

// kCreate truncates an existing file; kAppend has no O_CREAT, so its file must already exist. The
// trailing return is reached only for a value outside the enum.
int open_flags(File::Mode mode) {
  switch (mode) {
    case File::Mode::kRead:
      return O_RDONLY;
    case File::Mode::kCreate:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case File::Mode::kAppend:
      return O_WRONLY | O_APPEND;
  }
  return O_RDONLY;
}

// A close interrupted by a signal has still released the descriptor.
bool close_fd(int fd) { return ::close(fd) == 0 || errno == EINTR; }

}  // namespace

File::File(const char* path, std::string_view name, Mode mode) : name_(name) {
  int fd;
  do {
    fd = ::open(path, open_flags(mode) | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw IoError::from_errno(name_, errno);
  fd_ = fd;
}

File File::create_temporary(const std::filesystem::path& folder, std::string_view name,
                            std::filesystem::path& path) {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device entropy;
  // Only EEXIST, a name already taken, leads to another name; any other error, or a clash on the
  // 100th attempt, throws.
  for (int attempt = 1;; ++attempt) {
    std::string leaf = ".vestra-";
    // Six characters out of 62 give 62^6, about 5.7e10, possible names per folder.
    for (int i = 0; i < 6; ++i) leaf += kLetters[entropy() % kLetters.size()];
    path = folder / leaf;
    int fd;
    do {
      // O_EXCL makes the open fail on an existing name instead of opening that file.
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) return File(fd, name);
    if (errno != EEXIST || attempt == 100) throw IoError::from_errno(std::string(name), errno);
  }
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // Any descriptor this object already owns is closed before it takes other's, so it is not
    // leaked.
    abandon();
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
  }
  return *this;
}

std::size_t File::read(char* dst, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd_, dst + done, size - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw IoError::from_errno(name_, errno);
    }
    // A read of 0 bytes is the end of the file; only then does the loop return fewer bytes than
    // asked.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void File::write(std::string_view bytes, std::size_t* written) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      const int errnum = errno;
      if (written != nullptr) *written = done;
      throw IoError::from_errno(name_, errnum);
    }
    done += static_cast<std::size_t>(put);
  }
  if (written != nullptr) *written = done;
}

void File::sync() {
  int result;
  do {
    result = ::fsync(fd_);
  } while (result != 0 && errno == EINTR);
  if (result != 0) throw IoError::from_errno(name_, errno);
}

void File::close() {
  // fd_ is cleared before the close, so the File counts as closed even when close throws, and the
  // destructor does not close the number again.
  const int fd = std::exchange(fd_, -1);
  if (!close_fd(fd)) throw IoError::from_errno(name_, errno);
}

void File::abandon() {
  // Errors of this close are ignored; the descriptor is given up either way.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

std::string read_file(const std::filesystem::path& path, std::string_view name) {
  File file(path, name, File::Mode::kRead);
  std::string text;
  char buffer[1 << 16];
  // A chunk shorter than the buffer means File::read reached the end, which saves one more read: a
  // 70000-byte file gives 65536, then 4464, and stops.
  for (std::size_t got; (got = file.read(buffer, sizeof buffer)) > 0;) {
    text.append(buffer, got);
    if (got < sizeof buffer) break;
  }
  file.close();
  return text;
}

void replace_file(const std::filesystem::path& path, std::string_view bytes,
                  std::string_view name) {
  // A short name of its own: the target's name with a suffix could pass the
  // file system's limit on a name's length, and a fixed name could be a file
  // of the user's. Every error names the file being replaced: that is the
  // one the user knows.
  std::filesystem::path temp;
  // The temporary sits in the target's own folder, so the rename stays within one file system.
  File file = File::create_temporary(path.parent_path(), name, temp);
  try {
    file.write(bytes);
    // The temporary is closed, and that close checked, before it takes the target's name.
    file.close();
    if (::rename(temp.c_str(), path.c_str()) != 0) {
      throw IoError::from_errno(std::string(name), errno);
    }
  } catch (const IoError&) {
    // abandon does nothing when close already ran; the temporary is then unlinked, its result
    // unchecked, and the IoError rethrown unchanged.
    file.abandon();
    ::unlink(temp.c_str());
    throw;
  }
}

bool file_opens(const std::filesystem::path& path) {
  // The file is opened read-only only to test, and the descriptor is closed at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace shop
