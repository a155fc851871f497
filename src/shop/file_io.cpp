#include "shop/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "shop/whole_save.h"

namespace shop {

namespace {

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

File::File(const char* path, std::string_view name, Mode mode, std::size_t cap) : name_(name) {
  // O_NONBLOCK: opening a FIFO for reading would wait for a writer.
  const int flags = open_flags(mode) | (mode == Mode::kRead ? O_NONBLOCK : 0);
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw IoError::from_errno(name_, errno);
  fd_ = fd;
  if (mode != Mode::kRead) return;
  struct stat st;
  if (::fstat(fd_, &st) != 0) throw IoError::from_errno(name_, errno);
  if (S_ISDIR(st.st_mode)) throw IoError::from_errno(name_, EISDIR);
  if (!S_ISREG(st.st_mode))
    throw IoError(name_, "není obyčejný soubor (roura, zařízení nebo soket); nečte se");
  cap_ = cap;
  if (static_cast<std::uintmax_t>(st.st_size) > cap_) {
    throw IoError(name_, "soubor má " + std::to_string(st.st_size) + " bajtů, víc než mez " +
                             std::to_string(cap_) + " bajtů; nečte se");
  }
}

void File::too_long() const {
  throw IoError(name_, "soubor je delší než mez " + std::to_string(cap_) + " bajtů; nečte se");
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      cap_(other.cap_),
      taken_(other.taken_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    abandon();
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    cap_ = other.cap_;
    taken_ = other.taken_;
  }
  return *this;
}

std::size_t File::read(char* dst, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    // Never more than one byte past the cap: that byte proves the file is
    // longer than allowed.
    const std::size_t room = cap_ + 1 - taken_;
    const ssize_t got = ::read(fd_, dst + done, std::min(size - done, room));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw IoError::from_errno(name_, errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
    taken_ += static_cast<std::size_t>(got);
    if (taken_ > cap_) too_long();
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
  const int fd = std::exchange(fd_, -1);
  if (!close_fd(fd)) throw IoError::from_errno(name_, errno);
}

void File::abandon() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

std::string read_file(const std::filesystem::path& path, std::string_view name, std::size_t cap) {
  File file(path, name, File::Mode::kRead, cap);
  std::string text;
  char buffer[1 << 16];
  for (std::size_t got; (got = file.read(buffer, sizeof buffer)) > 0;) {
    text.append(buffer, got);
    if (got < sizeof buffer) break;
  }
  file.close();
  return text;
}

void replace_file(const std::filesystem::path& path, std::string_view bytes,
                  std::string_view name) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  save_whole(folder, {{path.filename().string(), bytes, std::string(name)}});
}

bool file_opens(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace shop
