/*
 * Checks a cursor that walks round a text by a signed step and can return to a marked index. The
 * index wraps by the length stored in the record, which cursor_set takes as an argument.
 */
#include "gfx/cursor.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

TEST(Cursor, NewWalksTheDefaultText) {
  CURSOR* c = cursor_new();
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->text, "ZELT");
  EXPECT_EQ(c->length, 4);
  EXPECT_EQ(c->reserved0, 1);
  EXPECT_EQ(c->step, 1);
  EXPECT_EQ(c->index, 0);
  for (int expected : {1, 2, 3, 0, 1}) {
    cursor_step(c);
    EXPECT_EQ(c->index, expected);
  }
  cursor_free(&c);
  EXPECT_EQ(c, nullptr);
}

TEST(Cursor, StepWrapsIntoRange) {
  struct Case {
    int32_t index, step, length, expected;
  };
  // The result is the remainder brought into 0 to length - 1, also for negative sums: -9 in a
  // length of 4 gives 3, and INT_MIN in a length of 10 leaves -8, which becomes 2.
  const Case cases[] = {
      {1, 1, 2, 0},                                           // end of "AB" continues with the first character
      {0, -1, 5, 4},                                          // backwards from the start
      {3, 10, 4, 1},                                          // more than one lap
      {0, -9, 4, 3},       {0, 0, 7, 0}, {2, INT_MAX, 3, 0},  // (2 + 2^31 - 1) mod 3, no overflow
      {0, INT_MIN, 10, 2},
  };
  CURSOR* c = cursor_new();
  for (const Case& k : cases) {
    cursor_set(c, "unused", k.length, 1, k.step);
    // Set after cursor_set, which puts the index back to 0.
    c->index = k.index;
    cursor_step(c);
    EXPECT_EQ(c->index, k.expected) << k.index << " + " << k.step << " in " << k.length;
  }
  cursor_free(&c);
}

TEST(Cursor, MarkSurvivesSetAndRestores) {
  CURSOR* c = cursor_new();
  c->index = 3;
  cursor_mark(c);
  const char* text = "HELLO";
  cursor_set(c, text, 5, 1, 2);
  // Compares addresses: the cursor keeps the caller's pointer, so the text must outlive its use.
  EXPECT_EQ(c->text, text);
  EXPECT_EQ(c->index, 0);
  EXPECT_EQ(c->step, 2);
  EXPECT_EQ(c->mark, 3);
  cursor_step(c);
  EXPECT_EQ(c->index, 2);
  cursor_restore(c);
  EXPECT_EQ(c->index, 3);
  cursor_free(&c);
}

TEST(Cursor, RefusesNullRecordAndEmptyLoop) {
  // These calls have no result to compare; the test shows that they return without touching a
  // record.
  cursor_set(nullptr, "x", 1, 1, 1);
  cursor_step(nullptr);
  cursor_mark(nullptr);
  cursor_restore(nullptr);
  cursor_free(nullptr);

  CURSOR* c = cursor_new();
  c->index = 2;
  for (int32_t length : {0, -4}) {  // the length is the divisor of the wrap
    c->length = length;
    cursor_step(c);
    EXPECT_EQ(c->index, 2);
  }
  cursor_free(&c);
}

}  // namespace
