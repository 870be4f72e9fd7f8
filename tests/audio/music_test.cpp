/*
 * Checks the music record and its five ways of making a variation against results worked out
 * separately from the same random draws. A variation draws a pattern pick, four offset bits and,
 * for the repeating kinds, a repeat count; predict replays these for a seed, and the test then
 * seeds again so that the call sees the same numbers. The generator is shared state, so nothing
 * else may draw between that second seeding and the call. Many patterns hold one nonzero item,
 * which lets nonzero read the copies off as a map from index to value.
 */
#include "audio/music.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "audio/sound.h"
#include "core/list.h"
#include "core/random.h"
#include "core/sample.h"
#include "draws_fixture.h"

namespace {

// sample_free takes the address of the owner's pointer, so the deleter passes the address of its
// own parameter; unique_ptr does not call it for null.
struct SampleDeleter {
  void operator()(SAMPLE* s) const { sample_free(&s); }
};
using Sample = std::unique_ptr<SAMPLE, SampleDeleter>;

struct MusicDeleter {
  void operator()(MUSIC* m) const { music_free(&m); }
};
using Music = std::unique_ptr<MUSIC, MusicDeleter>;

// The resize must come first, since the loop writes items directly instead of pushing them. The
// result is a raw pointer to be handed to a Sample or a music record. value is a plain function
// pointer, so only lambdas without captures fit.
SAMPLE* make(int32_t count, int32_t (*value)(int32_t)) {
  SAMPLE* s = sample_new();
  sample_resize(s, count);
  for (int32_t i = 0; i < count; ++i) s->items[i] = value(i);
  return s;
}

// A one-item pattern: every copy shows as a single impulse.
Music with_impulse(int32_t value) {
  Music m(music_new());
  SAMPLE* p = sample_new();
  sample_push(p, value);
  music_add_pattern(m.get(), p);
  return m;
}

// The draws a variation makes after seeding, replayed.
struct Draws {
  int32_t pick, offset, c;
};
// The order of draws here is the contract: pick, four offset bits, then the count. It leaves the
// generator advanced, so callers seed again afterwards. The shift kinds do not make the sixth
// draw, and their tests ignore c.
Draws predict(unsigned seed, int32_t n) {
  random_seed(seed);
  Draws d{};
  d.pick = random_raw();
  // With n = 44100 the parts are 22050, 11025, 5512 and 2756, so the offset is at most 41343 and
  // stays below one turn. n has to be the output's length, or the parts differ.
  const int32_t shifts[4] = {1, 2, 3, 4};
  for (const int32_t k : shifts) d.offset += (random_raw() & 1) * (n >> k);
  d.c = random_raw() % 4;
  return d;
}

// The first seed from 1 on whose repeat count draw is c.
unsigned seed_for(int32_t c) {
  for (unsigned seed = 1;; ++seed)
    if (predict(seed, 44100).c == c) return seed;
}

// The nonzero items of a sample by index.
std::map<int32_t, int32_t> nonzero(const SAMPLE* s) {
  std::map<int32_t, int32_t> out;
  for (int32_t i = 0; i < s->count; ++i)
    if (s->items[i] != 0) out[i] = s->items[i];
  return out;
}

using Vary = void (*)(MUSIC*);

TEST(Music, NewRecordAndStep) {
  Music m(music_new());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->step, 0);
  EXPECT_EQ(m->period, 300);
  ASSERT_NE(m->output, nullptr);
  EXPECT_EQ(m->output->count, 44100);
  EXPECT_TRUE(nonzero(m->output).empty());
  ASSERT_NE(m->patterns, nullptr);
  EXPECT_EQ(m->patterns->count, 0);
  EXPECT_EQ(m->variation, nullptr);

  // Without a variation a step must leave the counter alone; the two steps after the first
  // variation each add one.
  music_step(m.get());
  EXPECT_EQ(m->step, 0);  // no variation yet
  music_vary_shift(m.get());
  ASSERT_NE(m->variation, nullptr);
  music_step(m.get());
  music_step(m.get());
  EXPECT_EQ(m->step, 2);
}

TEST(Music, FreeReleasesEverythingAndClearsTheOwner) {
  MUSIC* m = music_new();
  for (int i = 0; i < 5; ++i) music_add_pattern(m, make(100, [](int32_t i) { return i; }));
  music_add_pattern(m, nullptr);  // ignored
  EXPECT_EQ(m->patterns->count, 5);
  music_vary_repeat(m);
  music_free(&m);  // the sanitizer build reports anything left behind
  EXPECT_EQ(m, nullptr);
  music_free(&m);
  music_free(nullptr);
}

