#pragma once
// The numbers every score of a schedule shares, wherever it is computed or
// read back: the run's scoring, the exact solver, the trial logs.

#include <cmath>
#include <cstdint>

namespace shop {

// What bestQuality holds before the first run of a request: no best yet. A
// score of this or more is never saved as the best variant.
inline constexpr int32_t kNoBestYet = 9999;

// The quadratic score of a sum of squared lateness: its square root, cut
// toward zero (for a non-negative sum, the largest integer whose square does
// not exceed it).
inline int32_t truncated_root(int64_t sumOfSquares) {
  return static_cast<int32_t>(std::trunc(std::sqrt(static_cast<double>(sumOfSquares))));
}

}  // namespace shop
