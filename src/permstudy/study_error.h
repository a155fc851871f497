#pragma once
// The one error of the study: a bad task file or a failed file operation.
// what() is the whole line shown to the user, beginning with the file name.

#include <stdexcept>
#include <string>
#include <string_view>

namespace permstudy {

class StudyError : public std::runtime_error {
 public:
  explicit StudyError(const std::string& message) : std::runtime_error(message) {}

  // "file: <system reason>" for an errno value.
  static StudyError from_errno(std::string_view file, int errnum);
};

}  // namespace permstudy
