/*
 * Renders sounds into one continuous sample stream; made only grows between starts, so each call
 * continues where the last ended.
 */
#include "hosts/headless/soundtrack.h"

#include <algorithm>

// Computed from the absolute time, so rounding does not add up: 15 ms gives 661.
uint64_t soundtrack_sample(uint64_t ms) { return static_cast<uint64_t>(ms) * 441 / 10; }

void soundtrack_start(SOUNDTRACK* track, uint64_t ms) {
  track->pcm.clear();
  track->loop = false;
  track->made = soundtrack_sample(ms);
  track->start = track->made;
  track->first = 0;
}

void soundtrack_until(SOUNDTRACK* track, uint64_t ms, const SOUNDTRACK_SINK& sink) {
  const uint64_t end = soundtrack_sample(ms);
  int16_t block[4096];
  const size_t size = track->pcm.size();
  while (track->made < end) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(end - track->made, std::size(block)));
    for (size_t i = 0; i < n; ++i) {
      const uint64_t j = track->first + track->made + i - track->start;
      // The size test comes first and keeps the modulo from dividing by zero.
      block[i] = size == 0 || (!track->loop && j >= size) ? 0 : track->pcm[j % size];
    }
    sink(block, n);
    track->made += n;
  }
}

void soundtrack_play(SOUNDTRACK* track, uint64_t ms, const std::vector<int16_t>& pcm, bool loop, uint64_t first,
                     const SOUNDTRACK_SINK& sink) {
  // The old sound must fill the time up to ms before it is replaced.
  soundtrack_until(track, ms, sink);
  track->pcm = pcm;
  track->loop = loop;
  track->start = track->made;
  track->first = first;
}
