#pragma once
// The system calls that change files, behind one small interface, so that a
// test can make any one of them fail (the fault-injection seam of the file
// layer). Every call takes a directory descriptor and a name, as the *at()
// calls do, and returns what the system call returns, with errno set on
// failure. The base class makes the real calls; a test derives from it,
// counts the calls and fails the k-th one of a kind.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace shop {

class Disk {
 public:
  enum class Op { open, write, fsync, rename, link, unlink, mkdir, rmdir };

  virtual ~Disk() = default;

  // openat(2); always adds O_CLOEXEC.
  virtual int open(int dirfd, const char* name, int flags, mode_t mode);
  // One write(2); callers loop over short writes and EINTR.
  virtual ssize_t write(int fd, const void* data, std::size_t size);
  virtual int fsync(int fd);
  virtual int rename(int from_dir, const char* from, int to_dir, const char* to);
  virtual int link(int from_dir, const char* from, int to_dir, const char* to);
  virtual int unlink(int dirfd, const char* name);
  virtual int mkdir(int dirfd, const char* name, mode_t mode);
  virtual int rmdir(int dirfd, const char* name);
};

// The real calls.
Disk& system_disk();

}  // namespace shop
