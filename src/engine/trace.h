#pragma once
// Building trace lines without the heap. A line is assembled in a fixed
// buffer only when the host says someone will see it, so a run with the
// trace off costs no formatting at all; the bytes of a line that is sent do
// not depend on that shortcut.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/fields.h"
#include "engine/host.h"

namespace engine {

// value as exactly `width` characters, the last digits kept (as int_to_digits).
struct Digits {
  int32_t value;
  int width;
};

class LineBuffer {
 public:
  void add(std::string_view part) {
    for (char c : part) put(c);
  }
  template <std::size_t W>
  void add(const std::array<char, W>& field) {
    add(text(field));
  }
  void add(Digits number) {
    if (number.width <= 0) return;
    const std::size_t width = static_cast<std::size_t>(number.width);
    if (size_ + width > buffer_.size()) return;
    int32_t value = number.value;
    for (std::size_t i = width; i-- > 0;) {
      buffer_[size_ + i] = static_cast<char>(48 + value % 10);
      value /= 10;
    }
    size_ += width;
  }
  std::string_view view() const { return {buffer_.data(), size_}; }

 private:
  void put(char c) {
    if (size_ < buffer_.size()) buffer_[size_++] = c;  // the longest line is 91 bytes
  }
  std::array<char, 160> buffer_;
  std::size_t size_ = 0;
};

template <class... Items>
std::string_view build_line(LineBuffer& line, const Items&... items) {
  (line.add(items), ...);
  return line.view();
}

// Sends one trace line made of the items, when anyone will see it.
template <class... Items>
void trace(Trace& host, const Items&... items) {
  if (!host.tracing()) return;
  LineBuffer line;
  host.trace_message(build_line(line, items...));
}

// A trace line that is sent only while "Sledovat" is ticked.
template <class... Items>
void trace_when_watching(Host& host, const Items&... items) {
  if (host.watching()) trace(host, items...);
}

}  // namespace engine
