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

// A save that failed. changed() is false when every file is as it was
// before the save; true only when undoing a half-made save failed as well
// (the reason then says what the next start of vestra will do).
class SaveError : public IoError {
 public:
  SaveError(const std::string& file, const std::string& reason, bool changed = false)
      : IoError(file, reason), changed_(changed) {}
  bool changed() const { return changed_; }

 private:
  bool changed_;
};

}  // namespace shop
