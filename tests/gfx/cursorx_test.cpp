/*
 * Checks a cursor with a wrapped position and a separate offset, whose sum, wrapped again, is the
 * value. Stepping moves the position, while the offset calls change the value and leave the
 * position alone.
 */
#include "gfx/cursorx.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(CursorX, NewDefaultsAndFree) {
  CURSORX* c = cursorx_new();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->length, 1024);
  EXPECT_EQ(c->value, 0);
  EXPECT_EQ(c->position, 0);
  EXPECT_EQ(c->step, 1);
  EXPECT_EQ(c->offset, 0);
  EXPECT_EQ(c->offset_step, 2);
  cursorx_free(&c);
  EXPECT_EQ(c, nullptr);
  cursorx_free(&c);  // refused: nothing left to free
  cursorx_free(nullptr);
}

TEST(CursorX, StepWrapsPositionAndRecomputesValue) {
  struct Case {
    int32_t length, position, step, offset, position_after, value_after;
  };
  // Worked by hand, 5 + 3000 = 3005 loses two laps of 1024 and gives 957, while 5 - 3000 = -2995
  // gains three and gives 77.
  const Case cases[] = {
      {1024, 1023, 3, 0, 2, 2},
      {1024, 0, -1, 0, 1023, 1023},
      {1024, 5, 3000, 0, 957, 957},  // several laps forwards
      {1024, 5, -3000, 0, 77, 77},   // and backwards
      {1024, 1020, 3, 10, 1023, 9},  // the offset is added to the position, then wrapped
      {7, 6, INT_MAX, 0, (6 + static_cast<int64_t>(INT_MAX)) % 7, (6 + static_cast<int64_t>(INT_MAX)) % 7},
  };
  for (const Case& k : cases) {
    // The fields are, in order, length, value, position, step, offset and offset step.
    CURSORX c{k.length, 0, k.position, k.step, k.offset, 0};
    EXPECT_EQ(cursorx_step(&c), k.value_after);
    EXPECT_EQ(c.position, k.position_after);
    EXPECT_EQ(c.value, k.value_after);
  }
}

TEST(CursorX, OffsetMovesValueOnly) {
  CURSORX c{1024, 0, 2, 1, 0, 3};
  // With position 2, the offset -5 gives -3, wrapped to 1021. The two advances by 3 then make the
  // offset -2 and 1, and so the values 0 and 3.
  EXPECT_EQ(cursorx_set_offset(&c, -5), 1021);
  EXPECT_EQ(c.position, 2);
  EXPECT_EQ(c.offset, -5);
  EXPECT_EQ(cursorx_advance_offset(&c), 0);
  EXPECT_EQ(cursorx_advance_offset(&c), 3);
  EXPECT_EQ(c.offset, 1);
  // The offset itself is never wrapped.
  EXPECT_EQ(cursorx_set_offset(&c, 5000), (2 + 5000) % 1024);
  EXPECT_EQ(c.offset, 5000);
  // A direct write leaves the value stale until cursorx_update recomputes it. The sum 2 + INT_MAX
  // no longer fits 32 bits, so it has to be formed in a wider type.
  c.offset = INT_MAX;
  cursorx_update(&c);
  EXPECT_EQ(c.value, (2 + static_cast<int64_t>(INT_MAX)) % 1024);
}

TEST(CursorX, RefusesNullRecordAndEmptyRange) {
  EXPECT_EQ(cursorx_step(nullptr), 0);
  EXPECT_EQ(cursorx_advance_offset(nullptr), 0);
  EXPECT_EQ(cursorx_set_offset(nullptr, 3), 0);
  cursorx_update(nullptr);
  for (int32_t length : {0, -8}) {
    // The value 7 deliberately differs from position plus offset, 3 + 2 = 5, so a recomputation
    // would show.
    CURSORX c{length, 7, 3, 1, 2, 1};
    cursorx_step(&c);
    cursorx_update(&c);
    EXPECT_EQ(c.position, 3);
    EXPECT_EQ(c.value, 7);
  }
}

}  // namespace
