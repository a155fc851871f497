#pragma once
// The one place where vestra touches files: open, read, write, close and
// replace, each retried on EINTR, each failure an IoError that carries the
// name the user knows the file by ("Operace.opt", "vysl/OptPrub007.txt") and
// the system's reason. New files get the mode the process's umask gives them.
//
// Readers open only regular files (a FIFO or a device is refused at once,
// without blocking) and never read more than a cap far above any real file
// plus one byte: a longer file is refused with its size and the cap, never
// cut.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "shop/io_error.h"

namespace shop {

// Caps of the readers: a shop file or Operace.opt holds a few kilobytes, an
// imported job-shop instance a few more.
inline constexpr std::size_t kShopFileCap = std::size_t{1} << 20;
inline constexpr std::size_t kInstanceCap = std::size_t{1} << 20;

// An open file descriptor. The destructor closes it without a word (the
// action has failed already); close() is the checked end of a good one.
class File {
 public:
  enum class Mode {
    kRead,    // the file must exist
    kCreate,  // create, or truncate an existing file
    kAppend,  // the file must exist; writes go to its end
  };

  File() = default;
  // Opens path (a C string: the shop loader keeps its paths on the stack).
  // kRead: only a regular file of at most `cap` bytes; reading past the cap
  // (a file that grows) throws.
  File(const char* path, std::string_view name, Mode mode, std::size_t cap = kShopFileCap);
  File(const std::filesystem::path& path, std::string_view name, Mode mode,
       std::size_t cap = kShopFileCap)
      : File(path.c_str(), name, mode, cap) {}
  ~File() { abandon(); }
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  bool is_open() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }

  // Reads up to size bytes; fewer only at the end of the file.
  std::size_t read(char* dst, std::size_t size);
  // Writes all of bytes. When it fails, `written` (if given) says how many of
  // them reached the file before the failure.
  void write(std::string_view bytes, std::size_t* written = nullptr);
  // Waits until what was written is on the disk (fsync).
  void sync();
  // Closes; the file is closed afterwards even when this throws.
  void close();
  // Closes without reporting anything.
  void abandon();

 private:
  [[noreturn]] void too_long() const;

  int fd_ = -1;
  std::string name_;
  std::size_t cap_ = 0;    // kRead only: the most bytes a read may deliver
  std::size_t taken_ = 0;  // bytes read so far
};

// The whole content of a regular file of at most `cap` bytes.
std::string read_file(const std::filesystem::path& path, std::string_view name,
                      std::size_t cap = kShopFileCap);

// Replaces `path` with bytes whole or not at all (save_whole in
// whole_save.h): a symlink stays a link and its target gets the bytes, the
// file keeps its mode and, where the process may set it, its owner. Throws
// SaveError; then `path` is as it was.
void replace_file(const std::filesystem::path& path, std::string_view bytes, std::string_view name);

// Whether path opens for reading; whatever keeps it from opening counts as
// absent.
bool file_opens(const std::filesystem::path& path);

}  // namespace shop
