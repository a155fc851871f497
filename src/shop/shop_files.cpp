#include "shop/shop_files.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "shop/record_walk.h"

namespace shop {

namespace {

constexpr const char* kReadPastEnd = "Read beyond end of file";

// dir / name as a C string. Joined by hand, on the stack for any ordinary
// path: a request reloads the shop files up to 50000 times, and neither the
// path parser of operator/ nor a heap block per open is needed for that.
class JoinedPath {
 public:
  JoinedPath(const std::filesystem::path& dir, const char* name) {
    const std::string& base = dir.native();
    const std::size_t name_size = std::strlen(name);
    const bool separator = !base.empty() && base.back() != '/';
    const std::size_t size = base.size() + (separator ? 1 : 0) + name_size;
    if (size >= local_.size()) {
      heap_.resize(size + 1);
      path_ = heap_.data();
    }
    char* out = std::copy(base.begin(), base.end(), path_);
    if (separator) *out++ = '/';
    out = std::copy(name, name + name_size, out);
    *out = '\0';
  }
  JoinedPath(const JoinedPath&) = delete;
  JoinedPath& operator=(const JoinedPath&) = delete;
  const char* c_str() const { return path_; }

 private:
  std::array<char, 512> local_;
  std::string heap_;
  char* path_ = local_.data();
};

// Buffered whole-record reader: next() fails once less than one record remains.
template <std::size_t N>
class RecordStream {
 public:
  explicit RecordStream(File& file) : file_(file) {}
  bool next(std::array<char, N>& record) {
    if (end_ - pos_ < N) refill();
    if (end_ - pos_ < N) return false;
    std::memcpy(record.data(), buffer_.data() + pos_, N);
    pos_ += N;
    return true;
  }

 private:
  void refill() {
    const std::size_t rest = end_ - pos_;
    std::memmove(buffer_.data(), buffer_.data() + pos_, rest);
    pos_ = 0;
    end_ = rest + file_.read(buffer_.data() + rest, buffer_.size() - rest);
  }
  File& file_;
  std::array<char, 4096> buffer_;  // only bytes below end_ are ever read
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

// A comment is read into the next free slot and then overwritten by the
// next record, as the loader always did.
template <class Record, int Max>
void load_table(Table<Record, Max>& table, const std::filesystem::path& dir,
                const format::File& format) {
  File file(JoinedPath(dir, format.name).c_str(), format.name, File::Mode::kRead);
  RecordStream<Record::size> stream(file);
  RecordWalk walk(format);
  while (walk.wants_more()) {
    std::array<char, Record::size>& bytes = table[walk.next_slot()].bytes;
    if (!stream.next(bytes)) break;
    walk.take(std::string_view(bytes.data(), bytes.size()));
  }
  table.count = walk.count();
  file.close();
}

}  // namespace

void load_shop_files(ShopData& shop, const std::filesystem::path& dir) {
  load_table(shop.parts, dir, format::kParts);
  load_table(shop.operations, dir, format::kOperations);
  load_table(shop.machines, dir, format::kMachines);
  load_table(shop.capacities, dir, format::kCapacities);
}

void save_best_schedule(const ShopData& shop, const std::filesystem::path& dir) {
  std::array<char, TOperation::size* decltype(shop.operations)::max> bytes;
  const int count = shop.operations.used();
  for (int slot = 1; slot <= count; ++slot) {
    std::memcpy(bytes.data() + (slot - 1) * TOperation::size, shop.operations[slot].bytes.data(),
                TOperation::size);
  }
  replace_file(dir / kBestScheduleFile,
               std::string_view(bytes.data(), static_cast<std::size_t>(count) * TOperation::size),
               kBestScheduleFile);
}

BestScheduleReader::BestScheduleReader(const std::filesystem::path& dir)
    : file_(dir / kBestScheduleFile, kBestScheduleFile, File::Mode::kRead) {}

void BestScheduleReader::read(TOperation& record) {
  std::array<char, TOperation::size> bytes;
  if (file_.read(bytes.data(), bytes.size()) < bytes.size()) {
    throw IoError(kBestScheduleFile, kReadPastEnd);
  }
  record.bytes = bytes;
}

void BestScheduleReader::close() { file_.close(); }

}  // namespace shop
