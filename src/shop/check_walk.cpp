/*
 * walk_file runs walk_records over one file and turns each record it reports into a Record with
 * its line, kept in `loaded`. Records that load into a table slot have their index listed in
 * `slots`. A shift finding opens at a line-starting record not read as written, and closes at the
 * next line-starting record or at the end of the walk. Afterwards the bytes left unread are
 * examined: counted when the table is full, otherwise reported as an unread last line.
 */
#include "shop/check_walk.h"

#include <algorithm>
#include <string>
#include <utility>

#include "shop/finding_text.h"
#include "shop/record_walk.h"

namespace shop::check {

namespace {

// Spaces, CR, LF and the byte 0x1A count as blank; an empty view is blank too.
bool blank(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\x1a'; });
}

// Line numbers of byte offsets, counted forward only.
class LineCounter {
 public:
  explicit LineCounter(std::string_view bytes) : bytes_(bytes) {}
  // Counts only the line breaks between the last position asked and pos, so positions must be
  // asked in rising order; walk order and the tail scan both keep to it.
  int at(std::size_t pos) {
    line_ += static_cast<int>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(counted_),
                                         bytes_.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
    counted_ = pos;
    return line_;
  }

 private:
  std::string_view bytes_;
  int line_ = 1;
  std::size_t counted_ = 0;  // line breaks counted up to here
};

Finding finding_at(ShopFile file, int record, int line, FindingKind kind, std::string text) {
  Finding f;
  f.file = file;
  f.record = record;
  // A line equal to the record number is stored as 0.
  f.line = line != record ? line : 0;
  f.kind = kind;
  f.text = std::move(text);
  return f;
}

}  // namespace

LoadedFile walk_file(ShopFile file, std::string_view bytes, const format::File& format,
                     std::vector<Finding>& findings) {
  LoadedFile loaded;
  loaded.file = file;
  const std::size_t size = format.recordSize;
  const std::size_t width = size - 2;
  LineCounter lines(bytes);

  // The finding of the shift under way, completed once it is known where
  // the records meet the lines again.
  std::size_t shift = 0;
  bool shifting = false;
  int shiftFirst = 0;
  // Does nothing when no shift is open. Example: a shift opened at record 5 and closed by a line
  // starting at record 8 gets the sentence for records 5 to 7; closed by record 6, it gets the
  // one-record sentence.
  const auto end_shift = [&](int last, bool toTheEnd) {
    if (!shifting) return;
    shifting = false;
    std::string& text = findings[shift].text;
    if (toTheEnd) {
      text += sentence::shifted_to_the_end();
    } else if (last == shiftFirst) {
      text += sentence::shifted_one_record();
    } else {
      text += sentence::shifted_records(shiftFirst, last);
    }
  };

  const WalkEnd end = walk_records(bytes, format, [&](const WalkedRecord& walked) {
    Record r;
    r.bytes = walked.bytes;
    r.record = walked.record;
    r.line = lines.at(walked.offset);
    r.slot = walked.slot;
    r.asWritten = walked.asWritten;
    if (r.slot != 0) loaded.slots.push_back(static_cast<int>(loaded.records.size()));
    // A line-starting record closes any open shift first, so a new shift can open at that same
    // record.
    if (walked.startsLine) end_shift(r.record - 1, false);
    if (!r.asWritten && walked.startsLine) {
      shift = findings.size();
      shifting = true;
      shiftFirst = r.record;
      Finding f = finding_at(file, r.record, r.line, FindingKind::kShifted,
                             sentence::line_fault(bytes, walked.offset, width));
      f.slot = r.slot;
      findings.push_back(std::move(f));
    }
    loaded.records.push_back(r);
  });
  // end.records counts every record read, comments included.
  const int record = end.records + 1;  // the first record not read
  end_shift(record - 1, true);

  const std::size_t pos = end.offset;
  const std::string_view rest = bytes.substr(pos);
  const int restLine = lines.at(pos);
  // In a full table the rest is cut into record-sized pieces. Comment pieces starting with '/' and
  // a short blank tail are skipped; the first counted piece gives the record and line of the
  // finding.
  if (end.full) {
    // The loader stops here; count what it leaves unread.
    int unread = 0;
    int first = 0;
    int firstLine = 0;
    for (std::size_t at = 0, k = 0; at < rest.size(); at += size, ++k) {
      const std::string_view piece = rest.substr(at, size);
      if (piece[0] == '/' || (piece.size() < size && blank(piece))) continue;
      if (unread++ == 0) {
        first = record + static_cast<int>(k);
        firstLine = lines.at(pos + at);
      }
    }
    if (unread > 0) {
      findings.push_back(finding_at(file, first, firstLine, FindingKind::kPastLimit,
                                    sentence::past_limit(format.limit, unread)));
    }
  } else if (!rest.empty() && !blank(rest) && rest[0] != '/' &&
             (pos == 0 || bytes[pos - 1] == '\n')) {
    const std::size_t lineEnd = rest.find('\n');
    std::string_view content = rest.substr(0, lineEnd);
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    findings.push_back(finding_at(
        file, record, restLine, FindingKind::kLastLineUnread,
        lineEnd == std::string_view::npos
            ? sentence::last_line_without_line_end(content.substr(0, width))
            : sentence::last_line_short(content.substr(0, width), content.size(), width)));
  }
  return loaded;
}

}  // namespace shop::check
