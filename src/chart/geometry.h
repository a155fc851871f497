#pragma once
// Where things lie on the chart, in pixels of the chart's own plane (x to
// the right from the window's left edge, y downwards). The layer routines
// place labels with it, and the window and the image export read it: the
// time axis, the scrollable width and the frozen column of row names.

#include <cstdint>

#include "chart/label_pool.h"
#include "shop/time_range.h"

namespace chart {

inline constexpr int32_t kTimeOrigin = 100;  // x of time 0; the row names lie left of it
inline constexpr int32_t kPixelsPerUnit = 8;
inline constexpr int32_t kNameLeft = 10;

constexpr int32_t x_of_time(int32_t t) { return kTimeOrigin + kPixelsPerUnit * t; }
constexpr int32_t width_of_span(int32_t units) { return kPixelsPerUnit * units; }
constexpr int32_t machine_row_top(int32_t row) { return 25 * row + 15; }
constexpr int32_t scheduled_top(int32_t row) { return machine_row_top(row) + 3; }
constexpr int32_t part_row_top(int32_t row) { return 25 * row + 250; }

// Machine and part names stay in view while the time area scrolls.
constexpr bool is_row_name(ElementKind kind) {
  return kind == ElementKind::kMachine || kind == ElementKind::kPartBox;
}

// The red time captions: one every kAxisStep units at x_of_time(t), top
// kAxisTop, kAxisHeight high. The first view always marks 0..kChartHorizon.
inline constexpr int kAxisStep = 8;
inline constexpr int32_t kAxisTop = 16;
inline constexpr int32_t kAxisHeight = 13;
// The last time a caption can mark (the last multiple of the step up to 999).
inline constexpr int kAxisLastTime = shop::kLastTime / kAxisStep * kAxisStep;
// Room after the last caption's x for its three digits.
inline constexpr int32_t kAxisCaptionRoom = 24;
// Nothing of the chart lies right of the last time.
inline constexpr int32_t kChartRightLimit = x_of_time(shop::kLastTime);

// How far the drawn chart reaches.
struct ChartExtent {
  int32_t right = kTimeOrigin;         // furthest right edge of a shown label in the time area
  int last_mark = 0;                   // the first axis time at or after that edge
  int axis_end = shop::kChartHorizon;  // the axis shows 0, 8, .., axis_end

  bool operator==(const ChartExtent&) const = default;
};

// Reads the shown labels of the pool; names do not count. Edges beyond the
// last time (bad data) count as the last time.
ChartExtent chart_extent(const LabelPool& pool);

// The width of the scrollable chart in a view view_width pixels wide: the
// view itself while the chart fits in it, otherwise up to the furthest label
// and the caption that marks its end.
int32_t scroll_width(const ChartExtent& extent, int32_t view_width);

}  // namespace chart
