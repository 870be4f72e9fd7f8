// The live back ends' clock on a simulated real clock: each frame takes its drawing time, then
// sleeps as the demo does and waits until the sleep's end.
#include "winapi/pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

double real = 0;
double real_now() { return real; }

struct Pace : ::testing::Test {
  void SetUp() override {
    real = 5000;  // the host's clock is not at 0 when the demo starts
    pace_start(real_now);
  }
};

// One frame: shown (or not) now, drawn in `work` ms, then a sleep of `ms`; returns whether it
// was shown and records when.
struct Frame {
  double at;
  bool shown;
  DWORD ticks;
};

// A sound of `frames` 16-bit mono sample frames at `rate`.
WINAPI_SOUND sound(size_t frames, int rate, bool loop, size_t start) {
  WINAPI_SOUND s = {};
  s.data_size = frames * 2;
  s.rate = rate;
  s.channels = 1;
  s.bits = 16;
  s.loop = loop;
  s.start_frame = start;
  return s;
}

// How late real time is on the timeline now, in whole ms: where a long sound at 1000 Hz begins.
double late() { return static_cast<double>(pace_sound_start(sound(1000000, 1000, false, 0))); }

Frame frame(double work, DWORD ms = 19) {
  const Frame f = {real, pace_shows(), pace_ticks()};
  real += work;
  real = std::max(real, pace_sleep(ms));
  return f;
}

TEST_F(Pace, FramesKeepTheVirtualTimesFromTheFirstFrame) {
  real += 250;  // the window opens before the first frame
  const double first = real;
  // Drawing times that vary from frame to frame do not move the timeline: no drift over a
  // cycle's worth of frames.
  for (int i = 0; i < 4400; ++i) {
    const Frame f = frame(0.3 + (i % 7) * 2.5, i % 3 ? 19 : 39);
    ASSERT_TRUE(f.shown) << i;
    ASSERT_EQ(f.at - first, static_cast<double>(f.ticks)) << i;
  }
  EXPECT_EQ(pace_ticks(), 4400u / 3 * 39 + (4400 - 4400 / 3 - 1) * 19 + 39);
}

TEST_F(Pace, FramesShownBackToBackAreAllShown) {
  // A burst without sleeps (the soundtrack's waveforms, a fade) shows every frame however
  // late it runs; the sleep after it absorbs the lag.
  frame(1, 1000);
  for (int i = 0; i < 96; ++i) {
    EXPECT_TRUE(pace_shows()) << i;
    real += 1.5;
  }
  const double first = real - 1000 - 96 * 1.5;
  real = std::max(real, pace_sleep(3175));
  EXPECT_EQ(real - first, 4175);
  // A lag smaller than the limit is made up by the next sleeps, the frames still shown.
  for (int i = 0; i < 30; ++i) {
    EXPECT_TRUE(pace_shows()) << i;
    real += 1;
  }
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(frame(1).shown) << i;
  EXPECT_EQ(real - first, 4175 + 3 * 19);
}

TEST_F(Pace, CatchesUpAStallUnseen) {
  // Table: a stall of this long within a frame; the frames drawn unseen after it; how late the
  // first frame shown after it is; how far the timeline moved on. Frames drawn in 1 ms gain
  // 18 ms each. A small lag is shown and made up by the next sleep; a stall up to the limit is
  // made up unseen; a longer one moves the timeline on.
  struct Case {
    double stall;
    int unseen;
    double late;
    double moved;
  } cases[] = {
      {30, 0, 12, 0}, {60, 3, 0, 0}, {300, 16, 0, 0}, {1000, 55, 0, 0}, {1100, 0, 0, 1100 + 1 - 19},
  };
  for (const Case& c : cases) {
    SetUp();
    const double first = real;
    for (int i = 0; i < 10; ++i) frame(1);
    frame(1 + c.stall);
    int unseen = 0;
    Frame f = frame(1);
    for (; !f.shown; f = frame(1)) ++unseen;
    EXPECT_EQ(unseen, c.unseen) << c.stall;
    EXPECT_EQ(f.at - first - f.ticks, c.moved + c.late) << c.stall;
    for (int i = 0; i < 20; ++i) {
      f = frame(1);
      ASSERT_TRUE(f.shown) << c.stall;
      EXPECT_EQ(f.at - first - f.ticks, c.moved) << c.stall;
    }
  }
}

