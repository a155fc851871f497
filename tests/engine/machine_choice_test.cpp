/*
 * Tests nejdrive_volny_stroj, which scans the machines flagged active and moves each scanned
 * machine's free time onto its first usable capacity interval in slot order. It returns the
 * machine that is free first, together with that time. The choose helper sets the flags, runs the
 * call over a RunIndex of the shop and keeps the index, time and flags for checking. Trace lines
 * come back through the Recorder.
 */
#include "engine/machine_choice.h"

#include <gtest/gtest.h>

#include "recorder.h"

namespace {

using engine_test::fill;
using engine_test::Recorder;

struct Choice {
  // Starts at -1, so a checked value of 1 can only have come from the call.
  int machineIndex = -1;
  engine::Time3 earliest{};
  engine::MachineActive active;
};

Choice choose(shop::ShopData& shop, Recorder& host, std::initializer_list<int> activeSlots) {
  Choice c;
  // Slots not listed stay inactive; the first test shows that such machines are neither scanned
  // nor traced.
  for (int slot : activeSlots) c.active[slot] = true;
  const engine::MachineChoice chosen =
      engine::nejdrive_volny_stroj(shop, engine::RunIndex(shop), host, c.active);
  c.machineIndex = chosen.machineIndex;
  c.earliest = chosen.earliest;
  return c;
}

std::string str(const engine::Time3& t) { return std::string(engine::text(t)); }

TEST(EarliestFreeMachine, TieGoesToTheFirstMachineAndEveryScanIsTraced) {
  shop::ShopData shop;
  fill(shop.machines, {"FRE-01    004", "FRE-02    004", "SOU-01    001"});
  fill(shop.capacities, {"FRE-01    000 050", "FRE-02    000 050", "SOU-01    000 050"});
  Recorder host(shop);

  const Choice c = choose(shop, host, {1, 2});  // SOU-01 inactive: not scanned

  EXPECT_EQ(c.machineIndex, 1);
  EXPECT_EQ(str(c.earliest), "004");
  EXPECT_EQ(host.lines, (std::vector<std::string>{
                            "Nejdrive_volny_stroj:  Stroj 001:FRE-01    posledni 004",
                            "Nejdrive_volny_stroj:  Stroj 002:FRE-02    posledni 004",
                            "nejdrive_volny_stroj: Nalezen  nejdrive volny stroj 001:FRE-01    "
                            "volny nejdriv 004",
                        }));
}

// FRE-01, free at 020, sits at the end of 000-020, so that interval does not count. The time moves
// to 030, which is also written back to the machine.
TEST(EarliestFreeMachine, FreeTimeAtAnIntervalEndMovesOnToTheNextRecord) {
  shop::ShopData shop;
  fill(shop.machines, {"FRE-01    020"});
  fill(shop.capacities, {"FRE-01    000 020", "FRE-01    030 060"});
  Recorder host(shop);

  const Choice c = choose(shop, host, {1});

  EXPECT_EQ(str(c.earliest), "030");
  EXPECT_EQ(shop.machines[1].freeFrom().str(), "030");
}

// At 005 the machine lies inside 000-008, yet 010-020 comes first in slot order, so the result is
// 010.
TEST(EarliestFreeMachine, OnlyTheFirstUsableIntervalInSlotOrderCounts) {
  shop::ShopData shop;
  fill(shop.machines, {"FRE-01    005"});
  fill(shop.capacities, {"FRE-01    010 020", "FRE-01    000 008"});
  Recorder host(shop);

  const Choice c = choose(shop, host, {1});

  EXPECT_EQ(str(c.earliest), "010");
  EXPECT_EQ(shop.machines[1].freeFrom().str(), "010");
}

// SOU-01 has no interval. It loses its flag only when it is scanned while no machine has been
// found yet.
TEST(EarliestFreeMachine, DeactivationFollowsTheRunningResult) {
  shop::ShopData shop;
  fill(shop.capacities, {"FRE-01    000 050"});
  Recorder host(shop);

  // Used-up machine first: nothing found yet when it is scanned.
  fill(shop.machines, {"SOU-01    000", "FRE-01    000"});
  Choice c = choose(shop, host, {1, 2});
  EXPECT_FALSE(c.active[1]);
  EXPECT_TRUE(c.active[2]);
  EXPECT_EQ(c.machineIndex, 2);

  // Reversed: the machine without an interval keeps its flag in this call.
  fill(shop.machines, {"FRE-01    000", "SOU-01    000"});
  c = choose(shop, host, {1, 2});
  EXPECT_TRUE(c.active[1]);
  EXPECT_TRUE(c.active[2]);
  EXPECT_EQ(c.machineIndex, 1);
}

// FRE-01 is free at 060, past 000-050, and SOU-01 has no interval. The call gives 999 with index 1
// and clears both flags.
TEST(EarliestFreeMachine, NothingFoundClearsEveryActiveMachineAndNamesSlotOne) {
  shop::ShopData shop;
  fill(shop.machines, {"FRE-01    060", "SOU-01    000"});
  fill(shop.capacities, {"FRE-01    000 050"});
  Recorder host(shop);

  const Choice c = choose(shop, host, {1, 2});

  EXPECT_EQ(c.machineIndex, 1);
  EXPECT_EQ(str(c.earliest), "999");
  EXPECT_FALSE(c.active[1]);
  EXPECT_FALSE(c.active[2]);
  EXPECT_EQ(host.lines.back(),
            "nejdrive_volny_stroj: Nalezen  nejdrive volny stroj 001:FRE-01    volny nejdriv 999");
}

// FRE-02 loses to FRE-01 at 003, but its free time is still moved up to its interval start, 040.
TEST(EarliestFreeMachine, AMachineScannedButNotChosenIsStillRaised) {
  shop::ShopData shop;
  fill(shop.machines, {"FRE-01    000", "FRE-02    000"});
  fill(shop.capacities, {"FRE-01    003 050", "FRE-02    040 050"});
  Recorder host(shop);

  const Choice c = choose(shop, host, {1, 2});

  EXPECT_EQ(c.machineIndex, 1);
  EXPECT_EQ(shop.machines[2].freeFrom().str(), "040");
}

// With no machines and nothing active, a single line is traced.
TEST(EarliestFreeMachine, NoMachinesGivesMachineOneAndNone) {
  shop::ShopData shop;
  Recorder host(shop);
  const Choice c = choose(shop, host, {});
  EXPECT_EQ(c.machineIndex, 1);
  EXPECT_EQ(str(c.earliest), "999");
  ASSERT_EQ(host.lines.size(), 1u);
}

}  // namespace
