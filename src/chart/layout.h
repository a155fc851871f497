#pragma once
// The Gantt chart's layout: the static layers and the scheduled operations,
// placed by chart/geometry.h (time t at x = 100 + 8t; machine row r at
// y = 25r + 15, scheduled operations 3 pixels lower; part row i at
// y = 25i + 250). Every element takes one pool label and sets its whole state;
// fields go into captions and hints with their full width, blanks included.
// The chart reads the shop and never writes it, nor loads any file.

#include <array>
#include <cstdint>

#include "chart/label_pool.h"
#include "shop/records.h"

namespace chart {

// Fill of part number 1..10 (the window's hidden lblD01..lblD10 carry them too).
inline constexpr std::array<uint32_t, 10> kPartColours = {
    0xFF0000, 0x0000FF, 0x008000, 0xFFFF00, 0xFF8040,
    0xFF00FF, 0x808000, 0x80FF80, 0x80FFFF, 0x8080FF,
};
inline constexpr uint32_t kMachineFill = 0xFF8000;   // lblStroj, bold font
inline constexpr uint32_t kCapacityFill = 0xC0C0C0;  // lblKapac

// Fill of a part number; a number outside 1..10 has no colour of its own and
// gets part 1's.
uint32_t part_colour(int part);

// The four static layers; callers run all four in this order.
void show_parts(LabelPool& pool, const shop::ShopData& shop);
void show_operations_by_part(LabelPool& pool, const shop::ShopData& shop);
void show_machines(LabelPool& pool, const shop::ShopData& shop);
void show_capacities(LabelPool& pool, const shop::ShopData& shop);
void show_static_layers(LabelPool& pool, const shop::ShopData& shop);

// Draws the operation, as its record now reads, on machineRow with a new
// label. The chart only reads the shop: the engine has written the times and
// the workplace before.
void show_operation_on_machine(LabelPool& pool, const shop::ShopData& shop, int operationSlot,
                               int machineRow);

}  // namespace chart