// Five draws are the pick and the four offset bits; the repeating kinds add one for the count.
// drew_exactly reads the draws that come next, so it has to follow the variation directly.
TEST(MusicVary, DrawCountsPerKind) {
  const struct {
    Vary vary;
    int draws;
  } kinds[] = {{music_vary_shift, 5},
               {music_vary_shift_fade, 5},
               {music_vary_repeat, 6},
               {music_vary_repeat_fade, 6},
               {music_vary_odd, 6}};
  for (const auto& k : kinds) {
    Music m = with_impulse(1000);
    random_seed(99);
    k.vary(m.get());
    EXPECT_TRUE(drew_exactly(99, k.draws)) << k.draws;
  }
}

// c selects both the number of copies and the scale (4 - c) / 4, so more copies are quieter. With
// c = 1 the impulse becomes -3003 >> 2 = -751, where division toward zero would give -750.
TEST(MusicVary, RepeatCopiesSpacingsAndScales) {
  struct Kind {
    Vary vary;
    int32_t copies[4];
    int32_t spacing[4];
  };
  const Kind kinds[] = {{music_vary_repeat, {1, 2, 4, 8}, {44100, 22050, 11025, 5512}},
                        {music_vary_odd, {5, 1, 3, 7}, {7350, 22050, 11025, 5512}}};
  for (const Kind& k : kinds) {
    for (int32_t c = 0; c < 4; ++c) {
      const unsigned seed = seed_for(c);
      const Draws d = predict(seed, 44100);
      Music m = with_impulse(-1001);
      random_seed(seed);
      k.vary(m.get());
      // Copy j lies j spacings on, then everything moves by the offset; the scale
      // rounds toward minus infinity.
      std::map<int32_t, int32_t> expected;
      // j starts at 1 because the pattern's own place at 0 gets no copy unless one wraps round to
      // it, as the single copy with spacing 44100 does.
      for (int32_t j = 1; j <= k.copies[c]; ++j)
        expected[(j * k.spacing[c] + d.offset) % 44100] = (-1001 * (4 - c)) >> 2;
      EXPECT_EQ(nonzero(m->variation), expected) << "copies " << k.copies[c];
    }
  }
}

// 44100 / 8 is cut to 5512, so the eighth copy lands at 8 * 5512 = 44096 and does not wrap to 0.
// Its value is 400 * 1 >> 2 = 100.
TEST(MusicVary, EightCopiesEndFourItemsShortOfATurn) {
  const unsigned seed = seed_for(3);
  const Draws d = predict(seed, 44100);
  Music m = with_impulse(400);
  random_seed(seed);
  music_vary_repeat(m.get());
  EXPECT_EQ(m->variation->items[(44096 + d.offset) % 44100], 100);
  EXPECT_EQ(m->variation->items[d.offset], 0);
}

// With c = 1 the copies start at 22050 and, after wrapping, at 0, so they meet without gap or
// overlap. The first item becomes -11025 * 3 >> 2 = -8269.
TEST(MusicVary, TwoHalfSecondCopiesFillTheSecond) {
  const unsigned seed = seed_for(1);
  const Draws d = predict(seed, 44100);
  Music m(music_new());
  music_add_pattern(m.get(), make(22050, [](int32_t i) { return i - 11025; }));
  random_seed(seed);
  music_vary_repeat(m.get());
  for (int32_t i = 0; i < 44100; ++i)
    ASSERT_EQ(m->variation->items[(i + d.offset) % 44100], ((i % 22050 - 11025) * 3) >> 2) << i;
}

