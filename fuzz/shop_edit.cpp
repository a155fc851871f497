// The fuzz input is cut into the four shop files (Dily, Operace, Stroje,
// Kapacity) and a fifth piece that drives edits of the shop editor: each
// byte pair picks an edit, a table, a row and a column, and the text typed is
// taken from the same piece. Whatever the bytes, the unchanged shop must
// give back its bytes, and every record must keep its width after each edit.

#include "shopedit/shop_edit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_dir.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void check_widths(const shopedit::ShopEdit& shop) {
  for (shopedit::Table table : shopedit::kTables) {
    require(shop.rows(table) <= shopedit::max_rows(table));
    for (const shopedit::Row& row : shop.file(table).rows) {
      require(static_cast<int>(row.record.size()) == shopedit::record_size(table));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const auto input = std::string_view(reinterpret_cast<const char*>(bytes), size);
  const auto pieces = fuzz::sections(input);
  auto piece = [&](std::size_t k) { return k < pieces.size() ? pieces[k] : std::string_view(); };
  shop::ShopFileBytes files;
  files.parts = piece(0);
  files.operations = piece(1);
  files.machines = piece(2);
  files.capacities = piece(3);
  shopedit::ShopEdit shop = shopedit::ShopEdit::from_files(files);
  const shop::ShopFileBytes back = shop.files();
  require(back.parts == files.parts && back.operations == files.operations &&
          back.machines == files.machines && back.capacities == files.capacities);

  const std::string_view script = piece(4);
  for (std::size_t i = 0; i + 3 < script.size(); i += 4) {
    const auto op = static_cast<unsigned char>(script[i]);
    const auto table = shopedit::kTables[static_cast<unsigned char>(script[i + 1]) % 4];
    const int row = static_cast<unsigned char>(script[i + 2]) % 12 - 1;
    const auto columns = static_cast<int>(shopedit::columns(table).size());
    const int column = static_cast<unsigned char>(script[i + 3]) % columns;
    switch (op % 5) {
      case 0: {
        const std::size_t length = op / 5 % 11;
        const std::string_view text = script.substr(i, length);
        (void)shop.set_field(table, row, column, text);
        break;
      }
      case 1:
        (void)shop.add_row(table, row);
        break;
      case 2:
        (void)shop.remove_row(table, row);
        break;
      case 3:
        (void)shop.move_row(table, row, op & 8 ? 1 : -1);
        break;
      case 4:
        (void)shop.set_field(table, row, column, std::to_string(op));
        break;
    }
    check_widths(shop);
  }
  return 0;
}
