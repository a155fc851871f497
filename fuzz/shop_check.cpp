// The fuzz input is cut into the four shop files' bytes; a fifth piece, when
// present, says that vysl/ is missing. The shop check must judge any bytes
// without failing, and name only records and lines the files have.

#include "shop/shop_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_dir.h"
#include "shop/format.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "shop_check: %s\n", what);
  std::abort();
}

// Upper bound of the records (lines) in bytes: one per byte plus the last.
int most_lines(std::string_view bytes) { return static_cast<int>(bytes.size()) + 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const auto input = std::string_view(reinterpret_cast<const char*>(bytes), size);
  const auto pieces = fuzz::sections(input);
  const auto piece = [&](std::size_t k) {
    return k < pieces.size() ? std::string(pieces[k]) : std::string();
  };
  shop::ShopFileBytes files;
  files.parts = piece(0);
  files.operations = piece(1);
  files.machines = piece(2);
  files.capacities = piece(3);
  files.hasResultsFolder = pieces.size() <= 4;
  const std::string_view byFile[] = {files.parts, files.operations, files.machines,
                                     files.capacities};

  const std::vector<shop::Finding> findings = shop::check_shop(files);
  int lastFile = 0;
  for (const shop::Finding& finding : findings) {
    const int file = static_cast<int>(finding.file);
    if (file < 0 || file > static_cast<int>(shop::ShopFile::kResults)) fail("no such file");
    if (file < lastFile) fail("findings out of file order");
    lastFile = file;
    if (finding.text.empty()) fail("a finding without text");
    if (std::string_view(shop::shop_file_name(finding.file)).empty()) fail("a file without name");
    if (finding.record < 0 || finding.line < 0 || finding.slot < 0) fail("a negative place");
    if (file < 4) {
      const int most = most_lines(byFile[file]);
      if (finding.record > most || finding.line > most) fail("a place past the file's end");
      if (finding.slot > shop::format::kFiles[static_cast<std::size_t>(file)]->limit)
        fail("a slot past the table's end");
    }
  }
  return 0;
}
