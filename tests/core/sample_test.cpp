/*
 * Checks the growable array of 32-bit items behind the sound code: its storage, its wrapping
 * arithmetic, and the searches, moves and ramps over it. A small wrapper owns one record per
 * variable, so a test fills it from a list, calls the plain functions on its pointer and compares
 * a copy of the items. Refused calls are checked by the items staying as they were. The minimum
 * and maximum searches and the ramp are also compared with a simple scan and a reference routine
 * over many inputs.
 */
#include "core/sample.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <vector>

namespace {

// The member initializer creates the record for both constructors, and the destructor frees it
// even when an assertion leaves the test early.
struct Sample {
  SAMPLE* s = sample_new();
  Sample() = default;
  Sample(std::initializer_list<int32_t> v) {
    for (int32_t x : v) sample_push(s, x);
  }
  ~Sample() {
    if (s) sample_free(&s);
  }
  // Copies count items and not the whole capacity; with no storage the count is 0 and the result
  // is empty.
  std::vector<int32_t> items() const { return std::vector<int32_t>(s->items, s->items + s->count); }
};

using V = std::vector<int32_t>;

TEST(Sample, NewResizeAndReserve) {
  Sample a;
  ASSERT_NE(a.s, nullptr);
  EXPECT_EQ(a.s->count, 0);
  EXPECT_EQ(a.s->capacity, 32);
  sample_resize(a.s, 44100);
  EXPECT_EQ(a.s->count, 44100);
  EXPECT_EQ(a.s->capacity, 44100);  // exactly, no rounding up
  for (int i = 0; i < 44100; i++) ASSERT_EQ(a.s->items[i], 0) << i;

  // Lowering the count and raising it again within the capacity keeps the items.
  sample_set(a.s, 30000, 7);
  // Only the count changes here, so item 30000 is still in storage when the count comes back up.
  // Resizing therefore does not clear items that are already within the capacity.
  sample_resize(a.s, 10);
  sample_resize(a.s, 44100);
  EXPECT_EQ(sample_get(a.s, 30000), 7);
  EXPECT_EQ(a.s->capacity, 44100);

  sample_resize(a.s, -1);  // refused
  EXPECT_EQ(a.s->count, 44100);

  // Unlike a resize, a reserve sets the capacity itself, down as well as up, and items beyond it
  // are lost. Reserving 0 gives up the storage but leaves a usable record.
  sample_reserve(a.s, 5);  // cuts the count
  EXPECT_EQ(a.s->count, 5);
  EXPECT_EQ(a.s->capacity, 5);
  sample_reserve(a.s, 0);
  EXPECT_EQ(a.s->items, nullptr);
  EXPECT_EQ(a.s->count, 0);
  EXPECT_EQ(a.s->capacity, 0);
  EXPECT_EQ(sample_push(a.s, 1), a.s);  // no storage: refused
  EXPECT_EQ(a.s->count, 0);
  sample_resize(a.s, 3);  // resize allocates again
  EXPECT_EQ(a.items(), (V{0, 0, 0}));
}

TEST(Sample, PushDoublesWhenFull) {
  Sample a;
  for (int i = 0; i < 32; i++) sample_push(a.s, i);
  EXPECT_EQ(a.s->capacity, 32);
  // The 33rd item finds all 32 places taken; the capacity goes to 64 and the earlier items must
  // survive the move.
  sample_push(a.s, 32);
  EXPECT_EQ(a.s->capacity, 64);
  EXPECT_EQ(a.s->count, 33);
  for (int i = 0; i < 33; i++) ASSERT_EQ(sample_get(a.s, i), i);
}

// Reads outside the count give 0 and writes there do nothing. The limit is the count and not the
// capacity: index 3 exists in storage here but is refused.
TEST(Sample, SingleItemBounds) {
  Sample a{1, 2, 3};
  EXPECT_EQ(sample_get(a.s, 3), 0);
  EXPECT_EQ(sample_get(a.s, -1), 0);
  EXPECT_EQ(sample_get(nullptr, 0), 0);
  sample_set(a.s, -1, 9);
  sample_set(a.s, 3, 9);
  EXPECT_EQ(a.items(), (V{1, 2, 3}));
  EXPECT_EQ(a.s->items[3], 0);  // capacity beyond count untouched
  sample_free(nullptr);
}

// Results are kept modulo 2^32: INT32_MAX * 2 gives -2, INT32_MIN * 2 gives 0, and 65536 * 65536 =
// 2^32 gives 0. The second operands are longer on purpose; their extra items are ignored.
TEST(Sample, ArithmeticWraps) {
  Sample a{INT32_MAX, INT32_MIN, -3, 7};
  sample_mul(a.s, 2);
  EXPECT_EQ(a.items(), (V{-2, 0, -6, 14}));
  Sample b{INT32_MAX, -1, 5};
  Sample one{1, INT32_MIN, 1, 1, 1};
  sample_add(b.s, one.s);
  EXPECT_EQ(b.items(), (V{INT32_MIN, INT32_MAX, 6}));
  Sample m{65536, 3};
  Sample f{65536, -3, 100};
  sample_mul_sample(m.s, f.s);
  EXPECT_EQ(m.items(), (V{0, -9}));
}

TEST(Sample, AddUsesTheSmallerCount) {
  Sample dst, half, dbl;
  sample_resize(dst.s, 44100);
  sample_resize(half.s, 22050);
  sample_resize(dbl.s, 88200);
  for (int i = 0; i < 22050; i++) half.s->items[i] = 1;
  for (int i = 0; i < 88200; i++) dbl.s->items[i] = 10;
  sample_add(dst.s, half.s);
  EXPECT_EQ(sample_get(dst.s, 22049), 1);
  EXPECT_EQ(sample_get(dst.s, 22050), 0);
  // The first half now holds 1 + 10 = 11 and the rest 10, and the longer source does not lengthen
  // the destination.
  sample_add(dst.s, dbl.s);
  EXPECT_EQ(sample_get(dst.s, 0), 11);
  EXPECT_EQ(sample_get(dst.s, 44099), 10);
  EXPECT_EQ(dst.s->count, 44100);
}

// Division and shift round differently: -7 / 2 gives -3, while -3 >> 1 gives -2. Code that swaps
// one for the other changes negative items.
TEST(Sample, DivAndShift) {
  Sample a{7, -7, INT32_MIN};
  sample_div(a.s, 2);
  EXPECT_EQ(a.items(), (V{3, -3, INT32_MIN / 2}));  // truncated toward zero
  sample_div(a.s, 0);                               // refused
  EXPECT_EQ(a.items(), (V{3, -3, INT32_MIN / 2}));
  // The true quotient 2^31 does not fit in 32 bits, and a plain division may trap on it.
  Sample m{INT32_MIN, 5};
  sample_div(m.s, -1);  // wraps instead of trapping
  EXPECT_EQ(m.items(), (V{INT32_MIN, -5}));

  // A count of 32 is accepted and leaves 0 or -1, although C++ does not define such a shift on a
  // 32-bit value, so the routine has to treat it specially. With 15, -32769 goes to -2 because the
  // shift rounds down.
  struct Case {
    int32_t n;
    V in, out;
  } cases[] = {
      {15, {-1, 32767, 32768, -32769}, {-1, 0, 1, -2}},
      {1, {-3, 3}, {-2, 1}},
      {0, {-3, 3}, {-3, 3}},
      {31, {INT32_MIN, INT32_MAX}, {-1, 0}},
      {32, {INT32_MIN, INT32_MAX, -1, 1}, {-1, 0, -1, 0}},  // only the sign remains
      {33, {-8, 8}, {-8, 8}},                               // refused
      {-1, {-8, 8}, {-8, 8}},                               // refused
  };
  for (const Case& c : cases) {
    Sample s;
    for (int32_t v : c.in) sample_push(s.s, v);
    sample_shift_right(s.s, c.n);
    EXPECT_EQ(s.items(), c.out) << "n = " << c.n;
  }
}

// Among equal items the first index wins: 1 for the two ones and 3 for the two nines. An empty
// sample reports 0 as both extremes.
TEST(Sample, MinMaxAndIndexes) {
  Sample a{5, 1, 1, 9, 9};
  EXPECT_EQ(sample_min(a.s), 1);
  EXPECT_EQ(sample_max(a.s), 9);
  EXPECT_EQ(sample_min_index(a.s), 1);
  EXPECT_EQ(sample_max_index(a.s), 3);
  Sample empty;
  EXPECT_EQ(sample_min(empty.s), 0);
  EXPECT_EQ(sample_max(empty.s), 0);
}

TEST(Sample, MinAndMaxMatchAPlainScan) {
  // Extremes at either end, in the middle, repeated, and in a tail shorter than a vector.
  V longer(37);
  // 101 is prime, so these 37 values between -50 and 50 are all different and the extremes have
  // one place each. 37 also leaves a remainder for vectors of 2, 4, 8 or 16 items.
  for (int i = 0; i < 37; i++) longer[i] = (i * 7919) % 101 - 50;
  V tail_min = longer, tail_max = longer, first = longer;
  // The planted extremes sit at the last, the last but one and the first index, where a wrong
  // start or a forgotten tail would miss them.
  tail_min[36] = -1000, tail_max[35] = 1000, first[0] = INT_MIN;
  for (const V& v : {V{-3}, V{INT_MAX, INT_MIN, 0}, V{0, -1, INT_MIN, INT_MAX, INT_MAX}, V{7, 7, 7, 7, 7},
                     V{2, 9, 1, 9, 1}, longer, tail_min, tail_max, first}) {
    size_t lo = 0, hi = 0;  // the first smallest and the first largest item
    // The strict comparisons keep the earlier of two equal items, the tie rule the indexes must
    // follow.
    for (size_t i = 1; i < v.size(); i++) {
      if (v[i] < v[lo]) lo = i;
      if (v[i] > v[hi]) hi = i;
    }
    Sample a;
    for (int32_t x : v) sample_push(a.s, x);
    EXPECT_EQ(sample_min_index(a.s), static_cast<int32_t>(lo)) << v.size();
    EXPECT_EQ(sample_max_index(a.s), static_cast<int32_t>(hi)) << v.size();
    EXPECT_EQ(sample_min(a.s), v[lo]) << v.size();
    EXPECT_EQ(sample_max(a.s), v[hi]) << v.size();
  }
}

// Items are scaled so that the largest magnitude comes to about the peak: in {1, -2, 0} it is 2,
// so 32000 makes each unit 16000. Rounding can leave the result one short, as 3 scaled to 100
// gives 99. Silence stays silence, with no division by zero, and a negative peak turns the signs
// round. In the last case -1 would become 2^31, which wraps to INT32_MIN.
TEST(Sample, Normalize) {
  struct Case {
    int32_t peak;
    V in, out;
  } cases[] = {
      {32000, {1, -2, 0}, {16000, -32000, 0}},
      {32000, {0, 0}, {0, 0}},
      {100, {3, -1}, {99, -34}},  // rounds toward minus infinity
      {32767, {INT32_MIN, INT32_MAX}, {-32767, 32766}},
      {-10, {5, -5}, {-10, 10}},
      {INT32_MIN, {-1, 0, 1}, {INT32_MIN, 0, INT32_MIN}},  // the product reaches 2^63
  };
  for (const Case& c : cases) {
    Sample s;
    for (int32_t v : c.in) sample_push(s.s, v);
    sample_normalize(s.s, c.peak);
    EXPECT_EQ(s.items(), c.out) << "peak " << c.peak;
  }
}

// A positive amount moves items to higher indexes, and those pushed off the end return at the
// front. The amount counts modulo the length: for three items 5 and -1 both act as 2. An empty
// sample has no length to divide by and must be left alone.
TEST(Sample, Rotate) {
  struct Case {
    int32_t amount;
    V out;
  } cases[] = {{1, {3, 1, 2}}, {3, {1, 2, 3}}, {0, {1, 2, 3}}, {5, {2, 3, 1}}, {-1, {2, 3, 1}}};
  for (const Case& c : cases) {
    Sample s{1, 2, 3};
    sample_rotate(s.s, c.amount);
    EXPECT_EQ(s.items(), c.out) << c.amount;
    EXPECT_EQ(s.s->capacity, 32);
  }
  Sample empty;
  sample_rotate(empty.s, 3);
  EXPECT_EQ(empty.s->count, 0);
}

TEST(Sample, CopyRange) {
  Sample src{1, 2, 3, 4, 5};
  Sample dst{0, 0, 0, 0};
  // The arguments after the samples are the number of items, the start in the source and the start
  // in the destination: items 2, 3, 4 go to index 1.
  sample_copy_range(src.s, dst.s, 3, 1, 1);
  EXPECT_EQ(dst.items(), (V{0, 2, 3, 4}));
  sample_copy_range(src.s, dst.s, 2, 4, 0);  // past src's count: refused
  sample_copy_range(src.s, dst.s, 2, 0, 3);  // past dst's count: refused
  sample_copy_range(src.s, dst.s, 1, -1, 0);
  // A check that added start and length in 32 bits would overflow here and could let the copy
  // through.
  sample_copy_range(src.s, dst.s, INT32_MAX, 1, 0);
  EXPECT_EQ(dst.items(), (V{0, 2, 3, 4}));
  // Overlapping moves within one sample, both directions.
  Sample up{1, 2, 3, 4, 5};
  // Copying from the front would overwrite the 3 at index 2 before it is read and end in 1 instead
  // of 3. The move to lower indexes below needs the opposite order.
  sample_copy_range(up.s, up.s, 3, 0, 2);
  EXPECT_EQ(up.items(), (V{1, 2, 1, 2, 3}));
  Sample down{1, 2, 3, 4, 5};
  sample_copy_range(down.s, down.s, 3, 2, 0);
  EXPECT_EQ(down.items(), (V{3, 4, 5, 4, 5}));
}

// A ramp takes a first index and value, then a last index and value. The values advance by a
// rounded step, so the end can miss its target: 11025 items finish at 1 and not 0, and a rise from
// 0 to 10 over three items gives 0, 3, 8. These exact results are part of what is checked.
TEST(Sample, Ramp) {
  {
    Sample s;
    sample_resize(s.s, 11025);
    sample_ramp(s.s, 0, 32767, 11024, 0);
    EXPECT_EQ(sample_get(s.s, 0), 32767);
    EXPECT_EQ(sample_get(s.s, 11024), 1);
  }
  {
    Sample s;
    sample_resize(s.s, 22050);
    sample_ramp(s.s, 0, 32767, 22049, 0);
    EXPECT_EQ(sample_get(s.s, 22049), 0);
    // Either neighbour of the half-way level is accepted, but the loop below allows no rise
    // anywhere in the falling ramp.
    const int32_t mid = sample_get(s.s, 11025);
    EXPECT_TRUE(mid == 16384 || mid == 16383) << mid;
    for (int i = 1; i < 22050; i++) ASSERT_LE(s.s->items[i], s.s->items[i - 1]) << i;
  }
  struct Case {
    int32_t first, first_value, last, last_value;
    V out;
  } cases[] = {
      {2, 5, 2, 9, {0, 0, 5, 0, 0}},                           // one item, first value
      {0, 0, 4, 2, {0, 1, 1, 2, 2}},                           // slow values
      {0, 0, 2, 10, {0, 3, 8, 0, 0}},                          // fast values: the end falls short
      {4, 2, 0, 0, {0, 1, 1, 2, 2}},                           // ends exchanged
      {0, 7, 4, 7, {7, 7, 7, 7, 7}},                           // flat
      {0, INT32_MIN, 1, INT32_MAX, {INT32_MIN, -1, 0, 0, 0}},  // no overflow
      {-1, 1, 3, 1, {0, 0, 0, 0, 0}},                          // refused
      {0, 1, 5, 1, {0, 0, 0, 0, 0}},                           // refused
  };
  // Each case starts from zeros, so the items outside a ramp, and all items after a refused one,
  // must still be 0. From INT32_MIN to INT32_MAX the difference is 2^32 - 1, too large for 32
  // bits.
  for (const Case& c : cases) {
    Sample s{0, 0, 0, 0, 0};
    sample_ramp(s.s, c.first, c.first_value, c.last, c.last_value);
    EXPECT_EQ(s.items(), c.out) << c.first << ":" << c.first_value << " .. " << c.last << ":" << c.last_value;
  }
}

// Both routines get the same input and the whole buffers are compared, so a faster ramp may differ
// in neither rounding nor the items it touches.
TEST(Sample, RampMatchesTheReference) {
  // Value pairs from flat and tiny to the whole 32-bit range, rising and falling.
  const int32_t values[][2] = {{0, 0},
                               {5, 6},
                               {32767, 0},
                               {0, 32767},
                               {-3, 4},
                               {100, -100},
                               {-1000000, 1000},
                               {INT32_MIN, INT32_MAX},
                               {INT32_MAX, INT32_MIN},
                               {INT32_MIN, 0},
                               {-1, INT32_MAX},
                               {1, 1000000007},
                               {INT32_MAX, INT32_MAX - 2}};
  const int32_t lengths[] = {1, 2, 3, 4, 7, 10, 64, 255, 1000, 11025, 22050, 32768, 32769, 44100};
  Sample fast, ref;
  // The longest ramp covers indexes 3 to 44102, leaving three items before it and seven after it
  // to show a stray write.
  sample_resize(fast.s, 44110);
  sample_resize(ref.s, 44110);
  for (int32_t n : lengths) {
    for (const auto& v : values) {
      for (bool reversed : {false, true}) {
        // Items around the ramp keep their values.
        for (int i = 0; i < fast.s->count; i++) fast.s->items[i] = ref.s->items[i] = i * 7 - 5;
        // The -1 makes last inclusive: with n = 1 both ends are index 3.
        const int32_t first = 3, last = first + n - 1;
        // The same line described from its other end: index and value are exchanged together.
        if (reversed) {
          sample_ramp(fast.s, last, v[1], first, v[0]);
          sample_ramp_reference(ref.s, last, v[1], first, v[0]);
        } else {
          sample_ramp(fast.s, first, v[0], last, v[1]);
          sample_ramp_reference(ref.s, first, v[0], last, v[1]);
        }
        ASSERT_EQ(fast.items(), ref.items())
            << n << " items from " << v[0] << " to " << v[1] << (reversed ? ", ends given in reverse" : "");
      }
    }
  }
}

// Each call must return without touching memory through the null pointer, and a push hands back
// the null it was given. Clearing a real record sets its items to 0 but keeps the count.
TEST(Sample, NullAndStoragelessRecordsAreRefused) {
  sample_clear(nullptr);
  sample_mul(nullptr, 2);
  sample_add(nullptr, nullptr);
  sample_normalize(nullptr, 1);
  sample_ramp(nullptr, 0, 0, 0, 0);
  EXPECT_EQ(sample_push(nullptr, 1), nullptr);
  Sample a{1, 2};
  sample_clear(a.s);
  EXPECT_EQ(a.items(), (V{0, 0}));
}

}  // namespace
