#pragma once
// Where the report goes, and the buffered writer the study writes through.
//
// The writer fills large chunks and hands each one whole to a sink. A sink may
// keep the chunk and give back another buffer, so the bytes are never copied
// on their way to the file: the file sink can write one chunk in a background
// thread while the study fills the next.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace permstudy {

struct Chunk {
  std::unique_ptr<char[]> data;
  std::size_t capacity = 0;
  std::size_t size = 0;

  static Chunk make(std::size_t capacity);
};

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // Takes the bytes chunk.data[0, chunk.size). On return `chunk` is an empty
  // buffer of the same capacity (the same one or another). Throws StudyError
  // when the report cannot be written, also for an earlier chunk written in
  // the background.
  virtual void put(Chunk& chunk) = 0;
  // Called once after the last put: completes the report and throws
  // StudyError if any of it could not be written.
  virtual void finish() = 0;
};

// Keeps the report in memory (tests, fuzzing).
class StringSink final : public ReportSink {
 public:
  void put(Chunk& chunk) override;
  void finish() override {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Writes the report to a file, created or emptied when the sink is made.
// Failures throw StudyError "<display_name>: <system reason>".
class FileSink final : public ReportSink {
 public:
  // kInline writes each chunk before put() returns; kBackground writes in a
  // thread of its own, with a few chunks in flight.
  enum class Mode { kInline, kBackground };

  FileSink(const std::filesystem::path& path, std::string_view display_name, Mode mode);
  // Without finish(), stops writing and closes the file; failures go unreported.
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  void put(Chunk& chunk) override;
  void finish() override;

 private:
  static constexpr std::size_t kMaxSpareChunks = 3;

  void write_loop();
  [[noreturn]] void fail(int errnum) const;

  int fd_ = -1;
  std::string name_;
  Mode mode_;

  // Shared with the background writer.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Chunk> filled_;
  std::vector<Chunk> spare_;
  std::size_t chunks_made_ = 0;
  bool closing_ = false;
  bool abandoned_ = false;
  int error_ = 0;  // errno of the first failed write
  std::thread writer_;
};

// Buffered writing of the report into a sink. Once the sink has thrown, the
// report is lost: the writer must not be used any further.
class ReportWriter {
 public:
  static constexpr std::size_t kDefaultChunkBytes = std::size_t{1} << 20;

  explicit ReportWriter(ReportSink& sink, std::size_t chunk_bytes = kDefaultChunkBytes);

  // Room for at least `bytes` (at most the chunk size) at the end of the
  // report so far. Write there, then commit() the end of what was written.
  char* reserve(std::size_t bytes) {
    if (chunk_.capacity - chunk_.size < bytes) hand_over();
    return chunk_.data.get() + chunk_.size;
  }
  void commit(const char* end) { chunk_.size = static_cast<std::size_t>(end - chunk_.data.get()); }

  void append(std::string_view text);
  // Hands over what is left and finishes the sink.
  void finish();

 private:
  void hand_over();

  ReportSink& sink_;
  Chunk chunk_;
};

}  // namespace permstudy
