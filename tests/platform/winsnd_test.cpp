/*
 * Checks the one-second sound loop: winsnd_new fills a WAV image with noise and starts it looping,
 * and winsnd_play_next takes a sample from the queue, writes it into that image and restarts
 * playback. The headless host records each stop and play with the samples heard, so tests compare
 * what was queued with what came out. Sleep advances the host's clock, which places each play in
 * the rendered soundtrack. A queued sample stays the property of the test that made it.
 */
#include "platform/winsnd.h"

#include <gtest/gtest.h>

#include <cstring>

#include "audio/sam.h"
#include "core/list.h"
#include "core/random.h"
#include "core/sample.h"
#include "hosts/headless/headless.h"

namespace {

struct Sound : ::testing::Test {
  WINSND* sound = nullptr;
  void SetUp() override {
    headless_start();
    // Must come before winsnd_new, which draws its noise from this generator; the noise test seeds
    // with 1 again to replay the same numbers.
    random_seed(1);
    sound = winsnd_new();
    ASSERT_NE(sound, nullptr);
  }
  void TearDown() override { winsnd_free(&sound); }
  // Makes a ramp of count items: first, first + step and so on. The items are 32-bit and may go
  // beyond the 16-bit range. The caller frees the result.
  static SAMPLE* second(int32_t count, int32_t first, int32_t step) {
    SAMPLE* s = sample_new();
    sample_resize(s, count);
    for (int32_t i = 0; i < count; ++i) s->items[i] = first + step * i;
    return s;
  }
  // The sound that plays now, as heard.
  static const HEADLESS_SOUND& now_playing() { return headless_sounds().at(headless_playing()); }
};

TEST_F(Sound, StartsLoopingFaintNoise) {
  EXPECT_EQ(sound->rate, 44100);
  EXPECT_EQ(sound->bits, 16);
  EXPECT_EQ(sound->sign, 's');
  EXPECT_EQ(sound->byte_order, 'l');
  EXPECT_EQ(sound->samples, 44100);
  ASSERT_NE(sound->queue, nullptr);
  EXPECT_EQ(sound->queue->count, 0);
  // Stop first, then one looping play of the image.
  const auto& events = headless_sounds();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].stop);
  EXPECT_FALSE(events[1].stop);
  EXPECT_TRUE(events[1].loop);
  ASSERT_EQ(events[1].image.size(), static_cast<size_t>(sam_wav_size));
  EXPECT_EQ(std::memcmp(events[1].image.data(), sound->image, sam_wav_size), 0);
  WINAPI_SOUND parsed;
  ASSERT_TRUE(winapi_parse_wave(sound->image, sam_wav_size, &parsed));
  EXPECT_EQ(parsed.rate, 44100);
  EXPECT_EQ(parsed.channels, 1);
  EXPECT_EQ(parsed.bits, 16);
  // 44100 samples of 2 bytes each.
  EXPECT_EQ(parsed.data_size, 88200u);
  // The noise is (rnd() & 0x1FF) - 255, drawn from the first sample to the last.
  random_seed(1);
  // The mask leaves 0 to 511, so a sample lies between -255 and 256. The extremes are tracked to
  // show that the noise really spreads over that range and is not nearly constant.
  int32_t low = 0, high = 0;
  for (int32_t i = 0; i < 44100; ++i) {
    const int32_t v = sam_wav_get(sound->image, i);
    ASSERT_EQ(v, (rnd() & 0x1FF) - 255) << i;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_GE(low, -255);
  EXPECT_LE(high, 256);
  EXPECT_LT(low, -200);
  EXPECT_GT(high, 200);
}

TEST_F(Sound, EmptyOrMissingQueueLeavesTheSoundPlaying) {
  const size_t before = headless_sounds().size();
  EXPECT_FALSE(winsnd_play_next(sound));
  // Leaves the queue pointer null, the case in which winsnd_play_next has to make a new queue
  // before it reports that there is nothing to play.
  list_free(&sound->queue);
  EXPECT_FALSE(winsnd_play_next(sound));
  EXPECT_NE(sound->queue, nullptr);  // an empty one is made
  EXPECT_FALSE(winsnd_play_next(nullptr));
  EXPECT_EQ(headless_sounds().size(), before);
  EXPECT_GE(headless_playing(), 0);
}

