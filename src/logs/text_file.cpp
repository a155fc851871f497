#include "logs/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "shop/io_error.h"

namespace ui {

namespace {
constexpr std::size_t kFlushAt = 64 * 1024;
}

void TextFile::open(const std::filesystem::path& path, std::string name, Mode mode) {
  abandon();
  name_ = std::move(name);
  const int flags = O_WRONLY | O_CLOEXEC | (mode == Mode::kCreate ? O_CREAT | O_TRUNC : O_APPEND);
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw shop::IoError::from_errno(name_, errno);
  fd_ = fd;
}

void TextFile::write_line(std::string_view line) {
  if (!is_open()) throw shop::IoError(name_, "File not open");
  buffer_.append(line);
  buffer_.append("\r\n");
  if (buffer_.size() >= kFlushAt) write_out();
}

void TextFile::flush() {
  if (!is_open()) throw shop::IoError(name_, "File not open");
  write_out();
}

void TextFile::close() {
  if (!is_open()) throw shop::IoError(name_, "File not open");
  try {
    write_out();
  } catch (...) {
    abandon();
    throw;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw shop::IoError::from_errno(name_, errno);
}

void TextFile::abandon() {
  if (fd_ >= 0) {
    // Lines written before the failure still belong in the file.
    try {
      write_out();
    } catch (const shop::IoError&) {
    }
    ::close(fd_);
  }
  buffer_.clear();
  fd_ = -1;
}

void TextFile::write_out() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t put = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      const int errnum = errno;
      buffer_.erase(0, done);
      throw shop::IoError::from_errno(name_, errnum);
    }
    done += static_cast<std::size_t>(put);
  }
  buffer_.clear();
}

}  // namespace ui
