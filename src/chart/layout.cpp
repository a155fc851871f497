/*
 * Lays the chart out from the shop tables: the static layers (part boxes with their due lines,
 * operations on part rows, machine names, capacity bars) and one scheduled operation at a time.
 * Each element takes the next free pool slot through place, which sets its geometry, fill and
 * kind, then the caller writes both texts. Slots come back only when the whole pool is freed, so
 * every redraw of the static layers without freeing first takes new slots until the pool is
 * exhausted.
 */
#include "chart/layout.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>

#include "chart/geometry.h"
#include "shop/digits.h"
#include "shop/relations.h"

namespace chart {

namespace {

// windows-1250 texts of the hints.
constexpr std::string_view kDueHint = "Term\xEDn ";  // Termín
constexpr std::string_view kIntervalHint =
    "Interval rozvr\x9E"
    "en\xED ";  // rozvržení

LabelState& place(LabelPool& pool, ElementKind kind, int32_t left, int32_t top, int32_t width,
                  int32_t height, uint32_t fill) {
  // With the pool exhausted this is slot 200 again, so the newest element overwrites the previous
  // one.
  LabelState& label = pool.label(pool.take_label());
  label.visible = true;
  label.left = left;
  label.top = top;
  label.width = width;
  label.height = height;
  label.fill = fill;
  label.bold = kind == ElementKind::kMachine;
  label.kind = kind;
  label.hint_on = false;
  return label;  // the caller sets both texts (set_text, or clear() where empty)
}

// Sets a label text from its pieces. Every run of a request redraws the same
// static layers, so the text is put together on the stack and the label's
// string is written only when it differs (no allocation, no rewrite).
template <class... Pieces>
void set_text(std::string& text, const Pieces&... pieces) {
  std::array<char, 64> buffer;  // the longest label text has 22 bytes
  std::size_t size = 0;
  const auto put = [&](std::string_view piece) {
    if (size + piece.size() > buffer.size()) return;  // cannot happen with the fixed widths
    std::copy(piece.begin(), piece.end(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
    size += piece.size();
  };
  (put(std::string_view(pieces)), ...);
  const std::string_view joined(buffer.data(), size);
  // Comparing first leaves an unchanged text's string unwritten; the slot's version has already
  // moved through label() in place.
  if (text != joined) text.assign(joined);
}

// A time of 12 gives x 100 + 8 * 12 = 196.
int32_t x_of(std::string_view time) { return x_of_time(shop::digits_to_int(time, 3)); }

}  // namespace

uint32_t part_colour(int part) {
  // Parts outside 1..10 take the first colour.
  return part >= 1 && part <= 10 ? kPartColours[static_cast<std::size_t>(part - 1)]
                                 : kPartColours[0];
}

void show_parts(LabelPool& pool, const shop::ShopData& shop) {
  for (int i = 1; i <= shop.parts.used(); ++i) {
    const shop::TPart& part = shop.parts[i];
    const uint32_t fill = part_colour(i);
    // Part i's box sits in the name column with its top at 25 * i + 250.
    LabelState& box = place(pool, ElementKind::kPartBox, kNameLeft, part_row_top(i), 50, 15, fill);
    set_text(box.caption, part.id());
    set_text(box.hint, kDueHint, part.due());
    box.hint_on = true;

    // The due line starts at time 0, runs as long as the due time, and lies one pixel under the
    // box.
    LabelState& due = place(pool, ElementKind::kDueLine, kTimeOrigin, part_row_top(i) + 16,
                            width_of_span(shop::digits_to_int(part.due(), 3)), 1, fill);
    due.caption.clear();
    set_text(due.hint, kIntervalHint, part.id());
    due.hint_on = true;
  }
}

void show_operations_by_part(LabelPool& pool, const shop::ShopData& shop) {
  for (int j = 1; j <= shop.operations.used(); ++j) {
    const shop::TOperation& op = shop.operations[j];
    // The part number is read from the two characters after the id's first one, so the operation
    // shares that part's row and colour.
    const int p = shop::digits_to_int(op.partId().str().substr(1), 2);
    LabelState& label =
        place(pool, ElementKind::kPartOperation, x_of(op.deadline()), part_row_top(p),
              width_of_span(shop::digits_to_int(op.duration(), 2)), 15, part_colour(p));
    set_text(label.caption, op.partId(), ".", op.opNo());
    // The hint starts with the caption, so the caption has to be set first.
    set_text(label.hint, label.caption, op.machineGroup(), "/", op.duration());
    label.hint_on = true;
  }
}

void show_machines(LabelPool& pool, const shop::ShopData& shop) {
  for (int r = 1; r <= shop.machines.used(); ++r) {
    LabelState& label =
        place(pool, ElementKind::kMachine, kNameLeft, machine_row_top(r), 60, 15, kMachineFill);
    set_text(label.caption, shop.machines[r].name());
    label.hint.clear();
  }
}

void show_capacities(LabelPool& pool, const shop::ShopData& shop) {
  for (int c = 1; c <= shop.capacities.used(); ++c) {
    const shop::TCapacity& capacity = shop.capacities[c];
    int row = 1;
    for (int j = 1; j <= shop.machines.used(); ++j) {
      // The last machine whose interval relation holds wins; when none does, the bar goes on row
      // 1.
      if (shop::interval_of(capacity, shop.machines[j])) row = j;
    }
    const int32_t from = shop::digits_to_int(capacity.from(), 3);
    const int32_t to = shop::digits_to_int(capacity.to(), 3);
    LabelState& label = place(pool, ElementKind::kCapacity, x_of_time(from), machine_row_top(row),
                              width_of_span(to - from), 20, kCapacityFill);
    label.caption.clear();
    set_text(label.hint, capacity.machineName(), "/", capacity.from(), "-", capacity.to());
    label.hint_on = true;
  }
}

void show_static_layers(LabelPool& pool, const shop::ShopData& shop) {
  show_parts(pool, shop);
  show_operations_by_part(pool, shop);
  show_machines(pool, shop);
  show_capacities(pool, shop);
}

void show_operation_on_machine(LabelPool& pool, const shop::ShopData& shop, int operationSlot,
                               int machineRow) {
  const shop::TOperation& op = shop.operations[operationSlot];

  int colour = 1;
  // Scans every part slot up to the table's maximum, not only the used ones; the last matching
  // part gives the colour, and part 1 gives it when none matches.
  for (int k = 1; k <= std::remove_cvref_t<decltype(shop.parts)>::max; ++k) {
    if (shop::part_of(op, shop.parts[k])) colour = k;
  }
  const int32_t start = shop::digits_to_int(op.start(), 3);
  const int32_t end = shop::digits_to_int(op.end(), 3);
  // A scheduled operation is 12 high with its top 3 pixels below its machine row's top, which
  // keeps it inside that row's 20-high capacity bar.
  LabelState& label =
      place(pool, ElementKind::kScheduledOperation, x_of_time(start), scheduled_top(machineRow),
            width_of_span(end - start), 12, part_colour(colour));
  label.caption.clear();
  set_text(label.hint, op.partId(), ".", op.opNo(), "/", op.machineGroup(), "/", op.start(), "-",
           op.end(), "/", op.duration());
  label.hint_on = true;
}

}  // namespace chart
