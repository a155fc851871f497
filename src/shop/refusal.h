#pragma once
// Input the program does not take, and why: one Czech sentence for the
// message line or a box (a value out of its field, a table that is full, an
// instance that does not fit a shop). A refusal changes nothing. A file that
// cannot be read or written is not refused but an IoError (io_error.h); a
// rule of a sound shop that the tables break is a typed violation
// (rules.h).

#include <string>
#include <string_view>

#include "shop/czech.h"

namespace shop {

class Refusal {
 public:
  // No refusal: the input was taken.
  Refusal() = default;
  // Refused for this reason, written in UTF-8.
  static Refusal because(std::string_view utf8) {
    Refusal refusal;
    refusal.sentence_ = cp1250(utf8);
    return refusal;
  }

  explicit operator bool() const { return !sentence_.empty(); }
  // The reason in windows-1250; empty when nothing was refused.
  const std::string& sentence() const { return sentence_; }

 private:
  std::string sentence_;
};

}  // namespace shop
