/*
 * Each Disk call goes straight to the matching real *at() system call with the caller's descriptor
 * and name, and its result and errno come back unchanged; system_disk hands out one shared
 * instance.
 */
#include "shop/disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace shop {

int Disk::open(int dirfd, const char* name, int flags, mode_t mode) {
  return ::openat(dirfd, name, flags | O_CLOEXEC, mode);
}

ssize_t Disk::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

int Disk::fsync(int fd) { return ::fsync(fd); }

int Disk::rename(int from_dir, const char* from, int to_dir, const char* to) {
  return ::renameat(from_dir, from, to_dir, to);
}

int Disk::link(int from_dir, const char* from, int to_dir, const char* to) {
  // Flags 0: when from is a symlink, the new name links the symlink itself, not its target.
  return ::linkat(from_dir, from, to_dir, to, 0);
}

int Disk::unlink(int dirfd, const char* name) { return ::unlinkat(dirfd, name, 0); }

int Disk::mkdir(int dirfd, const char* name, mode_t mode) { return ::mkdirat(dirfd, name, mode); }

int Disk::rmdir(int dirfd, const char* name) { return ::unlinkat(dirfd, name, AT_REMOVEDIR); }

Disk& system_disk() {
  static Disk disk;
  return disk;
}

}  // namespace shop
