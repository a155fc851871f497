/*
 * Measures how far the shown labels reach, which places the last time caption and the axis end and
 * gives the chart's scrollable width.
 */
#include "chart/geometry.h"

#include <algorithm>

namespace chart {

ChartExtent chart_extent(const LabelPool& pool) {
  ChartExtent extent;
  for (int slot = 1; slot <= LabelPool::kSlots; ++slot) {
    const LabelState& label = pool.state(slot);
    if (!label.visible || is_row_name(label.kind)) continue;
    // 64-bit: widths and lefts come from unchecked digit fields.
    const int64_t right = int64_t{label.left} + std::max(label.width, 0);
    // Clamping from below keeps the widest edge seen so far; clamping from above stops it at the
    // last time.
    extent.right = static_cast<int32_t>(std::clamp<int64_t>(right, extent.right, kChartRightLimit));
  }
  // Rounds up to whole units and then to the step: right 205 gives (105 + 7) / 8 = 14 units, and a
  // last_mark of 16.
  const int32_t units = (extent.right - kTimeOrigin + kPixelsPerUnit - 1) / kPixelsPerUnit;
  extent.last_mark = std::min((units + kAxisStep - 1) / kAxisStep * kAxisStep, kAxisLastTime);
  extent.axis_end = std::max(extent.last_mark, shop::kChartHorizon / kAxisStep * kAxisStep);
  return extent;
}

int32_t scroll_width(const ChartExtent& extent, int32_t view_width) {
  if (extent.right <= view_width) return view_width;
  return std::max(extent.right, x_of_time(extent.last_mark) + kAxisCaptionRoom);
}

}  // namespace chart
