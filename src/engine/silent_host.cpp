#include "engine/silent_host.h"

namespace engine {

int SilentHost::random_below(int k) {
  // The draw the window makes: nothing is drawn for a single candidate.
  if (k <= 1) return 0;
  return std::uniform_int_distribution<int>(0, k - 1)(random_);
}

}  // namespace engine
