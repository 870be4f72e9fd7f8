#include "platform/winmain.h"

#include <gtest/gtest.h>

#include "hosts/headless/headless.h"
#include "platform/windpy.h"

namespace {

struct Pump : ::testing::Test {
  WINDPY* display = nullptr;
  HWND window = nullptr;
  void SetUp() override {
    headless_start();
    winmain_register(nullptr);
    display = windpy_new();
    window = static_cast<HWND>(windpy_window());
    ASSERT_NE(window, nullptr);
    winmain_last_key = 0;
    winmain_quit = 0;
  }
  void TearDown() override { windpy_free(&display); }
};

TEST_F(Pump, ReturnsAtOnceWithoutMessages) {
  EXPECT_EQ(winmain_pump(), 0);
  EXPECT_EQ(winapi_queue_length(), 0u);
}

TEST_F(Pump, TakesOneMessagePerCall) {
  PostMessageA(window, WM_KEYDOWN, 'A', 0);
  PostMessageA(window, WM_KEYDOWN, 'B', 0);
  winmain_pump();
  EXPECT_EQ(winmain_last_key, 'A');
  EXPECT_EQ(winapi_queue_length(), 1u);
  winmain_pump();
  EXPECT_EQ(winmain_last_key, 'B');
  EXPECT_EQ(winapi_queue_length(), 0u);
}

TEST_F(Pump, KeyDownStoresTheLowByteAndTheLatestKeyWins) {
  PostMessageA(window, WM_KEYDOWN, 0x1234 | 0x41, 0);
  winmain_pump();
  EXPECT_EQ(winmain_last_key, 0x75);
  // Messages other than key presses leave the key alone.
  PostMessageA(window, WM_KEYUP, 'Q', 0);
  PostMessageA(window, WM_MOUSEMOVE, 0, 0);
  winmain_pump();
  winmain_pump();
  EXPECT_EQ(winmain_last_key, 0x75);
}

TEST_F(Pump, RegisteredClassIsTheDemosOwn) {
  EXPECT_EQ(RegisterClassA(nullptr), 0);
  WNDCLASSA again = {};
  again.lpfnWndProc = DefWindowProcA;
  again.lpszClassName = "zelt4027";  // class names ignore case
  EXPECT_EQ(RegisterClassA(&again), 0);
}

TEST_F(Pump, ClosingTheWindowOrAQuitMessageEndsTheDemo) {
  winapi_post_close();
  winmain_pump();
  EXPECT_EQ(winmain_quit, 1);
  EXPECT_EQ(winapi_main_window(), nullptr);
  // The window's destruction also posted the quit message, which ends it by itself.
  winmain_quit = 0;
  winmain_pump();
  EXPECT_EQ(winmain_quit, 1);
  EXPECT_EQ(winapi_queue_length(), 0u);
}

TEST_F(Pump, WaitReturnsAtOnceWhenSomethingIsWaitingAndOtherwiseAsksTheHost) {
  headless_feed_pauses(true);
  headless_key_after(50, 'B');
  // A queued message, or a key not yet read: no wait, and the script is untouched.
  PostMessageA(window, WM_KEYUP, 'A', 0);
  winmain_wait();
  winmain_pump();
  winmain_last_key = 'A';
  winmain_wait();
  EXPECT_EQ(winapi_queue_length(), 0u);
  // Nothing waiting: the headless host hands over the next scripted key.
  winmain_last_key = 0;
  winmain_wait();
  EXPECT_EQ(winapi_queue_length(), 1u);
  winmain_pump();
  EXPECT_EQ(winmain_last_key, 'B');
}

}  // namespace
