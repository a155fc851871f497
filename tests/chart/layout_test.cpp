/*
 * Draws a small hand-made shop and a sample shop into a LabelPool, then checks each label's kind,
 * slot, position, size, fill, boldness, caption and hint. Loading goes through reset_chart, which
 * frees and hides the pool, loads the four shop files and draws the static layers into slots from
 * 1 upward in layer order. Each call of show_operation_on_machine then adds one scheduled bar in
 * the next free slot.
 */
#include "chart/layout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "shop/digits.h"
#include "shop/io_error.h"
#include "shop/shop_files.h"

namespace {

namespace fs = std::filesystem;
using chart::ElementKind;
using chart::LabelPool;
using chart::LabelState;

// One word per kind for the dump; the layer-order test reads only the first letter, and "?" covers
// any value outside the listed kinds.
const char* kind_name(ElementKind kind) {
  switch (kind) {
    case ElementKind::kNone:
      return "none";
    case ElementKind::kPartBox:
      return "part";
    case ElementKind::kDueLine:
      return "due";
    case ElementKind::kPartOperation:
      return "operation";
    case ElementKind::kMachine:
      return "machine";
    case ElementKind::kCapacity:
      return "capacity";
    case ElementKind::kScheduledOperation:
      return "scheduled";
  }
  return "?";
}

// One line per slot: taken/visible, kind, geometry, fill, bold, [caption] and
// [hint] when hint display is on.
std::string dump(const LabelPool& pool) {
  std::string out;
  for (int slot = 1; slot <= LabelPool::kSlots; ++slot) {
    const LabelState& s = pool.state(slot);
    char head[128];
    // Slot in three digits, T and V for taken and visible, and the fill as six hex digits, so the
    // fixture lines stay aligned.
    std::snprintf(head, sizeof head, "%03d %c%c %-9s %d,%d %dx%d #%06X%s [", slot,
                  pool.taken(slot) ? 'T' : '-', s.visible ? 'V' : '-', kind_name(s.kind), s.left,
                  s.top, s.width, s.height, static_cast<unsigned>(s.fill), s.bold ? " bold" : "");
    out += head;
    out += s.caption + "]";
    // The hint is dumped only while hint display is on, so a machine label's line ends at its
    // caption.
    if (s.hint_on) out += " [" + s.hint + "]";
    out += "\n";
  }
  return out;
}

// What the window's reset_chart does around the chart: free the pool, load
// the files, draw the static layers.
void reset_chart(LabelPool& pool, shop::ShopData& data, const fs::path& dir) {
  // Freeing and hiding comes first, so when load_shop_files throws, the chart is left empty, as
  // the reset test checks.
  pool.free_and_hide_all();
  shop::load_shop_files(data, dir);
  chart::show_static_layers(pool, data);
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Three parts, ten operations, two machines, four capacities, with the odd
// cases among them: a part number outside 1..10 (D12), a zero duration, a
// capacity of no machine and one whose end lies before its start.
class SmallShop : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/chart_test_XXXXXX";
    // mkdtemp fills in the X's in place; the ASSERT ends SetUp, and with it the test, if no folder
    // could be made.
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
    write("Dily.txt", {"D01 030 1", "D02 040 1", "D03 050 1"});
    // The line starting with a slash gives no operation: ten rows follow it, and ten operation
    // labels appear.
    write("Operace.txt", {"/Dl O Skp Dl Ter Zac Kon Pr", "D01 1 FRE 07 030 000 000 00",
                          "D01 2 SOU 05 040 000 000 00", "D02 1 FRE 04 020 000 000 00",
                          "D02 2 SOU 06 035 000 000 00", "D02 3 FRE 03 045 000 000 00",
                          "D03 1 SOU 08 025 000 000 00", "D03 2 FRE 00 050 000 000 00",
                          "D03 3 SOU 02 060 000 000 00", "D12 1 FRE 05 010 000 000 00",
                          "D03 4 FRE 03 070 008 013 00"});
    write("Stroje.txt", {"FRE-01    000", "SOU-01    000"});
    write("Kapacity.txt",
          {"FRE-01    000 050", "SOU-01    010 060", "BRU-01    000 030", "SOU-01    040 030"});
    // Every test therefore starts with the static layers in slots 1 to 22 and slot 23 free.
    reset_chart(pool, data, dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const char* name, std::initializer_list<const char*> lines) {
    std::ofstream out(dir / name, std::ios::binary);
    for (const char* line : lines) out << line << "\r\n";
  }

  fs::path dir;
  shop::ShopData data;
  LabelPool pool;
};

TEST_F(SmallShop, StaticLayersTakeSlotsInLayerOrder) {
  std::string kinds;
  // First letter of each kind name; slot 23 gives 'n', since no label was drawn there.
  for (int slot = 1; slot <= 23; ++slot) kinds += kind_name(pool.state(slot).kind)[0];
  // part box / due line alternating, 10 operations, 2 machines, 4 capacities.
  EXPECT_EQ(kinds, "pdpdpdoooooooooommccccn");
  EXPECT_TRUE(pool.taken(22));
  EXPECT_FALSE(pool.taken(23));
  chart::show_operation_on_machine(pool, data, 10, 1);
  EXPECT_EQ(pool.state(23).kind, ElementKind::kScheduledOperation);
}

struct Expected {
  int slot;
  int left, top, width, height;
  uint32_t fill;
  const char* caption;
  const char* hint;  // nullptr: hint display off
};

TEST_F(SmallShop, ElementGeometryColoursAndTexts) {
  const Expected cases[] = {
      {1, 10, 275, 50, 15, 0xFF0000, "D01", "Term\xEDn 030"},
      {3, 10, 300, 50, 15, 0x0000FF, "D02", "Term\xEDn 040"},
      {4, 100, 316, 320, 1, 0x0000FF, "",
       "Interval rozvr\x9E"
       "en\xED D02"},
      {6, 100, 341, 400, 1, 0x008000, "",
       "Interval rozvr\x9E"
       "en\xED D03"},
      {7, 340, 275, 56, 15, 0xFF0000, "D01.1", "D01.1FRE/07"},
      {13, 500, 325, 0, 15, 0x008000, "D03.2", "D03.2FRE/00"},   // duration 00
      {15, 180, 550, 40, 15, 0xFF0000, "D12.1", "D12.1FRE/05"},  // part 12: colour 1
      {17, 10, 40, 60, 15, 0xFF8000, "FRE-01   ", nullptr},
      {18, 10, 65, 60, 15, 0xFF8000, "SOU-01   ", nullptr},
      {19, 100, 40, 400, 20, 0xC0C0C0, "", "FRE-01   /000-050"},
      {20, 180, 65, 400, 20, 0xC0C0C0, "", "SOU-01   /010-060"},
      {21, 100, 40, 240, 20, 0xC0C0C0, "", "BRU-01   /000-030"},  // no such machine: row 1
      {22, 420, 65, -80, 20, 0xC0C0C0, "", "SOU-01   /040-030"},  // to below from
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE("slot " + std::to_string(e.slot));
    const LabelState& s = pool.state(e.slot);
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.left, e.left);
    EXPECT_EQ(s.top, e.top);
    EXPECT_EQ(s.width, e.width);
    EXPECT_EQ(s.height, e.height);
    EXPECT_EQ(s.fill, e.fill);
    EXPECT_EQ(s.bold, s.kind == ElementKind::kMachine);
    EXPECT_EQ(s.caption, e.caption);
    // Machine labels have hint display off; every other case listed here has it on.
    EXPECT_EQ(s.hint_on, e.hint != nullptr);
    if (e.hint) {
      EXPECT_EQ(s.hint, e.hint);
    }
  }
}

