/*
 * Maps an errno value to the reason text the user reads: fixed Czech phrases for common codes,
 * std::strerror for the rest; IoError::from_errno pairs that reason with a file name.
 */
#include "shop/system_reason.h"

#include <cerrno>
#include <cstring>

#include "shop/io_error.h"

namespace shop {

std::string system_reason(int errnum) {
  switch (errnum) {
    case ENOENT:
      return "Soubor nebo složka neexistuje";
    case EACCES:
    case EPERM:
      return "Chybí oprávnění";
    case ENOSPC:
    case EDQUOT:
      return "Na disku není místo";
    case EROFS:
      return "Souborový systém je jen pro čtení";
    case EISDIR:
      return "Na místě souboru je složka";
    case ENOTDIR:
      return "Část cesty není složka";
    case ENAMETOOLONG:
      return "Název je příliš dlouhý";
    case EBUSY:
    case ETXTBSY:
      return "Soubor nebo zařízení je právě používáno";
    // Every other code, including unknown ones, falls back to the system's own text.
    default:
      return std::strerror(errnum);
  }
}

IoError IoError::from_errno(const std::string& file, int errnum) {
  return IoError(file, system_reason(errnum));
}

}  // namespace shop
