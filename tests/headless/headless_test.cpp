#include "hosts/headless/headless.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "hosts/files/wavfile.h"

namespace {

LRESULT CALLBACK plain_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, message, wparam, lparam);
}

// A fresh headless back end with one window of a plain class.
HWND start_with_window() {
  headless_start();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = plain_proc;
  wc.lpszClassName = "T";
  RegisterClassA(&wc);
  return CreateWindowExA(0, "T", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

// Shows a one-pixel frame in the window.
void show(HWND window) {
  const uint32_t pixel = 0;
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 4, 0, 0, 0, 0};
  SetDIBitsToDevice(GetDC(window), 0, 0, 1, 1, 0, 0, 0, 1, &pixel, &info, DIB_RGB_COLORS);
}

TEST(Headless, KeyNames) {
  const struct {
    const char* name;
    UINT vk;
  } cases[] = {{"1", '1'}, {"B", 'B'}, {"b", 'B'}, {"SPACE", VK_SPACE}, {"ESC", VK_ESCAPE}, {"27", 27}, {"112", VK_F1},
               {"", 0},    {"0", '0'}, {"255", 0}, {"ENTER", 0},        {"-", 0},           {"1x", 0}};
  for (const auto& c : cases) EXPECT_EQ(headless_key_code(c.name), c.vk) << c.name;
}

TEST(Headless, ScriptedKeysWaitForThePumpAfterTheirFrame) {
  HWND window = start_with_window();
  headless_key_after(0, 'X');
  headless_key_after(2, VK_ESCAPE);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('X'));
  EXPECT_EQ(msg.hwnd, window);
  show(window);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  show(window);
  EXPECT_EQ(winapi_queue_length(), 1u);  // waiting from the moment frame 2 is shown
  show(window);
  EXPECT_EQ(winapi_queue_length(), 1u);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_ESCAPE));
}

TEST(Headless, APauseLoopGetsTheNextScriptedKeyAtOnce) {
  start_with_window();
  headless_feed_pauses(true);
  headless_key_after(7, 'P');
  MSG msg;
  // A frame loop pumps without waiting: the key waits for its frame.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  // The pause loop waits, and no frame can come: the key is handed over at once.
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE), WAIT_OBJECT_0);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('P'));
  EXPECT_EQ(headless_frames_shown(), 0);
  EXPECT_EQ(GetTickCount(), 0u);
  // No key left to end the pause: the run stalls and ends with a quit message.
  EXPECT_FALSE(headless_stalled());
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE), WAIT_OBJECT_0);
  EXPECT_TRUE(headless_stalled());
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

TEST(Headless, TheFrameLimitEndsTheRunWithAQuitMessage) {
  HWND window = start_with_window();
  headless_stop_after(2);
  for (int i = 0; i < 3; ++i) {
    show(window);
    Sleep(20);
  }
  // Nothing after the second frame counts: no frame, no time.
  EXPECT_EQ(headless_frames_shown(), 2);
  EXPECT_EQ(GetTickCount(), 20u);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

// A limit at a frame already shown (an interrupt, a failed output) ends the run at once, and
// ends it once.
TEST(Headless, ALimitAlreadyReachedEndsTheRunAtOnce) {
  HWND window = start_with_window();
  show(window);
  show(window);
  headless_stop_after(2);
  Sleep(20);
  show(window);
  EXPECT_EQ(headless_frames_shown(), 2);
  EXPECT_EQ(GetTickCount(), 0u);
  EXPECT_EQ(winapi_queue_length(), 1u);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

TEST(Headless, OnlySleepMovesTheClock) {
  headless_start();
  EXPECT_EQ(GetTickCount(), 0u);
  Sleep(1000);
  Sleep(3175);
  EXPECT_EQ(GetTickCount(), 4175u);
}

TEST(Headless, SoundtrackFollowsPlaysAndStops) {
  headless_start();
  auto image = [](std::vector<int16_t> s) {
    std::vector<unsigned char> w(44 + 2 * s.size());
    std::string path = std::filesystem::temp_directory_path() / ("hl-" + std::to_string(getpid()) + ".wav");
    WAVFILE wav;
    EXPECT_TRUE(wavfile_open(&wav, path) && wavfile_write(&wav, s.data(), s.size()) && wavfile_commit(&wav));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(std::fread(w.data(), 1, w.size(), f), w.size());
    std::fclose(f);
    std::filesystem::remove(path);
    return w;
  };
  const auto once = image({7, 8, 9});
  const auto loop = image({1, 2});
  PlaySoundA(reinterpret_cast<LPCSTR>(once.data()), nullptr, SND_ASYNC | SND_MEMORY);
  Sleep(10);
  PlaySoundA(reinterpret_cast<LPCSTR>(loop.data()), nullptr, SND_ASYNC | SND_MEMORY | SND_LOOP);
  Sleep(10);
  PlaySoundA(nullptr, nullptr, 0);
  const std::vector<int16_t> track = headless_soundtrack(30);
  ASSERT_EQ(track.size(), 1323u);
  EXPECT_EQ(std::vector<int16_t>(track.begin(), track.begin() + 4), (std::vector<int16_t>{7, 8, 9, 0}));
  EXPECT_EQ(track[440], 0);
  EXPECT_EQ(track[441], 1);
  EXPECT_EQ(track[442], 2);
  EXPECT_EQ(track[881], 1);  // 441 samples of the two-item loop end on its first item
  EXPECT_EQ(track[882], 0);
  EXPECT_EQ(track[1322], 0);
}

}  // namespace