TEST_F(SmallShop, ScheduledOperationDrawsOnItsRowAndLeavesTheRecordAlone) {
  const shop::TOperation before = data.operations[10];
  // Start 008 and end 013 give left 100 + 8 * 8 = 164 and width 8 * 5 = 40. Row 3 gives top 18 +
  // 25 * 3 = 93, just as rows 10 and 0 below give 268 and 18.
  chart::show_operation_on_machine(pool, data, 10, 3);  // D03.4, start 008, end 013
  // Drawing only reads the operation record; its bytes stay as they were.
  EXPECT_EQ(data.operations[10].bytes, before.bytes);
  const LabelState& bar = pool.state(23);
  EXPECT_EQ(bar.left, 164);
  EXPECT_EQ(bar.top, 93);
  EXPECT_EQ(bar.width, 40);
  EXPECT_EQ(bar.height, 12);
  EXPECT_EQ(bar.fill, 0x008000u);
  EXPECT_EQ(bar.caption, "");
  EXPECT_EQ(bar.hint, "D03.4/FRE/008-013/03");
  EXPECT_TRUE(bar.hint_on);

  // Drawing the same operation again takes a new label.
  chart::show_operation_on_machine(pool, data, 10, 10);
  EXPECT_EQ(pool.state(24).top, 268);

  chart::show_operation_on_machine(pool, data, 10, 0);
  EXPECT_EQ(pool.state(25).top, 18);
  EXPECT_EQ(data.operations[10].bytes, before.bytes);
}

