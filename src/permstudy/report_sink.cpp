/*
 * Moves report bytes to their destination in whole chunks. ReportWriter copies text into its
 * current chunk and, when it is full or at finish, hands it to a sink's put, which gives back an
 * empty buffer. StringSink appends to a string; FileSink writes inline, or queues the chunk in
 * filled_ for a thread running write_loop, which writes it, keeps the first errno in error_ and
 * returns it to spare_. These are shared under mutex_ and changed_; finish follows the last put.
 */
#include "permstudy/report_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "permstudy/study_error.h"

namespace permstudy {

namespace {

// Returns 0, or the errno of the failure.
int write_fully(int fd, const char* data, std::size_t size) {
  // write may take only part of the data, so it loops; EINTR retries, and a write of 0 bytes
  // counts as EIO so the loop cannot spin.
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
    } else if (written == 0) {
      return EIO;
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

}  // namespace

Chunk Chunk::make(std::size_t capacity) {
  Chunk chunk;
  chunk.data = std::make_unique_for_overwrite<char[]>(capacity);
  chunk.capacity = capacity;
  return chunk;
}

void StringSink::put(Chunk& chunk) {
  text_.append(chunk.data.get(), chunk.size);
  chunk.size = 0;
}

FileSink::FileSink(const std::filesystem::path& path, std::string_view display_name, Mode mode)
    : name_(display_name), mode_(mode) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) fail(errno);
  if (mode_ == Mode::kBackground) {
    spare_.reserve(kMaxSpareChunks + 1);  // the writer thread never allocates
    writer_ = std::thread([this] { write_loop(); });
  }
}

FileSink::~FileSink() {
  // Only a background sink has a joinable writer. abandoned_ makes the thread drop queued chunks
  // unwritten; closing_ lets it return once the queue is empty.
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
      abandoned_ = true;
    }
    changed_.notify_all();
    writer_.join();
  }
  if (fd_ >= 0) ::close(fd_);
}

void FileSink::fail(int errnum) const { throw StudyError::from_errno(name_, errnum); }

void FileSink::put(Chunk& chunk) {
  if (mode_ == Mode::kInline) {
    if (const int error = write_fully(fd_, chunk.data.get(), chunk.size)) fail(error);
    chunk.size = 0;
    return;
  }
  std::unique_lock lock(mutex_);
  if (error_ != 0) fail(error_);
  const std::size_t capacity = chunk.capacity;
  filled_.push_back(std::move(chunk));
  changed_.notify_all();
  // Until kMaxSpareChunks extra chunks exist, a fresh one is made outside the lock instead of
  // waiting; after that the caller blocks until the writer recycles one or an error is set.
  if (spare_.empty() && chunks_made_ < kMaxSpareChunks) {
    ++chunks_made_;
    lock.unlock();
    chunk = Chunk::make(capacity);
    return;
  }
  changed_.wait(lock, [this] { return !spare_.empty() || error_ != 0; });
  if (error_ != 0) fail(error_);
  chunk = std::move(spare_.back());
  spare_.pop_back();
}

void FileSink::write_loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !filled_.empty() || closing_; });
    if (filled_.empty()) return;
    Chunk chunk = std::move(filled_.front());
    filled_.pop_front();
    // After the first error or abandonment chunks are still recycled, unwritten, so a put waiting
    // for a spare is woken.
    if (error_ == 0 && !abandoned_) {
      lock.unlock();
      const int error = write_fully(fd_, chunk.data.get(), chunk.size);
      lock.lock();
      if (error != 0) error_ = error;
    }
    chunk.size = 0;
    spare_.push_back(std::move(chunk));
    changed_.notify_all();
  }
}

void FileSink::finish() {
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    changed_.notify_all();
    writer_.join();
  }
  // error_ is read after the join, so no lock is needed; a write error takes precedence over a
  // close error.
  int error = error_;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) fail(error);
}

ReportWriter::ReportWriter(ReportSink& sink, std::size_t chunk_bytes)
    : sink_(sink), chunk_(Chunk::make(chunk_bytes)) {}

void ReportWriter::append(std::string_view text) {
  while (!text.empty()) {
    if (chunk_.size == chunk_.capacity) hand_over();
    const std::size_t n = std::min(text.size(), chunk_.capacity - chunk_.size);
    std::memcpy(chunk_.data.get() + chunk_.size, text.data(), n);
    chunk_.size += n;
    text.remove_prefix(n);
  }
}

void ReportWriter::hand_over() {
  if (chunk_.size > 0) sink_.put(chunk_);
}

void ReportWriter::finish() {
  hand_over();
  sink_.finish();
}

}  // namespace permstudy
