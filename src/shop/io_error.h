#pragma once
// The one error of the file layer: which file, and the system's reason.
// It ends the user action at the failing step; the window shows what().

#include <stdexcept>
#include <string>

namespace shop {

class IoError : public std::runtime_error {
 public:
  IoError(const std::string& file, const std::string& reason)
      : std::runtime_error(file + ": " + reason), file_(file), reason_(reason) {}
  // Reason from an errno value: Czech for the common ones (system_reason.h).
  static IoError from_errno(const std::string& file, int errnum);

  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  std::string reason_;
};

}  // namespace shop
