#pragma once
// How the records of a shop file are read, written once for the loader, the
// shop check and the editor: records of the format's size follow each other
// from the file's first byte, whatever the line breaks say; a record whose
// first byte is '/' is a comment and takes no slot; reading ends once the
// table's limit of data records is reached or less than a whole record is
// left (that trailing fragment is never read). A record that does not start
// a line, or does not end with its line's CR LF, is read shifted.

#include <cstddef>
#include <string_view>

#include "shop/format.h"

namespace shop {

// The walk over records that arrive one by one (the loader reads them from
// a file in blocks).
class RecordWalk {
 public:
  explicit RecordWalk(const format::File& format) : limit_(format.limit) {}

  // True while the table has a free slot: the loader reads on.
  bool wants_more() const { return nextSlot_ <= limit_; }
  // The slot the next data record goes to (1-based).
  int next_slot() const { return nextSlot_; }
  // Takes one whole record; returns its slot, or 0 for a comment.
  int take(std::string_view record) {
    ++records_;
    if (is_comment(record)) return 0;
    return nextSlot_++;
  }
  // Data records taken: the table's new count.
  int count() const { return nextSlot_ - 1; }
  // Records taken, comments included.
  int records() const { return records_; }

  static bool is_comment(std::string_view record) { return !record.empty() && record[0] == '/'; }

 private:
  int limit_;
  int nextSlot_ = 1;
  int records_ = 0;
};

// One record read from bytes in memory.
struct WalkedRecord {
  std::string_view bytes;
  std::size_t offset = 0;  // of its first byte in the file
  int record = 0;          // 1-based in its file, comments counted
  int slot = 0;            // table slot it loads into; 0 for a comment
  bool startsLine = false;
  // Starts a line and ends with that line's CR LF, with no line break
  // inside: the record is read exactly as it was written.
  bool asWritten = false;
};

// Where a walk over bytes stopped.
struct WalkEnd {
  std::size_t offset = 0;  // first byte not read: the unread rest starts here
  int records = 0;         // records read, comments included
  int count = 0;           // data records read
  bool full = false;       // stopped because the table was full
};

// Calls visit(const WalkedRecord&) for every record the loader reads from
// `bytes`, in file order.
template <class Visit>
WalkEnd walk_records(std::string_view bytes, const format::File& format, Visit&& visit) {
  const std::size_t size = format.recordSize;
  RecordWalk walk(format);
  std::size_t pos = 0;
  while (walk.wants_more() && bytes.size() - pos >= size) {
    WalkedRecord r;
    r.bytes = bytes.substr(pos, size);
    r.offset = pos;
    r.startsLine = pos == 0 || bytes[pos - 1] == '\n';
    r.asWritten = r.startsLine && r.bytes[size - 2] == '\r' && r.bytes[size - 1] == '\n' &&
                  r.bytes.substr(0, size - 2).find('\n') == std::string_view::npos;
    r.slot = walk.take(r.bytes);
    r.record = walk.records();
    visit(static_cast<const WalkedRecord&>(r));
    pos += size;
  }
  return {pos, walk.records(), walk.count(), !walk.wants_more()};
}

}  // namespace shop