TEST_F(Sound, WrongLengthIsDroppedAndTheNextOnePlays) {
  // Half the 44100 items that the sound holds, so it cannot fill the image.
  SAMPLE* half = second(22050, 1, 0);
  SAMPLE* full = second(44100, -100, 1);
  list_push(sound->queue, half);
  list_push(sound->queue, full);
  const size_t before = headless_sounds().size();
  const int32_t first_noise = sam_wav_get(sound->image, 0);
  // One call deals with one queue entry: the wrong length is removed and false returned, with
  // image and playback untouched. The full sample has to wait for the next call.
  EXPECT_FALSE(winsnd_play_next(sound));
  EXPECT_EQ(sound->queue->count, 1);
  EXPECT_EQ(headless_sounds().size(), before);
  EXPECT_EQ(sam_wav_get(sound->image, 0), first_noise);
  EXPECT_TRUE(winsnd_play_next(sound));
  EXPECT_EQ(sound->current, full);
  EXPECT_EQ(sound->position, 0);
  EXPECT_EQ(sound->queue->count, 0);
  ASSERT_EQ(headless_sounds().size(), before + 2);  // stop, then play
  EXPECT_TRUE(headless_sounds()[before].stop);
  const HEADLESS_SOUND& heard = now_playing();
  EXPECT_TRUE(heard.loop);
  ASSERT_EQ(heard.pcm.size(), 44100u);
  EXPECT_EQ(heard.pcm[0], -100);
  // The last item is -100 + 44099 = 43999, too large for 16 bits, so it is heard as 43999 - 65536
  // = -21537.
  EXPECT_EQ(heard.pcm[44099], static_cast<int16_t>(43999));
  sample_free(&half);
  sample_free(&full);
}

TEST_F(Sound, ItemsKeepTheirLow16Bits) {
  SAMPLE* s = second(44100, 0, 0);
  // Values just outside the 16-bit range wrap instead of being clamped: 32768 becomes -32768,
  // -32769 becomes 32767, and 70000 becomes 70000 - 65536 = 4464.
  s->items[0] = 32768;
  s->items[1] = -32769;
  s->items[2] = 70000;
  s->items[3] = -1;
  list_push(sound->queue, s);
  ASSERT_TRUE(winsnd_play_next(sound));
  const HEADLESS_SOUND& heard = now_playing();
  EXPECT_EQ(heard.pcm[0], -32768);
  EXPECT_EQ(heard.pcm[1], 32767);
  EXPECT_EQ(heard.pcm[2], 4464);
  EXPECT_EQ(heard.pcm[3], -1);
  sample_free(&s);
}

TEST_F(Sound, TheSameSampleQueuedTwicePlaysTwiceFromItsStart) {
  SAMPLE* s = second(44100, 5, 3);
  list_push(sound->queue, s);
  list_push(sound->queue, s);
  // Puts the first play at 400 ms on the host's clock; the later Sleep(250) puts the second at 650
  // ms, in the middle of the first one's loop.
  Sleep(400);
  ASSERT_TRUE(winsnd_play_next(sound));
  const int first = headless_playing();
  Sleep(250);
  ASSERT_TRUE(winsnd_play_next(sound));
  const int second_play = headless_playing();
  EXPECT_GT(second_play, first);
  for (int k : {first, second_play}) {
    const HEADLESS_SOUND& heard = headless_sounds()[k];
    EXPECT_EQ(heard.pcm[0], 5);
    EXPECT_EQ(heard.pcm[1], 8);
  }
  // The soundtrack restarts the second at each play, and loops it seamlessly.
  const std::vector<int16_t> track = headless_soundtrack(headless_now() + 1100);
  // Milliseconds to samples at 44100 Hz: 400 ms is sample 17640 and 650 ms is sample 28665. The
  // extra 1100 ms of soundtrack reach past one whole loop after the second play.
  const size_t at_first = 400 * 441 / 10, at_second = 650 * 441 / 10;
  EXPECT_EQ(track[at_first], 5);
  // The first play gets 11025 samples far before it is cut off, so its last one is 5 + 3 * 11024 =
  // 33077, heard as -32459.
  EXPECT_EQ(track[at_second - 1], static_cast<int16_t>(5 + 3 * static_cast<int>(at_second - 1 - at_first)));
  EXPECT_EQ(track[at_second], 5);
  // One loop length later the first sample comes round again, directly after the last one, with no
  // gap between them.
  EXPECT_EQ(track[at_second + 44100], 5);
  EXPECT_EQ(track[at_second + 44099], static_cast<int16_t>(5 + 3 * 44099));
  sample_free(&s);
}

TEST_F(Sound, FreeStopsPlayback) {
  winsnd_free(&sound);
  EXPECT_EQ(sound, nullptr);
  // -1 means that nothing is playing.
  EXPECT_EQ(headless_playing(), -1);
  EXPECT_TRUE(headless_sounds().back().stop);
  // Both a pointer that is already null and a null argument must be accepted; TearDown then frees
  // the null pointer once more.
  winsnd_free(&sound);
  winsnd_free(nullptr);
}

}  // namespace
