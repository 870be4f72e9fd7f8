// The fast-forward on the headless back end.
#include "winapi/forward.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hosts/headless/headless.h"
#include "winapi/winapi.h"
#include "winapi_fixture.h"

namespace {

struct Forward : ::testing::Test {
  HWND window = nullptr;
  void SetUp() override {
    window = fixture_window(DefWindowProcA);
    ASSERT_NE(window, nullptr);
  }
};

// One shown 1 x 1 frame of the given colour.
void show(HWND window, uint32_t colour) {
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 4, 0, 0, 0, 0};
  SetDIBitsToDevice(GetDC(window), 0, 0, 1, 1, 0, 0, 0, 1, &colour, &info, DIB_RGB_COLORS);
}

std::vector<int16_t> counting(int n) {
  std::vector<int16_t> v(n);
  for (int i = 0; i < n; ++i) v[i] = static_cast<int16_t>(i + 1);
  return v;
}

TEST_F(Forward, RunsUnseenAndUnheardUntilItsFrame) {
  ShowWindow(window, SW_SHOW);
  headless_set_pointer(5, 6);
  headless_set_buttons(1);
  headless_key_after(0, 'X');
  headless_feed_pauses(true);  // a wait that reached the back end would take the key or stall
  forward_start(3);
  EXPECT_TRUE(forward_running());
  const auto first = fixture_wave(counting(50), 44100), second = fixture_wave(counting(1000), 44100);
  PlaySoundA(reinterpret_cast<LPCSTR>(first.data()), nullptr, SND_ASYNC | SND_MEMORY | SND_LOOP);
  Sleep(100);
  PlaySoundA(reinterpret_cast<LPCSTR>(second.data()), nullptr, SND_ASYNC | SND_MEMORY | SND_LOOP);
  show(window, 0x111111);
  Sleep(10);
  show(window, 0x222222);
  Sleep(13);
  // Nothing reaches the back end: no frames (not even in the client area), sounds, time or input.
  int w = 0, h = 0;
  EXPECT_EQ(winapi_client_pixels(window, &w, &h)[0], 0u);
  EXPECT_EQ(GetTickCount(), 123u);
  EXPECT_EQ(headless_frames_shown(), 2);
  EXPECT_TRUE(headless_sounds().empty());
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE), WAIT_TIMEOUT);
  EXPECT_FALSE(headless_stalled());
  POINT p;
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
  // Frame 3 hands over: the second sound goes on from the sample it has reached, 1014 samples
  // after it began (44 100 Hz: samples 4410 and 5424 of the clock), in its 1000-sample loop.
  show(window, 0x333333);
  EXPECT_FALSE(forward_running());
  EXPECT_EQ(winapi_client_pixels(window, &w, &h)[0], 0x333333u);
  EXPECT_EQ(headless_frames_shown(), 3);
  ASSERT_EQ(headless_sounds().size(), 1u);
  EXPECT_EQ(headless_sounds()[0].ms, 123u);
  EXPECT_EQ(headless_sounds()[0].start, 14u);
  EXPECT_EQ(headless_sounds()[0].image.size(), second.size());
  EXPECT_EQ(forward_skipped().frames, 2);
  EXPECT_EQ(forward_skipped().plays, 1);
  EXPECT_EQ(forward_skipped().ms, 123u);
  Sleep(7);
  EXPECT_EQ(GetTickCount(), 130u);
  EXPECT_EQ(headless_now(), 130u);
  const std::vector<int16_t> track = headless_soundtrack(150);
  ASSERT_EQ(track.size(), 6615u);
  EXPECT_EQ(track[5423], 0);
  EXPECT_EQ(track[5424], 15);
  EXPECT_EQ(track[5424 + 985], 1000);
  EXPECT_EQ(track[5424 + 986], 1);
  // The back end's input from here on.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('X'));
  EXPECT_EQ(msg.time, 123u);  // posted as frame 3 was shown
  int ox = 0, oy = 0;
  winapi_client_origin(window, &ox, &oy);
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, ox + 5);
  EXPECT_EQ(p.y, oy + 6);
  EXPECT_NE(GetAsyncKeyState(VK_LBUTTON), 0);
}

