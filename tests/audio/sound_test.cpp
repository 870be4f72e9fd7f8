#include "audio/sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/random.h"
#include "core/sample.h"
#include "draws_fixture.h"

namespace {

struct SampleDeleter {
  void operator()(SAMPLE* s) const { sample_free(&s); }
};
using Sample = std::unique_ptr<SAMPLE, SampleDeleter>;

Sample filled(int32_t count, int32_t value) {
  Sample s(sample_new());
  sample_resize(s.get(), count);
  for (int32_t i = 0; i < count; ++i) s->items[i] = value;
  return s;
}

std::vector<int32_t> items(const SAMPLE* s) { return std::vector<int32_t>(s->items, s->items + s->count); }

TEST(SoundTable, FirstValuesPlateauAndSymmetry) {
  const SAMPLE* t = sound_sine_table();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->count, 44100);
  const std::vector<int32_t> first(t->items, t->items + 5);
  EXPECT_EQ(first, (std::vector<int32_t>{0, 4, 9, 14, 18}));
  // The single-precision quarter turn keeps the peak one below full scale.
  EXPECT_EQ(sample_max(t), 32766);
  EXPECT_EQ(sample_min(t), -32766);
  EXPECT_LT(t->items[10970], 32766);
  EXPECT_LT(t->items[11080], 32766);
  for (int32_t i = 10971; i <= 11079; ++i) ASSERT_EQ(t->items[i], 32766) << i;
  EXPECT_EQ(t->items[22050], 0);
  for (int32_t i = 1; i < 22050; ++i) ASSERT_EQ(t->items[44100 - i], -t->items[i]) << i;
  EXPECT_EQ(sound_sine_table(), t);  // built once and kept
}

TEST(SoundTable, MatchesAnExtendedPrecisionSine) {
  // Every quadrant entry from a long double sine of the same double angle; the
  // truncation must not depend on the last bit of the library's sine.
  const SAMPLE* t = sound_sine_table();
  ASSERT_NE(t, nullptr);
  for (int32_t i = 0; i <= 11025; ++i) {
    const double angle = static_cast<double>(i) * 1.5707963705062866 / 11025.0;
    const long double v = std::sin(static_cast<long double>(angle)) * 32767.0L;
    const int32_t expected = static_cast<int32_t>(v);
    ASSERT_EQ(t->items[i], expected) << i;
    ASSERT_EQ(t->items[22050 - i], expected) << i;
    ASSERT_EQ(t->items[22050 + i], -expected) << i;
  }
}

TEST(SoundSine, IndexesTheTableByFrequencyTimesItem) {
  const SAMPLE* t = sound_sine_table();
  for (const int32_t hz : {1, 32, 440, 7902, 21436}) {
    Sample s = filled(88200, 7);
    sound_sine(s.get(), hz);
    for (int32_t i = 0; i < s->count; ++i)
      ASSERT_EQ(s->items[i], t->items[static_cast<int64_t>(i) * hz % 44100]) << hz << " Hz, item " << i;
  }
}

TEST(SoundSine, ZeroIsSilenceAndOutOfRangeIsRefused) {
  Sample s = filled(44100, 7);
  sound_sine(s.get(), 0);
  EXPECT_EQ(items(s.get()), std::vector<int32_t>(44100, 0));
  for (const int32_t hz : {-1, 21437, 44100}) {
    Sample r = filled(1000, 7);
    sound_sine(r.get(), hz);
    EXPECT_EQ(items(r.get()), std::vector<int32_t>(1000, 7)) << hz;
  }
  sound_sine(nullptr, 440);
}

// One square period of the given items: high half, zero, low half, zero.
void expect_period(const SAMPLE* s, int32_t start, int32_t high, int32_t length) {
  for (int32_t j = 0; j < length; ++j) {
    const int32_t expected = j < high ? 32767 : j == high || j == length - 1 ? 0 : -32768;
    ASSERT_EQ(s->items[start + j], expected) << "item " << start + j;
  }
}

TEST(SoundSquare, WholePeriodsOf441And440Hz) {
  Sample s = filled(44100, 7);
  sound_square(s.get(), 441);
  for (int32_t k = 0; k < 441; ++k) expect_period(s.get(), 100 * k, 50, 100);

  // 440 Hz: a period of 3 284 247 / 32 768 items; the last whole one ends at 44 098.
  Sample t = filled(44100, 7);
  sound_square(t.get(), 440);
  int64_t b = 0;
  for (int k = 0; k < 440; ++k, b += 3284247) {
    const int32_t start = static_cast<int32_t>(b >> 15);
    const int32_t high = static_cast<int32_t>((b + 3284247 / 2) >> 15) - start;
    const int32_t length = static_cast<int32_t>((b + 3284247) >> 15) - start;
    ASSERT_TRUE(length == 100 || length == 101);
    expect_period(t.get(), start, high, length);
  }
  EXPECT_EQ(b >> 15, 44099);
  EXPECT_EQ(t->items[44098], 0);
  EXPECT_EQ(t->items[44099], 7);  // after the last whole period: untouched
}

