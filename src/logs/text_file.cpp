/*
 * Lines gather in a buffer that goes to disk when it reaches 64 KiB, on flush and on close; a
 * failed write keeps only the bytes not yet written, and abandon makes one last try before
 * closing.
 */
#include "logs/text_file.h"

#include <utility>

#include "shop/io_error.h"

namespace logs {

namespace {
constexpr std::size_t kFlushAt = 64 * 1024;
}

void TextFile::open(const std::filesystem::path& path, std::string name, Mode mode) {
  // Closes any file still open, after trying its buffered lines, before the members are reused.
  abandon();
  name_ = std::move(name);
  file_ = shop::File(path, name_, mode);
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
  file_.close();
}

void TextFile::abandon() {
  if (file_.is_open()) {
    // Lines written before the failure still belong in the file.
    try {
      write_out();
    } catch (const shop::IoError&) {
    }
    file_.abandon();
  }
  buffer_.clear();
}

void TextFile::write_out() {
  std::size_t done = 0;
  try {
    file_.write(buffer_, &done);
  } catch (const shop::IoError&) {
    // Example: 100 of 300 bytes written leaves the last 200, so no line is written twice.
    buffer_.erase(0, done);  // what did not reach the file is tried again by abandon()
    throw;
  }
  buffer_.clear();
}

}  // namespace logs
