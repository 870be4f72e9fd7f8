/*
 * Renders the soundtrack in blocks up to each new event, so a sound is written out only once its
 * end is known. The order is mixdown_start, then plays at rising times, then mixdown_until for the
 * tail.
 */
#include "hosts/headless/mixdown.h"

#include <algorithm>

// Taken from the absolute time, so rounding never adds up: 1 ms gives 44, 10 ms gives 441.
uint64_t mixdown_sample(uint64_t ms) { return static_cast<uint64_t>(ms) * 441 / 10; }

void mixdown_start(MIXDOWN* track, uint64_t ms) {
  track->pcm.clear();
  track->loop = false;
  track->made = mixdown_sample(ms);
  track->start = track->made;
  track->first = 0;
}

void mixdown_until(MIXDOWN* track, uint64_t ms, const MIXDOWN_SINK& sink) {
  const uint64_t end = mixdown_sample(ms);
  int16_t block[4096];
  const size_t size = track->pcm.size();
  while (track->made < end) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(end - track->made, std::size(block)));
    for (size_t i = 0; i < n; ++i) {
      const uint64_t j = track->first + track->made + i - track->start;
      block[i] = size == 0 || (!track->loop && j >= size) ? 0 : track->pcm[j % size];
    }
    sink(block, n);
    track->made += n;
  }
}

void mixdown_play(MIXDOWN* track, uint64_t ms, const std::vector<int16_t>& pcm, bool loop, uint64_t first,
                  const MIXDOWN_SINK& sink) {
  // Must come first: it still needs the old sound.
  mixdown_until(track, ms, sink);
  track->pcm = pcm;
  track->loop = loop;
  track->start = track->made;
  track->first = first;
}
