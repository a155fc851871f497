/*
 * Builds the CSV in one string: the byte order mark, the header, then one row per entry of
 * figures.operations. Text fields are converted from windows-1250 to UTF-8 and quoted only when
 * they need it.
 */
#include "plan/csv_export.h"

#include "shop/czech.h"

namespace plan {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// UTF-8, like the source.
constexpr std::string_view kHeader =
    "Díl;Operace;Skupina;Stroj;Začátek;Konec;Trvání;Termín operace;Termín dílu;"
    "Zpoždění dílu;Nedokončeno";

// Whether to quote is decided on the converted text. Example: a;"b becomes "a;""b".
void put_text(std::string& out, std::string_view cp1250) {
  const std::string text = shop::utf8_of_cp1250(cp1250);
  if (text.find_first_of(";\"\r\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string csv_of(const Figures& figures) {
  std::string out(kBom);
  out += kHeader;
  out += "\r\n";
  for (const OperationFigures& op : figures.operations) {
    // part is null when no part has this id. Its two fields then stay empty, but their separators
    // are still written, so every row keeps 11 fields.
    const PartFigures* part = figures.part(op.part_id);
    put_text(out, op.part_id);
    out += ';';
    put_text(out, op.op_no);
    out += ';';
    put_text(out, op.group);
    out += ';';
    // An operation that is not placed leaves the machine field empty between its separators.
    if (op.placed) put_text(out, op.machine);
    for (const int32_t n : {op.start, op.end, op.duration, op.deadline}) {
      out += ';';
      out += std::to_string(n);
    }
    out += ';';
    if (part != nullptr) out += std::to_string(part->due);
    out += ';';
    if (part != nullptr) out += std::to_string(part->lateness);
    out += ';';
    out += op.unfinished ? "ano" : "ne";
    out += "\r\n";
  }
  return out;
}

}  // namespace plan
