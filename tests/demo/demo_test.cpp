// Start-up and the part cycle in this process, on the headless back end, and the reset that
// lets a second run start as the first.
#include "demo/demo.h"
#include "demo/state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "demo/frame.h"
#include "demo/part_b.h"
#include "demo/part_d.h"
#include "demo/part_e.h"
#include "demo/parts.h"
#include "hosts/headless/headless.h"
#include "platform/winmain.h"

namespace {

// FNV-1a over a frame's pixels.
uint64_t hash(const uint32_t* pixels, int count) {
  uint64_t h = 14695981039346656037ull;
  for (int i = 0; i < count; i++) {
    h ^= pixels[i];
    h *= 1099511628211ull;
  }
  return h;
}

std::vector<uint64_t> shown;

void on_frame(int, const uint32_t* pixels, int width, int height, uint64_t) {
  shown.push_back(hash(pixels, width * height));
}

const HEADLESS_LISTENER listener = {on_frame, nullptr, nullptr, nullptr, nullptr, nullptr};

struct Played {
  std::vector<uint64_t> frames;
  std::vector<uint32_t> sound_ms;
  std::vector<bool> stops;
  std::vector<std::vector<unsigned char>> sounds;
};

// A whole cycle and the start of the next, with switches turned on late in part E; ESC ends it.
Played run_demo() {
  shown.clear();
  headless_start(&listener);
  const int end = parts_cycle_frames() + frame_fade_frames + 20;
  headless_key_after(end - 60, '8');
  headless_key_after(end - 50, 'B');
  headless_key_after(end - 40, 'O');
  headless_key_after(end, VK_ESCAPE);
  winmain_register(nullptr);
  demo_main();
  Played run;
  run.frames = shown;
  for (const HEADLESS_SOUND& s : headless_sounds()) {
    run.sound_ms.push_back(s.ms);
    run.stops.push_back(s.stop);
    run.sounds.push_back(s.image);
  }
  // The frame after `end` takes the ESC and fades out.
  EXPECT_EQ(static_cast<int>(run.frames.size()), end + 1 + frame_fade_frames);
  return run;
}

TEST(DemoReset, ASecondRunInTheSameProcessShowsAndPlaysWhatTheFirstDid) {
  const Played first = run_demo();
  Played second = run_demo();
  // Start-up first releases the sound output that the first run left playing.
  ASSERT_FALSE(second.stops.empty());
  EXPECT_TRUE(second.stops[0]);
  EXPECT_EQ(second.sound_ms[0], 0u);
  second.stops.erase(second.stops.begin());
  second.sound_ms.erase(second.sound_ms.begin());
  second.sounds.erase(second.sounds.begin());
  ASSERT_EQ(second.frames.size(), first.frames.size());
  for (size_t i = 0; i < first.frames.size(); i++) ASSERT_EQ(second.frames[i], first.frames[i]) << "frame " << i + 1;
  EXPECT_EQ(second.sound_ms, first.sound_ms);
  EXPECT_EQ(second.stops, first.stops);
  EXPECT_EQ(second.sounds, first.sounds);
  demo_reset();
}

TEST(DemoReset, SwitchesReturnToTheirInitialValuesAndObjectsAreForgotten) {
  headless_start();
  winmain_register(nullptr);
  demo_startup();
  for (const PARTS_ENTRY& part : parts_table) {
    part.start();
    if (part.end) part.end();
  }
  part_d_bubbles();
  state_switches = {3, 0, 0, 1, 1, 1, 0, 1, 0x123456, 0xFFFFFF, 1, 1};
  demo_reset();

  const STATE_SWITCHES& s = state_switches;
  EXPECT_EQ(s.control, 0);
  EXPECT_EQ(s.scroller_on, 1);
  EXPECT_EQ(s.rasters_on, 1);
  EXPECT_EQ(s.fps_shown, 0);
  EXPECT_EQ(s.blur_on | s.glare_on | s.white_on | s.paused | s.muted, 0);
  EXPECT_EQ(s.fade_on, 1);
  EXPECT_EQ(s.fade_step, 0x010101u);
  EXPECT_EQ(s.clear_colour, 0u);

  const STATE_OBJECTS& o = state_objects;
  const void* objects[] = {o.screen,
                           o.work_a,
                           o.work_b,
                           o.display,
                           o.keyboard,
                           o.fps,
                           o.playback,
                           o.pointer,
                           o.mouse,
                           o.bitmap_pen,
                           o.wire_pen,
                           o.icon_pen,
                           o.hue_palette,
                           o.logo_picture,
                           o.letter_images[0],
                           o.letter_images[1],
                           o.letter_images[2],
                           o.letter_images[3],
                           o.logo,
                           o.music,
                           o.spare_raster};
  for (const void* object : objects) EXPECT_EQ(object, nullptr);
  EXPECT_EQ(part_b_trail, nullptr);
  EXPECT_EQ(part_b_strands, nullptr);
  EXPECT_EQ(part_b_picture_seen, nullptr);
  EXPECT_EQ(part_d_bubble_list, nullptr);
  EXPECT_EQ(part_e_lines, nullptr);
  EXPECT_EQ(part_e_scratch, nullptr);
}

// The frames of a run whose virtual clock starts at `start`, and their times from the start.
struct Timed {
  std::vector<uint64_t> frames, ms;
  DWORD ticks_at_end;
};
Timed timed;

void on_timed_frame(int, const uint32_t* pixels, int width, int height, uint64_t ms) {
  timed.frames.push_back(hash(pixels, width * height));
  timed.ms.push_back(ms);
}

const HEADLESS_LISTENER timed_listener = {on_timed_frame, nullptr, nullptr, nullptr, nullptr, nullptr};

// ESC after frame 700 ends it.
Timed run_from_clock(uint64_t start) {
  timed = {};
  headless_start(&timed_listener);
  headless_set_clock(start);
  headless_key_after(700, VK_ESCAPE);
  winmain_register(nullptr);
  demo_main();
  for (uint64_t& ms : timed.ms) ms -= start;
  timed.ticks_at_end = GetTickCount();
  return timed;
}

// GetTickCount wraps after 2^32 ms as on Windows; the demo's frames and their timing go on
// across it as anywhere else, and the back end's own clock runs on in 64 bits.
TEST(DemoClock, FramesAndTheirTimesGoOnAcrossTheTickCountWrap) {
  constexpr uint64_t wrap = 1ull << 32;
  const Timed plain = run_from_clock(0);
  ASSERT_EQ(plain.frames.size(), 701u + frame_fade_frames);
  // The wrap at the first pause of the start-up, inside it, and in the frame loop.
  for (const uint64_t before : {uint64_t{1}, uint64_t{3000}, plain.ms[600] - 5}) {
    const Timed wrapped = run_from_clock(wrap - before);
    EXPECT_EQ(wrapped.frames, plain.frames) << before;
    EXPECT_EQ(wrapped.ms, plain.ms) << before;
    EXPECT_EQ(wrapped.ticks_at_end, static_cast<DWORD>(plain.ms.back() - before)) << before;
    EXPECT_EQ(headless_now(), wrap - before + plain.ms.back()) << before;
  }
}

}  // namespace