// A fast-forward longer than the 32-bit tick count: the demo's clock wraps as GetTickCount
// does, the back end's clock and the sound's position run on in full.
TEST_F(Forward, RunsOnPastTheTickCountWrap) {
  headless_set_clock(5);
  forward_start(2);
  const auto image = fixture_wave(counting(1000), 44100);
  PlaySoundA(reinterpret_cast<LPCSTR>(image.data()), nullptr, SND_ASYNC | SND_MEMORY | SND_LOOP);
  Sleep(0xFFFFFFFF);
  Sleep(0xFFFFFFFF);
  Sleep(12);
  const uint64_t ran = 2ull * 0xFFFFFFFF + 12;
  EXPECT_EQ(GetTickCount(), static_cast<DWORD>(5 + ran));
  show(window, 1);
  show(window, 2);
  EXPECT_FALSE(forward_running());
  EXPECT_EQ(GetTickCount(), static_cast<DWORD>(5 + ran));
  EXPECT_EQ(headless_now(), 5 + ran);
  ASSERT_EQ(headless_sounds().size(), 1u);
  EXPECT_EQ(headless_sounds()[0].ms, 5 + ran);
  EXPECT_EQ(headless_sounds()[0].start, static_cast<size_t>(ran * 441 / 10 % 1000));
}

TEST_F(Forward, HandsOverTheSoundThatWouldBePlaying) {
  const struct {
    bool loop;
    int samples;
    DWORD clock;   // the back end's clock as the fast-forward starts
    DWORD before;  // from there to the play
    DWORD ms;      // from the play to the handover
    bool stop;     // stopped before the handover
    int start;     // the first sample heard; -1: silent
  } cases[] = {
      {true, 100, 0, 0, 10, false, 41},   // 441 samples in: the fifth round, sample 41
      {false, 441, 0, 0, 5, false, 220},  // a sound played once, still playing
      {false, 441, 0, 0, 10, false, -1},  // ... and over
      {true, 100, 0, 0, 10, true, -1},    // stopped
      {true, 100, 0, 0, 0, false, 0},     // played with the handover's frame
      {true, 1000, 7, 3, 7, false, 309},  // samples 132 to 441 of the fast-forward's clock
  };
  for (const auto& c : cases) {
    SetUp();
    headless_set_clock(c.clock);
    forward_start(2);
    Sleep(c.before);
    show(window, 1);
    const auto image = fixture_wave(counting(c.samples), 44100);
    PlaySoundA(reinterpret_cast<LPCSTR>(image.data()), nullptr, SND_ASYNC | SND_MEMORY | (c.loop ? SND_LOOP : 0));
    Sleep(c.ms);
    if (c.stop) PlaySoundA(nullptr, nullptr, 0);
    show(window, 2);
    EXPECT_EQ(forward_skipped().plays, c.start < 0 ? 1 : 0) << c.samples << " " << c.ms;
    if (c.start < 0) {
      EXPECT_TRUE(headless_sounds().empty()) << c.samples << " " << c.ms;
      continue;
    }
    ASSERT_EQ(headless_sounds().size(), 1u);
    EXPECT_EQ(headless_sounds()[0].start, static_cast<size_t>(c.start)) << c.samples << " " << c.ms;
    EXPECT_EQ(headless_sounds()[0].loop, c.loop);
    const DWORD now = c.clock + c.before + c.ms;
    EXPECT_EQ(headless_sounds()[0].ms, now);
    EXPECT_EQ(headless_soundtrack(now + 1)[now * 441 / 10], c.start + 1);
  }
}

TEST_F(Forward, NoneToTheFirstFrame) {
  for (int frame : {-5, 0, 1}) {
    forward_start(frame);
    EXPECT_FALSE(forward_running()) << frame;
  }
  show(window, 1);
  EXPECT_EQ(headless_frames_shown(), 1);
}

