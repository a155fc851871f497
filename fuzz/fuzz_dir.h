#pragma once
// Shared pieces of the fuzz targets: a scratch folder per process and the way
// one fuzz input is cut into files.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// One scratch folder for the whole fuzzing process, removed at exit.
inline const std::filesystem::path& scratch_dir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vestra-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    static const std::string keep = pattern;
    std::atexit([] { std::filesystem::remove_all(keep); });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

// The input cut at every "@@\n": section k is the k-th piece (missing pieces
// are absent, which the targets turn into missing files).
inline std::vector<std::string_view> sections(std::string_view input) {
  std::vector<std::string_view> pieces;
  constexpr std::string_view kCut = "@@\n";
  while (true) {
    const auto at = input.find(kCut);
    if (at == std::string_view::npos) {
      pieces.push_back(input);
      return pieces;
    }
    pieces.push_back(input.substr(0, at));
    input.remove_prefix(at + kCut.size());
  }
}

// Writes `bytes` to dir/name, or removes the file when `present` is false.
inline void put_file(const std::filesystem::path& dir, const char* name, std::string_view bytes,
                     bool present) {
  const auto path = dir / name;
  if (!present) {
    std::filesystem::remove(path);
    return;
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
