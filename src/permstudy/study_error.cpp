/*
 * Builds the line "file: reason" shown to the user from an errno value, via strerror.
 */
#include "permstudy/study_error.h"

#include <cstring>

namespace permstudy {

StudyError StudyError::from_errno(std::string_view file, int errnum) {
  std::string message(file);
  message += ": ";
  message += std::strerror(errnum);
  return StudyError(message);
}

}  // namespace permstudy
