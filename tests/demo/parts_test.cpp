// Part names and frame numbers as people write them.
#include "demo/parts.h"

#include <gtest/gtest.h>

#include "gfx/img.h"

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
  for (const auto& c : cases) EXPECT_EQ(parts_named_frame(c.text), c.frame) << '"' << c.text << '"';
  EXPECT_EQ(parts_named_frame(nullptr), 0);
}

TEST(Parts, SpansTileTheFirstCycle) {
  const PARTS_SPAN expected[] = {{99, 782}, {881, 782}, {1663, 932}, {2595, 782}, {3377, 1032}};
  int next = parts_startup_span.first + parts_startup_span.count;
  for (int i = 0; i < parts_count; i++) {
    const PARTS_SPAN span = parts_span(i);
    EXPECT_EQ(span.first, next) << i;
    EXPECT_EQ(span.first, expected[i].first) << i;
    EXPECT_EQ(span.count, expected[i].count) << i;
    next = span.first + span.count;
  }
  EXPECT_EQ(parts_cycle_frames(), next - 1);
  EXPECT_EQ(parts_cycle_frames(), 4408);
}

TEST(Parts, CycleEnds) {
  const struct {
    int frame, end;
  } cases[] = {{1, 4408},    {98, 4408},   {99, 4408},    {4408, 4408},
               {4409, 8718}, {8718, 8718}, {8719, 13028}, {1000000000, 1000001988}};
  for (const auto& c : cases) EXPECT_EQ(parts_cycle_end(c.frame), c.end) << c.frame;
}

// Which unseen frames before `seen` are drawn: start-up, the 40 before it, and the last 40 of
// every part B (B ends at 1662 in the first cycle, 5972 in the second).
TEST(Parts, FramesThatCanStillShow) {
  const struct {
    int frame, seen;
    bool drawn;
  } cases[] = {
      {1, 9000, true},    {98, 9000, true},    {99, 9000, false},   {8960, 9000, false},
      {8961, 9000, true}, {8999, 9000, true},  {1622, 9000, false}, {1623, 9000, true},
      {1662, 9000, true}, {1663, 9000, false}, {5932, 9000, false}, {5933, 9000, true},
      {5972, 9000, true}, {5973, 9000, false}, {5001, 5040, true},  {5000, 5040, false},
  };
  for (const auto& c : cases) EXPECT_EQ(parts_frame_seen(c.frame, c.seen), c.drawn) << c.frame << " for " << c.seen;
}

// Unseen frames asked to end early at 1000 of 100 000: they go on until the 40 before the new
// frame that is seen are drawn, the canvases shown over them.
TEST(Parts, UnseenFramesEndEarlyAfterTheLastOnesAreDrawn) {
  int seen = 100000;
  EXPECT_TRUE(parts_unseen_progress(seen, 992, 16, false));
  EXPECT_EQ(img_canvases_hidden, 1);
  EXPECT_TRUE(parts_unseen_progress(seen, 1008, 16, true));
  EXPECT_EQ(seen, 1049);
  EXPECT_EQ(img_canvases_hidden, 0);
  EXPECT_TRUE(parts_unseen_progress(seen, 1024, 16, false));
  EXPECT_FALSE(parts_unseen_progress(seen, 1048, 16, false));  // frame 1049 is the one seen
  EXPECT_EQ(seen, 1049);
  EXPECT_EQ(img_canvases_hidden, 0);
}

}  // namespace