TEST_F(Pace, AMachineTooSlowForTheRateMovesTheTimelineOn) {
  // Frames that take longer than their period, shown or not: the lag never grows past the
  // limit and one frame, and most frames are shown.
  double most = 0;
  int shown = 0;
  for (int i = 0; i < 1000; ++i) {
    most = std::max(most, late());
    shown += frame(25).shown;
  }
  EXPECT_LE(most, pace_late_ms + 25);
  EXPECT_GE(shown, 850);
}

TEST_F(Pace, TimeOutsideTheTimelineIsNotMadeUp) {
  // The pause loop waits 5 s: no frame is dropped afterwards and the frames go on at their
  // periods.
  const double first = real;
  for (int i = 0; i < 5; ++i) frame(1);
  real += 5000;
  pace_unpaced(5000);
  for (int i = 0; i < 5; ++i) {
    const Frame f = frame(1);
    EXPECT_TRUE(f.shown);
    EXPECT_EQ(f.at - first - f.ticks, 5000);
  }
}

TEST_F(Pace, APauseShowsTheFrameLeftUnseenOnce) {
  // Table: what the demo does, one letter each: f a frame drawn in 1 ms, F one that stalls
  // 300 ms after it is shown, w the pause loop's wait of 250 ms; and what follows, letter for
  // letter: s shown, u not shown, 1 the wait shows the frame owed, 0 nothing. After a stall 16
  // frames are unseen. Each case starts the clock anew, so what a case leaves owed is not owed
  // to the next.
  struct Case {
    std::string steps;
    std::string outcome;
  } cases[] = {
      {"Ffw", "su1"},
      {"fw", "s0"},
      {"Ffww", "su10"},
      {"Ffwfw", "su1u1"},
      {"F" + std::string(17, 'f') + "w", "s" + std::string(16, 'u') + "s0"},
      {"Ff", "su"},
      {"w", "0"},
  };
  for (const Case& c : cases) {
    SetUp();
    std::string outcome;
    for (const char step : c.steps) {
      if (step == 'w') {
        outcome += pace_owes_frame() ? '1' : '0';
        real += 250;
        pace_unpaced(250);
      } else {
        outcome += frame(step == 'F' ? 301 : 1).shown ? 's' : 'u';
      }
    }
    EXPECT_EQ(outcome, c.outcome) << c.steps;
  }
}

TEST_F(Pace, ASoundPlayedLateBeginsWhereTheTimelineIs) {
  frame(1, 1000);
  real += 12.5;  // 12.5 ms after the sleep ended
  // Table: the sound's length, rate, loop and own start; the sample frame it begins with.
  struct Case {
    size_t frames;
    int rate;
    bool loop;
    size_t start;
    size_t begins;
  } cases[] = {
      {44100, 44100, true, 0, 551}, {44100, 44100, true, 100, 651}, {500, 44100, true, 0, 51},
      {500, 44100, false, 0, 500},  {22050, 22050, false, 7, 282},  {0, 44100, true, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pace_sound_start(sound(c.frames, c.rate, c.loop, c.start)), c.begins) << c.frames << " " << c.start;
  // On time, a sound begins with its own start.
  real = std::max(real, pace_sleep(19));
  EXPECT_EQ(pace_sound_start(sound(44100, 44100, true, 100)), 100u);
}

TEST_F(Pace, TicksWrapAt32Bits) {
  for (int i = 0; i < 4; ++i) pace_sleep(0x40000000);
  EXPECT_EQ(pace_ticks(), 0u);
  pace_sleep(7);
  EXPECT_EQ(pace_ticks(), 7u);
}

}  // namespace
