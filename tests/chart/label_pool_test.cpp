/*
 * Checks how LabelPool hands out slots: in order from 1 up to kSlots, then slot 200 again and
 * again, with a call of the exhausted handler each time, until the pool is freed. Also checks that
 * free_all only releases slots, while free_and_hide_all also hides them.
 */
#include "chart/label_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using chart::LabelPool;

TEST(LabelPool, TakesSlotsInOrderThenReusesSlot200WithAMessage) {
  LabelPool pool;
  std::vector<std::string> boxes;
  pool.set_exhausted_handler([&](std::string_view text) { boxes.emplace_back(text); });

  for (int expected = 1; expected <= LabelPool::kSlots; ++expected) {
    ASSERT_EQ(pool.take_label(), expected);
  }
  EXPECT_TRUE(boxes.empty());

  pool.label(200).caption = "old";
  EXPECT_EQ(pool.take_label(), 200);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0],
            "Vy\xE8"
            "erp\xE1ny grafick\xE9 objekty");
  EXPECT_EQ(pool.take_label(), 200);  // again, until the pool is freed
  EXPECT_EQ(boxes.size(), 2u);

  pool.free_all();
  EXPECT_EQ(pool.take_label(), 1);
  EXPECT_EQ(boxes.size(), 2u);
}

TEST(LabelPool, FreeAllKeepsLabelsShowingFreeAndHideHidesThem) {
  LabelPool pool;
  for (int i = 0; i < 3; ++i) pool.label(pool.take_label()).visible = true;
  // Versions are read before freeing, so the checks below show which calls count as a change.
  const uint64_t v2 = pool.version(2);
  const uint64_t v4 = pool.version(4);

  pool.free_all();
  EXPECT_FALSE(pool.taken(2));
  EXPECT_TRUE(pool.state(2).visible);
  // Releasing a shown label without hiding it is no change.
  EXPECT_EQ(pool.version(2), v2);

  pool.take_label();
  pool.free_and_hide_all();
  for (int slot = 1; slot <= 3; ++slot) {
    EXPECT_FALSE(pool.taken(slot));
    EXPECT_FALSE(pool.state(slot).visible);
  }
  EXPECT_NE(pool.version(2), v2);
  EXPECT_EQ(pool.version(4), v4);  // a hidden label that stays hidden is no change
}

}  // namespace
