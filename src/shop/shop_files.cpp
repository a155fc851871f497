#include "shop/shop_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "shop/io_error.h"

namespace shop {

IoError IoError::from_errno(const std::string& file, int errnum) {
  return IoError(file, std::strerror(errnum));
}

namespace {

constexpr const char* kReadPastEnd = "Read beyond end of file";

// dir / name as a C string. Joined by hand, on the stack for any ordinary
// path: a request reloads the shop files up to 50000 times, and neither the
// path parser of operator/ nor a heap block per open is needed for that.
class JoinedPath {
 public:
  JoinedPath(const std::filesystem::path& dir, const char* name) {
    const std::string& base = dir.native();
    const std::size_t name_size = std::strlen(name);
    const bool separator = !base.empty() && base.back() != '/';
    const std::size_t size = base.size() + (separator ? 1 : 0) + name_size;
    if (size >= local_.size()) {
      heap_.resize(size + 1);
      path_ = heap_.data();
    }
    char* out = std::copy(base.begin(), base.end(), path_);
    if (separator) *out++ = '/';
    out = std::copy(name, name + name_size, out);
    *out = '\0';
  }
  JoinedPath(const JoinedPath&) = delete;
  JoinedPath& operator=(const JoinedPath&) = delete;
  const char* c_str() const { return path_; }

 private:
  std::array<char, 512> local_;
  std::string heap_;
  char* path_ = local_.data();
};

int open_file(const std::filesystem::path& dir, const char* name, int flags, mode_t mode = 0) {
  const JoinedPath path(dir, name);
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw IoError::from_errno(name, errno);
  return fd;
}

void close_file(int fd, const char* name) {
  if (::close(fd) != 0 && errno != EINTR) throw IoError::from_errno(name, errno);
}

// Reads as many bytes as are there, up to size; returns the count (short only
// at end of file).
std::size_t read_fully(int fd, char* dst, std::size_t size, const char* name) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, dst + done, size - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw IoError::from_errno(name, errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void write_fully(int fd, const char* src, std::size_t size, const char* name) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(fd, src + done, size - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw IoError::from_errno(name, errno);
    }
    done += static_cast<std::size_t>(put);
  }
}

// Closes the descriptor on every path out of a load step; the explicit
// close() reports its error, the destructor only cleans up after a throw.
class FileHandle {
 public:
  FileHandle(int fd, const char* name) : fd_(fd), name_(name) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int fd() const { return fd_; }
  void close() {
    const int fd = fd_;
    fd_ = -1;
    close_file(fd, name_);
  }

 private:
  int fd_;
  const char* name_;
};

// Buffered whole-record reader: next() fails once less than one record remains.
template <std::size_t N>
class RecordStream {
 public:
  RecordStream(int fd, const char* name) : fd_(fd), name_(name) {}
  bool next(std::array<char, N>& record) {
    if (end_ - pos_ < N) refill();
    if (end_ - pos_ < N) return false;
    std::memcpy(record.data(), buffer_.data() + pos_, N);
    pos_ += N;
    return true;
  }

 private:
  void refill() {
    const std::size_t rest = end_ - pos_;
    std::memmove(buffer_.data(), buffer_.data() + pos_, rest);
    pos_ = 0;
    end_ = rest + read_fully(fd_, buffer_.data() + rest, buffer_.size() - rest, name_);
  }
  int fd_;
  const char* name_;
  std::array<char, 4096> buffer_;  // only bytes below end_ are ever read
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

template <class Record, int Max>
void load_table(Table<Record, Max>& table, const std::filesystem::path& dir, const char* name) {
  FileHandle file(open_file(dir, name, O_RDONLY), name);
  RecordStream<Record::size> stream(file.fd(), name);
  int slot = 1;
  while (slot <= Max && stream.next(table[slot].bytes)) {
    if (table[slot].bytes[0] != '/') ++slot;
  }
  table.count = slot - 1;
  file.close();
}

}  // namespace

void load_shop_files(ShopData& shop, const std::filesystem::path& dir) {
  load_table(shop.parts, dir, kPartsFile);
  load_table(shop.operations, dir, kOperationsFile);
  load_table(shop.machines, dir, kMachinesFile);
  load_table(shop.capacities, dir, kCapacitiesFile);
}

void save_best_schedule(const ShopData& shop, const std::filesystem::path& dir) {
  const int count = std::min(std::max(shop.operations.count, 0), shop.operations.max);
  std::array<char, TOperation::size * 50> bytes;
  for (int slot = 1; slot <= count; ++slot) {
    std::memcpy(bytes.data() + (slot - 1) * TOperation::size, shop.operations[slot].bytes.data(),
                TOperation::size);
  }

  const std::string temp_name = std::string(kBestScheduleFile) + ".tmp";
  const std::filesystem::path temp_path = dir / temp_name;
  const std::filesystem::path final_path = dir / kBestScheduleFile;
  // Errors name Operace.opt: that is the file the user knows about.
  int fd = -1;
  try {
    fd = open_file(dir, temp_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  } catch (const IoError& error) {
    throw IoError(kBestScheduleFile, error.reason());
  }
  try {
    FileHandle file(fd, kBestScheduleFile);
    write_fully(fd, bytes.data(), static_cast<std::size_t>(count) * TOperation::size,
                kBestScheduleFile);
    file.close();
  } catch (const IoError& error) {
    ::unlink(temp_path.c_str());
    throw IoError(kBestScheduleFile, error.reason());
  }
  if (::rename(temp_path.c_str(), final_path.c_str()) != 0) {
    const int errnum = errno;
    ::unlink(temp_path.c_str());
    throw IoError::from_errno(kBestScheduleFile, errnum);
  }
}

BestScheduleReader::BestScheduleReader(const std::filesystem::path& dir)
    : fd_(open_file(dir, kBestScheduleFile, O_RDONLY)) {}

BestScheduleReader::~BestScheduleReader() {
  if (fd_ >= 0) ::close(fd_);
}

void BestScheduleReader::read(TOperation& record) {
  std::array<char, TOperation::size> bytes;
  if (read_fully(fd_, bytes.data(), bytes.size(), kBestScheduleFile) < bytes.size()) {
    throw IoError(kBestScheduleFile, kReadPastEnd);
  }
  record.bytes = bytes;
}

void BestScheduleReader::close() {
  const int fd = fd_;
  fd_ = -1;
  close_file(fd, kBestScheduleFile);
}

}  // namespace shop
