/*
 * Builds pools of labels with a given kind, left edge, width and visibility, then checks what
 * chart_extent reports for them (right edge, last axis mark, axis end) and the scroll_width this
 * gives in a 1036-pixel view. In the "one pixel past it" case, left 100 plus width 937 gives a
 * right edge of 1037, one past the view, and the scroll width grows to 1084; with width 936 it
 * stays at 1036.
 */
#include "chart/geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using chart::ElementKind;
using chart::LabelPool;

// One label to place; visible defaults to true, so only the hidden case has to set it.
struct Label {
  ElementKind kind;
  int32_t left, width;
  bool visible = true;
};

struct Case {
  const char* name;
  std::vector<Label> labels;
  int32_t right;
  int last_mark;
  int axis_end;
  int32_t width;  // in a view 1036 pixels wide
};

// How far the chart reaches decides the axis and the scrollable width; names,
// hidden labels and out-of-range data must not stretch it.
TEST(ChartExtent, FollowsTheFurthestShownLabelInTheTimeArea) {
  using K = ElementKind;
  const Case cases[] = {
      {"empty", {}, 100, 0, 136, 1036},
      {"fits the first view", {{K::kCapacity, 100, 936}}, 1036, 120, 136, 1036},
      {"one pixel past it", {{K::kCapacity, 100, 937}}, 1037, 120, 136, 1084},
      {"la01-like end at 750",
       {{K::kScheduledOperation, 6000, 100}, {K::kCapacity, 108, 40}},
       6100,
       752,
       752,
       6140},
      {"end between two marks", {{K::kScheduledOperation, 6000, 4}}, 6004, 744, 744, 6076},
      {"names do not count", {{K::kMachine, 5000, 60}, {K::kPartBox, 9000, 50}}, 100, 0, 136, 1036},
      {"hidden labels do not count", {{K::kCapacity, 100, 5000, false}}, 100, 0, 136, 1036},
      {"negative width counts as none", {{K::kCapacity, 2000, -800}}, 2000, 240, 240, 2044},
      {"bad data stops at the last time", {{K::kPartOperation, 100000, 16}}, 8092, 992, 992, 8092},
      {"left of the origin", {{K::kCapacity, -400, 100}}, 100, 0, 136, 1036},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelPool pool;
    for (const Label& l : c.labels) {
      // take_label hands back a slot number, and label() turns that number into the slot's state
      // to fill in.
      chart::LabelState& state = pool.label(pool.take_label());
      state.kind = l.kind;
      state.left = l.left;
      state.width = l.width;
      state.visible = l.visible;
    }
    const chart::ChartExtent extent = chart::chart_extent(pool);
    EXPECT_EQ(extent.right, c.right);
    EXPECT_EQ(extent.last_mark, c.last_mark);
    EXPECT_EQ(extent.axis_end, c.axis_end);
    EXPECT_EQ(chart::scroll_width(extent, 1036), c.width);
  }
}

}  // namespace
