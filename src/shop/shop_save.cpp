#include "shop/shop_save.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "shop/io_error.h"
#include "shop/shop_files.h"

namespace shop {

namespace {

struct Target {
  const char* name;
  const std::string* bytes;
};

std::string temp_name(const char* name) { return std::string(name) + ".tmp"; }

void write_synced(const std::filesystem::path& path, const std::string& bytes, const char* name) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw IoError::from_errno(name, errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      const int errnum = errno;
      ::close(fd);
      throw IoError::from_errno(name, errnum);
    }
    done += static_cast<std::size_t>(put);
  }
  if (::fsync(fd) != 0) {
    const int errnum = errno;
    ::close(fd);
    throw IoError::from_errno(name, errnum);
  }
  if (::close(fd) != 0 && errno != EINTR) throw IoError::from_errno(name, errno);
}

}  // namespace

void save_shop_files(const ShopFileBytes& files, const std::filesystem::path& dir) {
  const std::array<Target, 4> targets{{{kPartsFile, &files.parts},
                                       {kOperationsFile, &files.operations},
                                       {kMachinesFile, &files.machines},
                                       {kCapacitiesFile, &files.capacities}}};
  std::size_t written = 0;
  try {
    for (const Target& target : targets) {
      write_synced(dir / temp_name(target.name), *target.bytes, target.name);
      ++written;
    }
  } catch (const IoError&) {
    // The failing file's temporary may be half written; remove it too.
    for (std::size_t i = 0; i <= written && i < targets.size(); ++i) {
      ::unlink((dir / temp_name(targets[i].name)).c_str());
    }
    throw;
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const std::filesystem::path temp = dir / temp_name(targets[i].name);
    if (::rename(temp.c_str(), (dir / targets[i].name).c_str()) != 0) {
      const int errnum = errno;
      for (std::size_t k = i; k < targets.size(); ++k) {
        ::unlink((dir / temp_name(targets[k].name)).c_str());
      }
      throw IoError::from_errno(targets[i].name, errnum);
    }
  }
  // The renames themselves reach the disk with the folder's entry.
  const int dirfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirfd >= 0) {
    ::fsync(dirfd);
    ::close(dirfd);
  }
}

}  // namespace shop
