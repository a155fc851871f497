#pragma once
// The range of times a shop lives in.

namespace shop {

// Times are three digit fields: 000 to 999.
inline constexpr int kLastTime = 999;

// The last time the chart's first view marks on its axis. Hand scheduling
// also uses it as the free time of a machine that has no usable interval left.
inline constexpr int kChartHorizon = 136;

}  // namespace shop
