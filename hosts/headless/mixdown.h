// The mixdown of what was played: the soundtrack as heard, made as it plays, each sound from
// its virtual start until the next play or stop, looping when it was played in a loop, silent
// after a sound that does not. Only the sound playing now is kept.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct MIXDOWN {
  std::vector<int16_t> pcm;  // what plays now, 44 100 Hz mono; empty when silent
  bool loop;
  uint64_t start;  // the soundtrack sample where it began
  uint64_t first;  // its first sample heard: 0, or where a fast-forward had come to
  uint64_t made;   // samples made so far
};

// Receives the soundtrack in order, a block at a time.
using MIXDOWN_SINK = std::function<void(const int16_t* samples, size_t count)>;

// The soundtrack sample at virtual time ms.
uint64_t mixdown_sample(uint64_t ms);
// Silence from virtual time ms: the soundtrack's first sample is the one of that moment.
void mixdown_start(MIXDOWN* track, uint64_t ms = 0);
// Makes the samples up to virtual time ms.
void mixdown_until(MIXDOWN* track, uint64_t ms, const MIXDOWN_SINK& sink);
// Makes the samples up to ms, then plays pcm from there, from its sample `first` (silence when
// it is empty).
void mixdown_play(MIXDOWN* track, uint64_t ms, const std::vector<int16_t>& pcm, bool loop, uint64_t first,
                  const MIXDOWN_SINK& sink);