TEST(SoundSquare, CountsPeriodsBeyond65535Items) {
  Sample s = filled(100000, 7);
  sound_square(s.get(), 441);
  for (int32_t k = 0; k < 1000; ++k) expect_period(s.get(), 100 * k, 50, 100);
}

TEST(SoundSquare, HighFrequencyKeepsTheTail) {
  // Two items per period; storage beyond the count holds a sentinel that must survive.
  for (const int32_t count : {10, 11}) {
    Sample s = filled(100, 5);
    sample_resize(s.get(), count);
    sound_square(s.get(), 22050);
    std::vector<int32_t> expected = {32767, 0, 32767, 0, 32767, 0, 32767, 0, 32767, 0};
    if (count == 11) expected.push_back(5);  // after the five whole periods
    EXPECT_EQ(items(s.get()), expected);
    EXPECT_EQ(s->items[count], 5);
  }
}

TEST(SoundSquare, FrequencyWithoutAPeriodIsRefused) {
  for (const int32_t hz : {0, -441, 1445068801}) {
    Sample s = filled(1000, 7);
    sound_square(s.get(), hz);
    EXPECT_EQ(items(s.get()), std::vector<int32_t>(1000, 7)) << hz;
  }
  sound_square(nullptr, 441);
}

TEST(SoundNoise, DrawsAndHoldsPerRate) {
  struct Case {
    int32_t rate;
    int32_t count;
    int hold;   // items per new value
    int lead;   // items, counted from the end, held before the first new value, less hold
    int draws;  // including the one before the loop
  };
  for (const Case& c :
       {Case{44100, 44100, 1, 1, 44101}, Case{22050, 44100, 2, 1, 22051}, Case{11025, 1000, 4, 2, 251}}) {
    random_seed(273880913);
    std::vector<int32_t> drawn;
    for (int i = 0; i < c.draws; ++i) drawn.push_back((random_raw() & 0xFFFF) - 32768);

    random_seed(273880913);
    Sample s = filled(c.count, 7);
    sound_noise(s.get(), c.rate);
    EXPECT_TRUE(drew_exactly(273880913, c.draws)) << c.rate;

    // The last item first; with 44 100 the value drawn before the loop is never used.
    for (int32_t i = c.count - 1; i >= 0; --i) {
      const int32_t value_index = (c.count - 1 - i + c.lead) / c.hold;
      ASSERT_EQ(s->items[i], drawn[value_index]) << c.rate << " item " << i;
      ASSERT_TRUE(s->items[i] >= -32768 && s->items[i] <= -1);
    }
  }
}

TEST(SoundFade, EndsAndSmallSamples) {
  Sample s = filled(44100, 32767);
  sound_fade_out(s.get());
  EXPECT_EQ(s->items[0], 32766);
  EXPECT_EQ(s->items[44099], 0);
  for (int32_t i = 1; i < 44100; ++i) ASSERT_LE(s->items[i], s->items[i - 1]);

  Sample neg = filled(44100, -32768);
  sound_fade_out(neg.get());
  EXPECT_EQ(neg->items[0], -32767);
  EXPECT_EQ(neg->items[44099], 0);

  Sample one = filled(1, 1000);
  sound_fade_out(one.get());
  EXPECT_EQ(items(one.get()), std::vector<int32_t>{999});  // 1000 * 32767 >> 15

  Sample empty = filled(0, 0);
  sound_fade_out(empty.get());
  EXPECT_EQ(empty->count, 0);
  sound_fade_out(nullptr);
}

TEST(SoundFade, LargeItemsWrapInTheProduct) {
  // 70 000 * 32 767 leaves 32 bits: the wrapped product, shifted arithmetically.
  Sample s = filled(1, 70000);
  sound_fade_out(s.get());
  const int32_t wrapped = static_cast<int32_t>(static_cast<uint32_t>(70000) * 32767u);
  EXPECT_EQ(s->items[0], wrapped >> 15);
}

TEST(SoundFade, MatchesTheRampProductAndShift) {
  // Alternating lengths and directions, items beyond the 16-bit range included.
  uint32_t x = 12345;
  for (const int32_t count : {22050, 3, 44100, 22050, 1, 11025, 88200, 2, 22050, 65536}) {
    {
      Sample s = filled(count, 0);
      for (int32_t i = 0; i < count; ++i)
        s->items[i] = static_cast<int32_t>((x = x * 1103515245u + 12345u) >> 8) - (1 << 23);
      Sample plain = filled(count, 0);
      for (int32_t i = 0; i < count; ++i) plain->items[i] = s->items[i];
      Sample ramp = filled(count, 0);
      sample_ramp(ramp.get(), 0, 32767, count - 1, 0);
      sample_mul_sample(plain.get(), ramp.get());
      sample_shift_right(plain.get(), 15);
      sound_fade_out(s.get());
      ASSERT_EQ(items(s.get()), items(plain.get())) << count;
    }
  }
}

}  // namespace