TEST_F(SmallShop, ScheduledOperationColourIsTheLastPartSlotWithItsId) {
  // D12 matches no part: colour 1.
  chart::show_operation_on_machine(pool, data, 9, 1);
  EXPECT_EQ(pool.state(23).fill, 0xFF0000u);

  // All ten part slots are searched, also those past the count, and the last
  // match wins.
  data.parts[9].id().set("D12");
  chart::show_operation_on_machine(pool, data, 9, 1);
  // Part slot 9 is now the only one holding D12, so the bar takes that slot's colour instead of
  // colour 1.
  EXPECT_EQ(pool.state(24).fill, 0x80FFFFu);
  data.parts[2].id().set("D03");  // slot 3 holds D03 as well
  // Operation 6 is D03.1. Slots 2 and 3 both hold D03, and the later slot 3 gives the fill,
  // 0x008000, as in the geometry test.
  chart::show_operation_on_machine(pool, data, 6, 1);
  EXPECT_EQ(pool.state(25).fill, 0x008000u);
}

TEST_F(SmallShop, CapacitiesOfTwoMachinesWithOneNameGoToTheLaterRow) {
  // Machine 2 now carries machine 1's name, so FRE-01's capacity moves to row 2, top 65 instead of
  // 40.
  data.machines[2].name().set("FRE-01   ");
  pool.free_and_hide_all();
  chart::show_static_layers(pool, data);
  EXPECT_EQ(pool.state(19).top, 65);
  EXPECT_EQ(pool.state(21).top, 40);  // BRU-01 still matches nothing
}

TEST_F(SmallShop, ResetHidesEverythingAndAFailedReloadLeavesTheChartEmpty) {
  for (int i = 0; i < 5; ++i) chart::show_operation_on_machine(pool, data, 1, 2);
  reset_chart(pool, data, dir);
  EXPECT_FALSE(pool.state(23).visible);
  EXPECT_FALSE(pool.taken(23));
  EXPECT_EQ(pool.state(22).kind, ElementKind::kCapacity);

  // Without the machines file the load throws; since the pool was freed and hidden before loading,
  // no slot is left taken or shown.
  fs::remove(dir / "Stroje.txt");
  EXPECT_THROW(reset_chart(pool, data, dir), shop::IoError);
  for (int slot = 1; slot <= LabelPool::kSlots; ++slot) {
    ASSERT_FALSE(pool.state(slot).visible) << slot;
    ASSERT_FALSE(pool.taken(slot)) << slot;
  }
}

TEST(SampleShop, LabelStatesMatchFixture) {
  shop::ShopData data;
  LabelPool pool;
  reset_chart(pool, data, SAMPLE_SHOP);
  // Two scheduled operations on top of the static layers.
  data.operations[6].start().set("017");
  data.operations[6].end().set("024");
  chart::show_operation_on_machine(pool, data, 6, 7);
  chart::show_operation_on_machine(pool, data, 41, 9);

  const std::string actual = dump(pool);
  const std::string expected = read_file(fs::path(CHART_TEST_DATA) / "sample_shop_labels.txt");
  // On a mismatch, the actual dump is written to the test's temp folder, so it can be compared
  // with the fixture.
  if (actual != expected) {
    std::ofstream(fs::path(::testing::TempDir()) / "sample_shop_labels.actual", std::ios::binary)
        << actual;
  }
  EXPECT_EQ(actual, expected) << "actual dump written to " << ::testing::TempDir();

  // Every hint of a kind has the same length: fields keep their full width.
  const std::map<ElementKind, std::size_t> widths = {{ElementKind::kPartBox, 10},
                                                     {ElementKind::kDueLine, 22},
                                                     {ElementKind::kPartOperation, 11},
                                                     {ElementKind::kCapacity, 17},
                                                     {ElementKind::kScheduledOperation, 20}};
  int counted = 0;
  for (int slot = 1; slot <= LabelPool::kSlots; ++slot) {
    const LabelState& s = pool.state(slot);
    if (const auto it = widths.find(s.kind); it != widths.end()) {
      EXPECT_EQ(s.hint.size(), it->second) << "slot " << slot;
      ++counted;
    }
  }
  // Ten parts give 20 part boxes and due lines, plus 41 operations, 27 capacities and the 2
  // scheduled bars; machine labels are not in the map.
  EXPECT_EQ(counted, 2 * 10 + 41 + 27 + 2);
}

TEST(PartColour, NumbersOutsideOneToTenTakePartOnesColour) {
  EXPECT_EQ(chart::part_colour(1), 0xFF0000u);
  EXPECT_EQ(chart::part_colour(10), 0x8080FFu);
  for (int part : {0, 11, -16, 999}) EXPECT_EQ(chart::part_colour(part), 0xFF0000u) << part;
}

}  // namespace
