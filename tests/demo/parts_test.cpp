// Part names and frame numbers as people write them.
#include "demo/parts.h"

#include <gtest/gtest.h>

namespace {

TEST(Parts, NamesAndNumbersOfFrames) {
  const struct {
    const char* text;
    int frame;  // 0: refused
  } cases[] = {
      {"1", 1},
      {"2595", 2595},
      {"1000000000", 1000000000},
      {"A", 99},
      {"B", 881},
      {"C", 1663},
      {"D", 2595},
      {"E", 3377},
      {"d", 2595},
      {"A1", 99},
      {"A2", 4409},
      {"B2", 881 + 4310},
      {"E3", 3377 + 2 * 4310},
      {"C232019", 1663 + 232018 * 4310},
      {"", 0},
      {"0", 0},
      {"-5", 0},
      {"+5", 0},
      {"007", 0},
      {"12x", 0},
      {" 12", 0},
      {"1000000001", 0},
      {"99999999999999999999", 0},
      {"F", 0},
      {"AB", 0},
      {"A0", 0},
      {"A02", 0},
      {"A-1", 0},
      {"C232020", 0},
      {"Ä", 0},
      {"start", 0},
      {"e 2", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(demo_part_frame(c.text), c.frame) << '"' << c.text << '"';
  EXPECT_EQ(demo_part_frame(nullptr), 0);
}

}  // namespace
