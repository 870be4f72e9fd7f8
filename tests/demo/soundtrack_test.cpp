/*
 * Exercises the pattern bank and the steps that turn it into each new second of music. The bank,
 * output buffer and playback object live in state_objects for the whole suite, so a test starts
 * from whatever output and step earlier tests left. Restarts and variations draw from one shared
 * random generator; the tests reseed it to replay a run exactly or to find out how many numbers a
 * call used.
 */
#include "demo/soundtrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "audio/music.h"
#include "core/list.h"
#include "core/random.h"
#include "core/sample.h"
#include "demo/state.h"
#include "gfx/img.h"
#include "platform/winsnd.h"

namespace {

SAMPLE* pattern(int i) { return static_cast<SAMPLE*>(list_get(state_objects.music->patterns, i)); }

// The bank is composed once for the whole suite; the display stays null.
class SoundtrackTest : public ::testing::Test {
 protected:
  // Seeding comes right before the build, so the composition starts from the same random state in
  // each run.
  static void SetUpTestSuite() {
    state_objects.screen = img_new();
    img_resize(state_objects.screen, state_screen_width, state_screen_height);
    state_objects.display = nullptr;
    state_objects.playback = winsnd_new();
    random_seed(273880913u);
    soundtrack_build();
  }
  // The muted test leaves the switch at 1, which would stop the restarts of tests run after it.
  void SetUp() override { state_switches.muted = 0; }
};

TEST_F(SoundtrackTest, BankHoldsNinetySixPatternsOfTheirGroupLengths) {
  ASSERT_NE(state_objects.music, nullptr);
  ASSERT_EQ(state_objects.music->patterns->count, 96);
  EXPECT_EQ(state_objects.music->period, 1);
  const struct {
    int first, last, items;
  } groups[] = {{0, 47, 22050}, {48, 59, 11025}, {60, 71, 44100}, {72, 83, 88200}, {84, 95, 44100}};
  for (const auto& g : groups) {
    for (int i = g.first; i <= g.last; i++) EXPECT_EQ(pattern(i)->count, g.items) << i;
  }
}

TEST_F(SoundtrackTest, FirstPatternIsAFadedChordOfThreeSines) {
  const SAMPLE* p = pattern(0);
  EXPECT_EQ(p->items[0], 0);
  EXPECT_EQ(p->items[p->count - 1], 0);
  // Normalized to 32000, then faded once: the peak lies near the start.
  int32_t peak = 0;
  for (int i = 0; i < p->count; i++) peak = std::max(peak, std::abs(p->items[i]));
  EXPECT_LE(peak, 32000);
  EXPECT_GT(peak, 28000);
  // The fade's envelope falls: the second half is quieter than the first.
  int64_t first = 0, second = 0;
  for (int i = 0; i < p->count / 2; i++) first += std::abs(p->items[i]);
  for (int i = p->count / 2; i < p->count; i++) second += std::abs(p->items[i]);
  // An envelope falling in a straight line to zero would give about 3 to 1, so a factor of 2
  // leaves room.
  EXPECT_GT(first, 2 * second);
}

TEST_F(SoundtrackTest, PeaksFollowTheGroupFormulas) {
  // Patterns faded once keep most of their normalized peak.
  const struct {
    // The multiplier is the index itself for 23 but counts from pattern 48 for 60, 72 and 95: the
    // last has 95 - 48 = 47, giving 16000 - 14100 = 1900.
    int index, peak;
  } cases[] = {
      {23, 32000 - 1200 * 23}, {24, 30000}, {60, 12000 - 500 * 12}, {72, 32000 - 400 * 24}, {95, 16000 - 300 * 47}};
  for (const auto& c : cases) {
    const SAMPLE* p = pattern(c.index);
    int32_t peak = 0;
    for (int i = 0; i < p->count; i++) peak = std::max(peak, std::abs(p->items[i]));
    EXPECT_LE(peak, c.peak) << c.index;
    EXPECT_GT(peak, c.peak * 9 / 10) << c.index;
  }
}

TEST_F(SoundtrackTest, RestartPlaysTheNewSecond) {
  ASSERT_NE(state_objects.playback, nullptr);
  soundtrack_restart();
  EXPECT_EQ(state_objects.playback->current, state_objects.music->output);
  EXPECT_EQ(state_objects.playback->queue->count, 0);
  EXPECT_EQ(state_objects.music->output->count, 44100);
}

TEST_F(SoundtrackTest, RestartDrawsFourVariationsOfRandomNumbers) {
  // Each variation takes rnd (two draws) plus five or six draws of its own.
  random_seed(4242);
  soundtrack_restart();
  const int after = random_raw();
  int draws = -1;
  // Four variations of 7 or 8 draws make 28 to 32. Each count is replayed from the same seed until
  // the next number equals after; without a match draws stays -1 and the check fails.
  for (int n = 28; n <= 32; n++) {
    random_seed(4242);
    for (int i = 0; i < n; i++) random_raw();
    if (random_raw() == after) draws = n;
  }
  EXPECT_GE(draws, 28);
}

TEST_F(SoundtrackTest, VaryPicksTheKindByTheLowThreeBitsOfRnd) {
  void (*const kinds[8])(MUSIC*) = {music_vary_shift,  music_vary_shift_fade, music_vary_odd,    music_vary_repeat_fade,
                                    music_vary_repeat, music_vary_repeat,     music_vary_repeat, music_vary_repeat};
  SAMPLE* got = sample_new();
  sample_resize(got, 44100);
  for (int x = 0; x < 8; x++) {
    // Looks for a seed whose first rnd() selects kind x. The search uses that number up, so the
    // seed is set again before the real call.
    unsigned seed = 1;
    for (;; seed++) {
      random_seed(seed);
      if (rnd() % 8 == x) break;
    }
    random_seed(seed);
    soundtrack_vary();
    const int next = random_raw();
    sample_copy_range(state_objects.music->variation, got, 44100, 0, 0);

    // The direct call must first drop the rnd() that soundtrack_vary spends on its choice. It
    // overwrites the same variation buffer, which is why the first result was copied to got. An
    // equal next number shows that both paths took equally many draws.
    random_seed(seed);
    rnd();
    kinds[x](state_objects.music);
    EXPECT_EQ(random_raw(), next) << x;
    for (int i = 0; i < 44100; i++) ASSERT_EQ(state_objects.music->variation->items[i], got->items[i]) << x << " " << i;
  }
  sample_free(&got);
}

TEST_F(SoundtrackTest, MutedRestartChangesNothing) {
  state_switches.muted = 1;
  const int32_t step = state_objects.music->step;
  SAMPLE* before = sample_new();
  sample_resize(before, state_objects.music->output->count);
  sample_copy_range(state_objects.music->output, before, state_objects.music->output->count, 0, 0);
  random_seed(77);
  soundtrack_restart();
  // If the muted restart drew nothing, this is still the first number after seed 77.
  const int next = random_raw();
  random_seed(77);
  EXPECT_EQ(next, random_raw());
  EXPECT_EQ(state_objects.music->step, step);
  EXPECT_EQ(state_objects.playback->queue->count, 0);
  for (int i = 0; i < before->count; i++) ASSERT_EQ(state_objects.music->output->items[i], before->items[i]) << i;
  sample_free(&before);
}

TEST_F(SoundtrackTest, NewSecondMixesTheOldOneAtAQuarter) {
  // Replaying the same draws on a silent output isolates the four variations.
  SAMPLE* old_second = sample_new();
  sample_resize(old_second, 44100);
  sample_copy_range(state_objects.music->output, old_second, 44100, 0, 0);
  const int32_t step = state_objects.music->step;
  random_seed(5);
  soundtrack_restart();
  SAMPLE* mixed = sample_new();
  sample_resize(mixed, 44100);
  sample_copy_range(state_objects.music->output, mixed, 44100, 0, 0);

  sample_clear(state_objects.music->output);
  // Restart moves the step on, so the replay needs the old value as well as the old seed.
  state_objects.music->step = step;
  random_seed(5);
  soundtrack_restart();
  SAMPLE* silent = state_objects.music->output;
  int mismatches = 0;
  for (int i = 0; i < 44100; i++) {
    // (old + sum) / 4 and sum / 4 differ by old / 4 up to the truncation of each.
    const int64_t d = static_cast<int64_t>(mixed->items[i]) - silent->items[i] - old_second->items[i] / 4;
    // With old 7 and sum 5 the terms are 12 / 4 = 3, 5 / 4 = 1 and 7 / 4 = 1, so d is 1.
    if (d < -1 || d > 1) mismatches++;
  }
  EXPECT_EQ(mismatches, 0);
  sample_free(&old_second);
  sample_free(&mixed);
}

}  // namespace