TEST(MusicVary, RepeatWithFadeFadesEarlierCopiesAgain) {
  // The ramp every fade multiplies by, from the sample module.
  Sample ramp(make(44100, [](int32_t) { return 0; }));
  sample_ramp(ramp.get(), 0, 32767, 44099, 0);
  const int32_t copies[4] = {1, 2, 4, 8};
  const int32_t spacing[4] = {44100, 22050, 11025, 5512};
  for (int32_t c = 0; c < 4; ++c) {
    std::map<int32_t, int32_t> model;  // position -> value of each copy
    // In each round a new copy joins at 0, then all copies so far are faded by the ramp at their
    // present place and moved on. The first fade gives 1000 * 32767 >> 15 = 999, and with two
    // copies the older one is faded again near the half-way level.
    for (int32_t j = 0; j < copies[c]; ++j) {
      model[0] += 1000;
      std::map<int32_t, int32_t> moved;
      for (const auto& [at, v] : model) moved[(at + spacing[c]) % 44100] = (v * ramp->items[at]) >> 15;
      model = moved;
    }
    const unsigned seed = seed_for(c);
    const Draws d = predict(seed, 44100);
    std::map<int32_t, int32_t> expected;
    // Copies that the scale brings down to zero are left out, because nonzero does not report them
    // either.
    for (const auto& [at, v] : model)
      if ((v * (4 - c)) >> 2 != 0) expected[(at + d.offset) % 44100] = (v * (4 - c)) >> 2;

    Music m = with_impulse(1000);
    random_seed(seed);
    music_vary_repeat_fade(m.get());
    EXPECT_EQ(nonzero(m->variation), expected) << "c " << c;
  }
}

// The items count up from 1, so a wrong start, a wrong order or anything mixed in from the second
// half would show.
TEST(MusicVary, ShiftUsesTheFirstSecondOfALongPattern) {
  Music m(music_new());
  music_add_pattern(m.get(), make(88200, [](int32_t i) { return i + 1; }));
  const Draws d = predict(7, 44100);
  random_seed(7);
  music_vary_shift(m.get());
  for (int32_t i = 0; i < 44100; ++i) ASSERT_EQ(m->variation->items[(i + d.offset) % 44100], i + 1) << i;
}

// The loudest item, 32767 * 32767 >> 15 = 32766, must end up at the offset; fading after the
// rotation would put it at index 0.
TEST(MusicVary, ShiftWithFadeFadesBeforeRotating) {
  Music m(music_new());
  music_add_pattern(m.get(), make(44100, [](int32_t) { return 32767; }));
  Sample faded(make(44100, [](int32_t) { return 32767; }));
  sound_fade_out(faded.get());
  const Draws d = predict(11, 44100);
  random_seed(11);
  music_vary_shift_fade(m.get());
  for (int32_t i = 0; i < 44100; ++i) ASSERT_EQ(m->variation->items[(i + d.offset) % 44100], faded->items[i]) << i;
  EXPECT_EQ(m->variation->items[d.offset], 32766);
}

TEST(MusicVary, PicksThePatternByTheFirstDraw) {
  Music m(music_new());
  for (int32_t k = 0; k < 7; ++k) {
    SAMPLE* p = sample_new();
    sample_push(p, 100 + k);
    music_add_pattern(m.get(), p);
  }
  // One record serves all twenty seeds, so the single expected item also shows that the previous
  // variation was cleared.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const Draws d = predict(seed, 44100);
    random_seed(seed);
    music_vary_shift(m.get());
    EXPECT_EQ(nonzero(m->variation), (std::map<int32_t, int32_t>{{d.offset, 100 + d.pick % 7}})) << seed;
  }
}

// With 1000 items the offset parts are 500, 250, 125 and 62, and the spacing is 1000 / (copies +
// 1), for example 166 for five copies.
TEST(MusicVary, FollowsTheOutputLength) {
  Music m = with_impulse(8);
  sample_resize(m->output, 1000);
  const Draws d = predict(5, 1000);
  random_seed(5);
  music_vary_odd(m.get());
  ASSERT_EQ(m->variation->count, 1000);
  const int32_t copies[4] = {5, 1, 3, 7};
  std::map<int32_t, int32_t> expected;
  for (int32_t j = 1; j <= copies[d.c]; ++j)
    expected[(j * (1000 / (copies[d.c] + 1)) + d.offset) % 1000] = (8 * (4 - d.c)) >> 2;
  EXPECT_EQ(nonzero(m->variation), expected);
}

// The buffer starts full of fives, so silence proves that it was cleared even with no pattern to
// pick. A null record must be accepted too.
TEST(MusicVary, EmptyBankLeavesTheBufferSilent) {
  for (const Vary vary :
       {music_vary_shift, music_vary_shift_fade, music_vary_repeat, music_vary_repeat_fade, music_vary_odd}) {
    Music m(music_new());
    m->variation = make(44100, [](int32_t) { return 5; });
    random_seed(3);
    vary(m.get());
    EXPECT_TRUE(nonzero(m->variation).empty());
    EXPECT_TRUE(nonzero(m->output).empty());
    vary(nullptr);
  }
}

}  // namespace
