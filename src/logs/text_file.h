#pragma once
// A text file written line by line with CR LF, through a buffer so a request
// of 50000 runs does not make a system call per line. Every step that reaches
// the disk is checked and fails with shop::IoError naming the file as the user
// knows it ("rozvrh.prn", "vysl/OptPrub007.txt").

#include <filesystem>
#include <string>
#include <string_view>

namespace ui {

class TextFile {
 public:
  enum class Mode {
    kCreate,  // create, or truncate an existing file
    kAppend,  // the file must exist; writes go to its end
  };

  TextFile() = default;
  ~TextFile() { abandon(); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  void open(const std::filesystem::path& path, std::string name, Mode mode);
  bool is_open() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }

  // Appends line + CR LF. On a file that is not open: "File not open".
  void write_line(std::string_view line);
  // Puts buffered lines on disk.
  void flush();
  // Flushes and closes; the file is closed afterwards even when this throws.
  void close();
  // Closes without reporting anything, after trying once more to write the
  // buffered lines. For an action that has already failed.
  void abandon();

 private:
  void write_out();

  int fd_ = -1;
  std::string name_;
  std::string buffer_;
};

}  // namespace ui