// A small program in the demo's manner: each frame's colour follows from every frame before it
// and from the clock, it sleeps a varying time between frames, and now and then plays a loop or
// stops it. It runs until shown frame `last` (counted as the back end counts them).
void program(HWND window, int last) {
  static const std::vector<unsigned char> waves[] = {
      fixture_wave(counting(300), 44100), fixture_wave(counting(441), 44100), fixture_wave(counting(1000), 44100)};
  uint32_t state = 1;
  MSG msg;
  while (headless_frames_shown() < last) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    state = state * 1103515245u + 12345u + GetTickCount();
    show(window, state >> 8);
    Sleep(state >> 28);
    if (state % 7 == 0)
      PlaySoundA(reinterpret_cast<LPCSTR>(waves[(state >> 12) % 3].data()), nullptr, SND_ASYNC | SND_MEMORY | SND_LOOP);
    else if (state % 23 == 0)
      PlaySoundA(nullptr, nullptr, 0);
  }
}

struct Shown {
  int number;
  uint32_t colour;
  uint64_t ms;
  bool operator==(const Shown&) const = default;
};
std::vector<Shown> shown;
void record(int number, const uint32_t* pixels, int, int, uint64_t ms) { shown.push_back({number, pixels[0], ms}); }
const HEADLESS_LISTENER recording = {record, nullptr, nullptr, nullptr, nullptr, nullptr};

struct Report {
  int done, target;
};
std::vector<Report> reports;
int end_after = 0;  // the progress callback ends the fast-forward once this many frames are skipped (0: never)
bool report(int done, int target) {
  reports.push_back({done, target});
  return end_after == 0 || done < end_after;
}

// What the program shows and plays up to frame `last`, fast-forwarded to frame `from`.
struct Outcome {
  std::vector<Shown> frames;
  std::vector<int16_t> track;  // the soundtrack up to the last frame's time
};
Outcome run(int last, int from) {
  shown.clear();
  reports.clear();
  HWND window = fixture_window(DefWindowProcA, &recording);
  ShowWindow(window, SW_SHOW);
  forward_start(from, report);
  program(window, last);
  return {shown, headless_soundtrack(headless_now())};
}

TEST_F(Forward, EndedEarlyItHandsOverAtTheNextFrameAsAtItsTarget) {
  const Outcome whole = run(300, 1);
  ASSERT_EQ(whole.frames.size(), 300u);
  ASSERT_GT(headless_sounds().size(), 10u);  // the program plays and stops often enough to tell
  for (int end : {16, 48, 240}) {
    end_after = end;
    const Outcome ended = run(300, 1000);
    EXPECT_EQ(reports.back().done, end);
    EXPECT_FALSE(forward_running());
    EXPECT_EQ(forward_skipped().frames, end);
    // Frame end + 1 on: what a run from the start shows, and when, and what it plays from then.
    ASSERT_EQ(ended.frames.size(), 300u - end) << end;
    EXPECT_EQ(ended.frames, std::vector<Shown>(whole.frames.begin() + end, whole.frames.end())) << end;
    const size_t from = ended.frames.front().ms * 441 / 10;
    ASSERT_EQ(ended.track.size(), whole.track.size());
    EXPECT_EQ(std::vector<int16_t>(ended.track.begin() + from, ended.track.end()),
              std::vector<int16_t>(whole.track.begin() + from, whole.track.end()))
        << end;
  }
  end_after = 0;
}

TEST_F(Forward, ReportsItsProgressUpToTheTarget) {
  static_assert(forward_progress_frames >= 1 && forward_progress_frames <= 64);
  const Outcome whole = run(103, 1);
  for (int frame : {2, 16, 17, 18, 100}) {
    const Outcome r = run(frame + 3, frame);
    ASSERT_FALSE(reports.empty()) << frame;
    int before = 0;
    for (const Report& p : reports) {
      EXPECT_EQ(p.target, frame - 1);
      EXPECT_GT(p.done, before) << frame;
      EXPECT_LE(p.done - before, forward_progress_frames) << frame;
      EXPECT_TRUE(p.done % forward_progress_frames == 0 || p.done == p.target) << frame << " " << p.done;
      before = p.done;
    }
    EXPECT_EQ(reports.back().done, frame - 1);
    EXPECT_EQ(r.frames, std::vector<Shown>(whole.frames.begin() + frame - 1, whole.frames.begin() + frame + 3))
        << frame;
  }
  run(5, 1);
  EXPECT_TRUE(reports.empty());
}

}  // namespace
