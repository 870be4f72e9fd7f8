// The jump on the headless back end, with a program that only shows frames.
#include "hosts/jump/jump.h"

#include <gtest/gtest.h>

#include <vector>

#include "demo/parts.h"
#include "gfx/img.h"
#include "hosts/headless/headless.h"
#include "winapi/winapi.h"

namespace {

std::vector<int> reports;  // the `done` of every progress call
int stop_at = 0;           // the report that asks to end early (0: none)
std::vector<int> endings;  // the `done` of every ended call

bool progress(int done, int) {
  reports.push_back(done);
  return done == stop_at;
}
void ended(int done) { endings.push_back(done); }

int first_seen = 0;
void seen(int number, const uint32_t*, int, int, uint64_t) {
  if (!first_seen) first_seen = number;
}
const HEADLESS_LISTENER listener = {seen, nullptr, nullptr, nullptr, nullptr, nullptr};

// Jumps to `frame` and shows frames until one is seen; hidden[f]: the canvases were hidden
// while frame f was drawn.
std::vector<bool> run(int frame) {
  reports.clear();
  endings.clear();
  first_seen = 0;
  headless_start(&listener);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "JUMP";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "JUMP", "jump", WS_OVERLAPPEDWINDOW, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(window, SW_SHOW);
  jump_start(frame, {progress, ended});
  std::vector<bool> hidden(1);
  uint32_t pixel = 0;
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 4, 0, 0, 0, 0};
  while (!first_seen) {
    hidden.push_back(img_canvases_hidden != 0);
    SetDIBitsToDevice(GetDC(window), 0, 0, 1, 1, 0, 0, 0, 1, &pixel, &info, DIB_RGB_COLORS);
  }
  return hidden;
}

TEST(Jump, EndsWhereAskedOnceTheFramesBeforeAreDrawn) {
  const struct {
    int stop_at;     // 0: never
    int first_seen;  // the frame it hands over at
  } cases[] = {
      {0, 1000},
      {160, 209},   // asked at 160: the 40 frames to 200 are drawn, the next report ends it
      {992, 1000},  // asked too late to end before the target
  };
  for (const auto& c : cases) {
    stop_at = c.stop_at;
    const std::vector<bool> hidden = run(1000);
    EXPECT_EQ(first_seen, c.first_seen) << c.stop_at;
    EXPECT_FALSE(jump_running());
    EXPECT_FALSE(img_canvases_hidden) << c.stop_at;
    // The host is asked until it asks to stop, and told where a stopped jump ends.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), c.stop_at ? c.stop_at : 999) << c.stop_at;
    EXPECT_EQ(endings, c.stop_at ? std::vector<int>{c.first_seen - 1} : std::vector<int>{}) << c.stop_at;
    // Start-up and the frames whose pixels reach the first one seen are drawn; others are not.
    for (int f = 1; f < c.first_seen; ++f) {
      if (f <= parts_startup_frames || f > c.first_seen - parts_memory_frames) {
        EXPECT_FALSE(hidden[f]) << c.stop_at << " frame " << f;
      }
    }
    EXPECT_TRUE(hidden[c.first_seen - parts_memory_frames - 16]) << c.stop_at;
  }
  stop_at = 0;
}

TEST(Jump, NoneUpToTheFirstFrame) {
  for (int frame : {0, 1}) {
    stop_at = 0;
    run(frame);
    EXPECT_EQ(first_seen, 1) << frame;
    EXPECT_TRUE(reports.empty()) << frame;
  }
}

}  // namespace
