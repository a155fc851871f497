#pragma once
// The one place where vestra touches files: open, read, write, close and
// replace, each retried on EINTR, each failure an IoError that carries the
// name the user knows the file by ("Operace.opt", "vysl/OptPrub007.txt") and
// the system's reason. New files get the mode the process's umask gives them.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "shop/io_error.h"

namespace shop {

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
  File(const char* path, std::string_view name, Mode mode);
  File(const std::filesystem::path& path, std::string_view name, Mode mode)
      : File(path.c_str(), name, mode) {}
  ~File() { abandon(); }
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  // Creates a new file with a short name of its own in `folder`: ".vestra-"
  // and six random letters, with the mode a new file gets. `path` receives it.
  static File create_temporary(const std::filesystem::path& folder, std::string_view name,
                               std::filesystem::path& path);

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
  File(int fd, std::string_view name) : fd_(fd), name_(name) {}

  int fd_ = -1;
  std::string name_;
};

// The whole content of a file.
std::string read_file(const std::filesystem::path& path, std::string_view name);

// Writes bytes to `path` through a temporary file in the same folder
// (create_temporary) and a rename, so `path` holds either what it held before
// or all of bytes. On failure the temporary file is removed.
void replace_file(const std::filesystem::path& path, std::string_view bytes, std::string_view name);

// Whether path opens for reading; whatever keeps it from opening counts as
// absent.
bool file_opens(const std::filesystem::path& path);

}  // namespace shop
