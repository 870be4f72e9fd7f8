/*
 * Checks that a seed fixes the sequence of random_raw and that rnd joins two raw draws, with both
 * staying in range.
 */
#include "core/random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, SeededSequence) {
  random_seed(273880913);
  EXPECT_EQ(random_raw(), 10065);
  EXPECT_EQ(random_raw(), 24392);
  random_seed(273880913);
  // 10065 * 32768 + 24392 = 329834312.
  EXPECT_EQ(rnd(), 329834312);  // first draw in the high bits
}

TEST(Random, RawRecurrenceFromStateOne) {
  // state 1 -> 1 * 214013 + 2531011 = 2745024, >> 16 = 41.
  random_seed(1);
  EXPECT_EQ(random_raw(), 41);
  EXPECT_EQ(random_raw(), 18467);
}

TEST(Random, RangesHoldForExtremeStates) {
  for (unsigned seed : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xDEADBEEFu}) {
    random_seed(seed);
    for (int i = 0; i < 1000; i++) {
      const int r = rnd();
      ASSERT_GE(r, 0);
      // Two 15-bit draws give at most 32767 * 32768 + 32767 = 2^30 - 1.
      ASSERT_LT(r, 1 << 30);
      const int raw = random_raw();
      ASSERT_GE(raw, 0);
      ASSERT_LE(raw, 32767);
    }
  }
}

}  // namespace
