/*
 * Feeds a mixdown timed plays and a stop, collects what its sink receives, and checks the samples
 * by position at 44,100 a second.
 */
#include "hosts/headless/mixdown.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Mixdown, EachSoundLastsUntilTheNextPlayOrStop) {
  std::vector<int16_t> out;
  size_t calls = 0;
  const MIXDOWN_SINK sink = [&](const int16_t* s, size_t n) {
    out.insert(out.end(), s, s + n);
    ++calls;
  };
  MIXDOWN t;
  mixdown_start(&t);
  mixdown_play(&t, 0, {7, 8, 9}, false, 0, sink);
  mixdown_play(&t, 10, {1, 2}, true, 0, sink);  // 441 samples in
  mixdown_play(&t, 20, {}, false, 0, sink);     // a stop
  mixdown_until(&t, 30, sink);
  ASSERT_EQ(out.size(), 1323u);
  EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 4), (std::vector<int16_t>{7, 8, 9, 0}));
  EXPECT_EQ(out[440], 0);
  EXPECT_EQ(out[441], 1);
  EXPECT_EQ(out[442], 2);
  // An odd span ends on the loop's first item: offset 440 is even.
  EXPECT_EQ(out[881], 1);
  EXPECT_EQ(out[882], 0);
  EXPECT_EQ(out[1322], 0);
  // A long stretch comes in blocks, looping on across them, here from the sound's second sample.
  mixdown_play(&t, 30, {5, 6, 7}, true, 1, sink);
  // Drops the first 30 ms, so that out[0] is the new sound's first sample, 6.
  out.clear();
  calls = 0;
  mixdown_until(&t, 1000, sink);
  EXPECT_EQ(out.size(), mixdown_sample(1000) - mixdown_sample(30));
  EXPECT_GT(calls, 1u);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], 5 + static_cast<int>((i + 1) % 3)) << i;
  // 93646 * 441 / 10 is 4129788.6; the fraction is dropped.
  EXPECT_EQ(mixdown_sample(93646), 4129788u);
}

}  // namespace
