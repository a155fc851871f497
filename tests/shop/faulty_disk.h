#pragma once
// The file layer's calls with faults on demand: the k-th call of one kind
// fails with an errno, or every call from the k-th on "kills" the save (an
// exception nothing in the file layer catches, so it stops where it is, as a
// SIGKILL would, with only the descriptors closed).

#include <cerrno>
#include <map>

#include "shop/disk.h"

namespace shop_test {

struct Killed {};

class FaultyDisk : public shop::Disk {
 public:
  using Op = shop::Disk::Op;

  // Counts only.
  FaultyDisk() = default;
  // The k-th call of `op` fails with errnum.
  FaultyDisk(Op op, int k, int errnum = EIO) : op_(op), k_(k), errnum_(errnum) {}
  // Throws Killed at the k-th call of any kind, before making it.
  static FaultyDisk killed_at(int k) {
    FaultyDisk disk;
    disk.kill_at_ = k;
    return disk;
  }

  int calls(Op op) const {
    const auto found = calls_.find(op);
    return found == calls_.end() ? 0 : found->second;
  }
  int all_calls() const { return all_; }

  int open(int dirfd, const char* name, int flags, mode_t mode) override {
    return fails(Op::open) ? -1 : Disk::open(dirfd, name, flags, mode);
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    return fails(Op::write) ? -1 : Disk::write(fd, data, size);
  }
  int fsync(int fd) override { return fails(Op::fsync) ? -1 : Disk::fsync(fd); }
  int rename(int a, const char* from, int b, const char* to) override {
    return fails(Op::rename) ? -1 : Disk::rename(a, from, b, to);
  }
  int link(int a, const char* from, int b, const char* to) override {
    return fails(Op::link) ? -1 : Disk::link(a, from, b, to);
  }
  int unlink(int dirfd, const char* name) override {
    return fails(Op::unlink) ? -1 : Disk::unlink(dirfd, name);
  }
  int mkdir(int dirfd, const char* name, mode_t mode) override {
    return fails(Op::mkdir) ? -1 : Disk::mkdir(dirfd, name, mode);
  }
  int rmdir(int dirfd, const char* name) override {
    return fails(Op::rmdir) ? -1 : Disk::rmdir(dirfd, name);
  }

 private:
  bool fails(Op op) {
    ++all_;
    if (kill_at_ > 0 && all_ >= kill_at_) throw Killed{};
    if (++calls_[op] != k_ || op != op_) return false;
    errno = errnum_;
    return true;
  }

  Op op_ = Op::open;
  int k_ = 0;
  int errnum_ = EIO;
  int kill_at_ = 0;
  int all_ = 0;
  std::map<Op, int> calls_;
};

}  // namespace shop_test
