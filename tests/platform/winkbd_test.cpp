/*
 * Follows a key from a posted message through winmain_pump, which leaves its code in
 * winmain_last_key, to winkbd_read, which turns it into a character, stores that in the record and
 * clears the waiting key. There is room for one waiting key only, so the order of presses and
 * reads decides what a test sees.
 */
#include "platform/winkbd.h"

#include <gtest/gtest.h>

#include "hosts/headless/headless.h"
#include "platform/windpy.h"
#include "platform/winmain.h"

namespace {

struct Keyboard : ::testing::Test {
  WINDPY* display = nullptr;
  WINKBD* keyboard = nullptr;
  void SetUp() override {
    headless_start();
    winmain_register(nullptr);
    display = windpy_new();
    keyboard = winkbd_new();
    ASSERT_NE(keyboard, nullptr);
    // The waiting key is global and TearDown does not free the keyboard record, so both could
    // carry a value over from an earlier test.
    winmain_last_key = 0;
    keyboard->keys[0] = 0;
  }
  void TearDown() override { windpy_free(&display); }
  // Pumps until the queue is empty, because one call of winmain_pump takes a single message and a
  // key press may queue more than one.
  void press(UINT vk, bool alt = false) {
    winapi_post_key(vk, alt);
    while (winmain_pump()) {
    }
    while (winapi_queue_length()) winmain_pump();
  }
};

TEST_F(Keyboard, NewReturnsTheOneRecord) {
  EXPECT_EQ(winkbd_new(), keyboard);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(keyboard->keys[i], 0);
}

TEST_F(Keyboard, NoKeyGivesZeroAndLeavesTheBuffer) {
  EXPECT_EQ(winkbd_read(keyboard), 0);
  EXPECT_EQ(keyboard->keys[0], 0);
  keyboard->keys[0] = 'X';
  EXPECT_EQ(winkbd_read(keyboard), 0);
  EXPECT_EQ(keyboard->keys[0], 'X');
}

TEST_F(Keyboard, KeysBecomeTheirUnshiftedCharacters) {
  const struct {
    UINT vk;
    int c;
  } cases[] = {{'A', 'A'},      {'Z', 'Z'},     {'0', '0'}, {'9', '9'},
               {VK_ESCAPE, 27}, {VK_SPACE, 32}, {VK_F1, 0}, {VK_LEFT, 0}};
  // Letter and digit key codes equal their ASCII characters. VK_F1 and VK_LEFT have none, so they
  // read as 0, yet they still overwrite keys[0] and use up the waiting key.
  for (const auto& k : cases) {
    press(k.vk);
    EXPECT_EQ(winkbd_read(keyboard), k.c) << k.vk;
    EXPECT_EQ(keyboard->keys[0], k.c) << k.vk;
    EXPECT_EQ(winmain_last_key, 0);
    EXPECT_EQ(winkbd_read(keyboard), 0) << "a key is handled once";
  }
}

TEST_F(Keyboard, ShiftDoesNotChangeTheLetter) {
  press(VK_SHIFT);
  press('A');
  EXPECT_EQ(winkbd_read(keyboard), 'A');
}

TEST_F(Keyboard, AltKeysAreSystemKeysAndDoNotReachTheDemo) {
  // B goes first as a marker: if a later system key were stored, it would replace B.
  press('B');
  press(VK_MENU, true);
  press('G', true);
  press(VK_F10);
  EXPECT_EQ(winkbd_read(keyboard), 'B');
}

TEST_F(Keyboard, TwoKeysBeforeAReadGiveTheSecond) {
  press('1');
  press('B');
  EXPECT_EQ(winkbd_read(keyboard), 'B');
  EXPECT_EQ(winkbd_read(keyboard), 0);
}

TEST_F(Keyboard, NullRecordLeavesTheKeyWaiting) {
  press('G');
  EXPECT_EQ(winkbd_read(nullptr), 0);
  EXPECT_EQ(winmain_last_key, 'G');
  EXPECT_EQ(winkbd_read(keyboard), 'G');
}

TEST_F(Keyboard, FreeForgetsTheRecord) {
  WINKBD* k = keyboard;
  winkbd_free(&k);
  EXPECT_EQ(k, nullptr);
  // The pointer is null by now, so this checks that a second free does nothing.
  winkbd_free(&k);
  WINKBD* fresh = winkbd_new();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(winkbd_new(), fresh);
  keyboard = fresh;
}

}  // namespace
