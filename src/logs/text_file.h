#pragma once
// A text file written line by line with CR LF, through a buffer so a request
// of 50000 runs does not make a system call per line. Every step that reaches
// the disk is checked and fails with shop::IoError naming the file as the user
// knows it ("rozvrh.prn", "vysl/OptPrub007.txt").

#include <filesystem>
#include <string>
#include <string_view>

#include "shop/file_io.h"

namespace logs {

class TextFile {
 public:
  using Mode = shop::File::Mode;  // kCreate or kAppend

  TextFile() = default;
  ~TextFile() { abandon(); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  void open(const std::filesystem::path& path, std::string name, Mode mode);
  bool is_open() const { return file_.is_open(); }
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

  shop::File file_;
  std::string name_;
  std::string buffer_;
};

}  // namespace logs
