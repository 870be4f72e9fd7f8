// Test fixture of the audio modules: counts the random draws a routine made.
#pragma once

#include <vector>

#include "core/random.h"

// True when exactly n draws have been made since seeding with `seed`: the next
// eight draws match those that follow n replayed ones.
inline bool drew_exactly(unsigned seed, int n) {
  std::vector<int> next;
  for (int i = 0; i < 8; ++i) next.push_back(random_raw());
  random_seed(seed);
  for (int i = 0; i < n; ++i) random_raw();
  for (int i = 0; i < 8; ++i)
    if (random_raw() != next[i]) return false;
  return true;
}
