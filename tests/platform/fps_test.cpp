/*
 * Tests a frame clock against a virtual clock that moves only when something sleeps, which makes
 * every timing exact. A frame runs in a fixed order: start, draw, measure, then wait for what is
 * left of the target's share of a second. Times are kept in microseconds, but sleeping happens in
 * whole milliseconds.
 */
#include "platform/fps.h"

#include <gtest/gtest.h>

#include "hosts/headless/headless.h"

namespace {

// One frame on the virtual clock: its drawing takes draw_ms, then the frame clock paces it.
struct Frame {
  int32_t target;
  uint32_t draw_ms;
  double elapsed;
  int32_t measured;
  // Microseconds left of the frame, negative when drawing overran: at target 50 a 31 ms frame
  // gives 20000 - 31000 = -11000.
  int32_t remaining;
  uint32_t slept_ms;
  // Equals the target when time was left to sleep, otherwise the measured rate.
  int32_t shown;
};

TEST(Fps, MeasuresAndPacesOneFrame) {
  const Frame cases[] = {
      {50, 0, 1.0, 1000000, 19999, 19, 50}, {50, 31, 31000.0, 32, -11000, 0, 32}, {25, 16, 16000.0, 62, 24000, 24, 25},
      {50, 20, 20000.0, 50, 0, 0, 50},      {25, 1, 1000.0, 1000, 39000, 39, 25},
  };
  for (const Frame& f : cases) {
    headless_start();
    FPS* fps = fps_new();
    ASSERT_NE(fps, nullptr);
    fps->target = f.target;
    fps_start(fps);
    Sleep(f.draw_ms);
    fps_measure(fps);
    // Taken after measuring, so the difference holds only what fps_wait slept.
    const uint32_t before = headless_now();
    fps_wait(fps);
    EXPECT_EQ(fps->elapsed, f.elapsed) << f.draw_ms;
    EXPECT_EQ(fps->measured, f.measured) << f.draw_ms;
    EXPECT_EQ(fps->remaining, f.remaining) << f.draw_ms;
    EXPECT_EQ(headless_now() - before, f.slept_ms) << f.draw_ms;
    EXPECT_EQ(fps->shown, f.shown) << f.draw_ms;
    EXPECT_EQ(fps->frames, 1);
    fps_free(&fps);
    EXPECT_EQ(fps, nullptr);
  }
}

TEST(Fps, CountsMeasuredFrames) {
  headless_start();
  FPS* fps = fps_new();
  fps->target = 50;
  for (int i = 0; i < 3; ++i) {
    fps_start(fps);
    fps_measure(fps);
    fps_wait(fps);
  }
  EXPECT_EQ(fps->frames, 3);
  // An instant frame counts as 1 microsecond, leaving 19999, which is 19 whole milliseconds; three
  // frames take 57 ms, not 60.
  EXPECT_EQ(headless_now(), 3u * 19u);
  fps_free(&fps);
}

TEST(Fps, TickCounterIsUnsigned) {
  headless_start();
  headless_set_clock(0xFFFFFFFFu);
  EXPECT_EQ(fps_time_us(), 4294967295000.0);
  // A frame across the counter's wrap measures as at least one microsecond.
  FPS* fps = fps_new();
  fps->target = 50;
  fps_start(fps);
  // The counter wraps to 4, so the end lies before the start and the negative difference is raised
  // to 1.
  Sleep(5);
  fps_measure(fps);
  EXPECT_EQ(fps->elapsed, 1.0);
  EXPECT_EQ(fps->measured, 1000000);
  fps_free(&fps);
}

TEST(Fps, ZeroTargetDoesNotSleepOrFail) {
  headless_start();
  FPS* fps = fps_new();
  fps_wait(fps);  // nothing measured yet
  EXPECT_EQ(headless_now(), 0u);
  fps_start(fps);
  Sleep(8);
  fps_measure(fps);
  fps_wait(fps);
  EXPECT_EQ(headless_now(), 8u);
  // A target of 0 gives a frame no time at all, so the remainder is 0 - 8000, and the rate shown
  // is 1000000 / 8000 = 125.
  EXPECT_EQ(fps->remaining, -8000);
  EXPECT_EQ(fps->shown, 125);
  fps_free(&fps);
}

TEST(Fps, LongPauseSaturatesTheRemainingTime) {
  headless_start();
  FPS* fps = fps_new();
  fps->target = 50;
  fps_start(fps);
  Sleep(3000000u);  // fifty minutes inside one frame
  fps_measure(fps);
  fps_wait(fps);
  EXPECT_EQ(fps->elapsed, 3.0e9);
  // 20000 - 3000000000 is below the 32-bit range and is held at its lower end instead of wrapping
  // to a positive time to sleep.
  EXPECT_EQ(fps->remaining, INT32_MIN);
  EXPECT_EQ(fps->shown, 0);
  EXPECT_EQ(headless_now(), 3000000u);
  fps_free(&fps);
}

TEST(Fps, NullRecordsAreIgnored) {
  headless_start();
  fps_start(nullptr);
  fps_measure(nullptr);
  fps_wait(nullptr);
  fps_free(nullptr);
  FPS* none = nullptr;
  fps_free(&none);
  EXPECT_EQ(headless_now(), 0u);
}

}  // namespace
