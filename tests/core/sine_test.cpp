/*
 * Checks the 1024-entry sine table against known values, then its symmetry and the index mask.
 * Some known entries differ from plain rounding, so a recomputed table could fail here.
 */
#include "core/sine.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(Sine, KnownEntries) {
  const std::pair<int, int> known[] = {
      {0, 0},
      {1, 201},
      {32, 6393},
      {64, 12539},
      {128, 23170},
      {192, 30273},
      {255, 32766},
      {256, 32766},
      {300, 31526},
      {511, 0},
      {512, 0},
      {700, -29956},
      {768, -32766},
      {900, -22448},
      {1023, 0},
      // The two entries one above rounding, and their mirror images.
      {129, 23312},
      {183, 29535},
      {382, 23312},
      {641, -23312},
      {894, -23312},
  };
  for (auto [i, v] : known) EXPECT_EQ(sine_table[i], v) << i;
}

TEST(Sine, SymmetryAndMask) {
  EXPECT_EQ(sine_mask, 1023);
  EXPECT_EQ(sine_length, 1024);
  // The mirror lies between entries 255 and 256, so the two are equal.
  for (int k = 0; k < 256; k++) ASSERT_EQ(sine_table[256 + k], sine_table[255 - k]) << k;
  int peak = 0;
  for (int k = 0; k < 512; k++) {
    ASSERT_GE(sine_table[k], 0) << k;
    // The second half is the first half negated.
    ASSERT_EQ(sine_table[k + 512], -sine_table[k]) << k;
    if (sine_table[k] > peak) peak = sine_table[k];
  }
  EXPECT_EQ(peak, 32766);
  // In two's complement -1 & 1023 is 1023, so masking wraps negative indexes too.
  EXPECT_EQ(sine_table[-1 & sine_mask], sine_table[1023]);
  EXPECT_EQ(sine_table[1024 & sine_mask], sine_table[0]);
}

}  // namespace
