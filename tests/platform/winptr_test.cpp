/*
 * Checks the pointer's way from the host's cursor to pixels: winptr_read fetches position and
 * buttons into the WINPTR record, mouse_update copies them to the MOUSE, and mouse_draw paints the
 * arrow image into the target. The fixture needs a display before it can make either record, then
 * ties pointer, image and target together by hand. Positions are relative to the client area, with
 * the screen position kept beside them.
 */
#include "platform/winptr.h"

#include <gtest/gtest.h>

#include "gfx/img.h"
#include "hosts/headless/headless.h"
#include "platform/mouse.h"
#include "platform/windpy.h"
#include "platform/winmain.h"

namespace {

// Does without the fixture, which would open a display; both constructors must return null while
// there is none.
TEST(PointerWithoutDisplay, IsRefused) {
  headless_start();
  ASSERT_EQ(windpy_current(), nullptr);
  EXPECT_EQ(winptr_new(), nullptr);
  EXPECT_EQ(mouse_new(), nullptr);
}

struct Pointer : ::testing::Test {
  WINDPY* display = nullptr;
  WINPTR* pointer = nullptr;
  MOUSE* mouse = nullptr;
  IMG* screen = nullptr;
  IMG* arrow = nullptr;
  void SetUp() override {
    headless_start();
    winmain_register(nullptr);
    display = windpy_new();
    pointer = winptr_new();
    mouse = mouse_new();
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(mouse, nullptr);
    screen = img_new();
    img_resize(screen, 256, 256);
    arrow = img_new();
    img_resize(arrow, 16, 16);
    img_clear(arrow, 0xFFFFFF);
    img_set_pixel(arrow, 15, 15, 0);  // transparent
    mouse->pointer = pointer;
    mouse->image = arrow;
    mouse->target = screen;
  }
  void TearDown() override {
    // Releases only the MOUSE record itself; the images it points at are freed separately through
    // the fixture's own pointers.
    std::free(mouse);
    img_free(&arrow);
    img_free(&screen);
    windpy_free(&display);
  }
  // The order matters: each step works on what the one before it has stored, so drawing first
  // would use the previous position.
  void frame() {
    winptr_read(pointer);
    mouse_update(mouse);
    mouse_draw(mouse);
  }
};

TEST_F(Pointer, NewReturnsTheOneRecordAndHidesTheCursorEachTime) {
  // The record is reused but the cursor is hidden again: the display count goes from 0 to -1 in
  // SetUp and to -2 here, and ShowCursor(TRUE) brings it back to -1.
  EXPECT_EQ(winptr_new(), pointer);
  EXPECT_EQ(ShowCursor(TRUE), -1);  // hidden twice, shown once
}

TEST_F(Pointer, ClientTopLeftIsOrigin) {
  headless_set_pointer(0, 0);
  frame();
  EXPECT_EQ(pointer->window_x, 0);
  EXPECT_EQ(pointer->window_y, 0);
  // Window position (0, 0) corresponds to the client area's origin on the screen, so the screen
  // coordinates must equal that origin.
  int ox = 0, oy = 0;
  ASSERT_TRUE(winapi_client_origin(static_cast<HWND>(windpy_window()), &ox, &oy));
  EXPECT_EQ(pointer->screen_x, ox);
  EXPECT_EQ(pointer->screen_y, oy);
  EXPECT_EQ(mouse->window_x, 0);
  EXPECT_EQ(mouse->screen_y, oy);
  EXPECT_EQ(img_get_pixel(screen, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(img_get_pixel(screen, 15, 14), 0xFFFFFFu);
  EXPECT_EQ(img_get_pixel(screen, 15, 15), 0u);
  EXPECT_EQ(img_get_pixel(screen, 16, 0), 0u);
}

TEST_F(Pointer, PositionsFollowTheClientArea) {
  // The last two lie outside the client area: positions are passed on as they are, not clamped to
  // 0..255.
  const struct { int x, y; } cases[] = {{37, 200}, {255, 255}, {-3, 0}, {300, -50}};
  for (const auto& c : cases) {
    headless_set_pointer(c.x, c.y);
    winptr_read(pointer);
    EXPECT_EQ(pointer->window_x, c.x);
    EXPECT_EQ(pointer->window_y, c.y);
  }
}

TEST_F(Pointer, OverTheTitleBarDrawsOnlyTheLowerRows) {
  // With its top at -10, the arrow's rows 0 to 9 fall above the image and are clipped, while rows
  // 10 to 15 land on 0 to 5. Row 6 is the first one below the arrow.
  headless_set_pointer(100, -10);
  frame();
  EXPECT_LT(pointer->window_y, 0);
  EXPECT_EQ(img_get_pixel(screen, 100, 5), 0xFFFFFFu);  // arrow row 15... row 10 to 15 land on 0..5
  EXPECT_EQ(img_get_pixel(screen, 100, 6), 0u);
}

TEST_F(Pointer, AwayFromTheWindowDrawsNothing) {
  headless_pointer_away();
  frame();
  EXPECT_LT(pointer->window_x, 0);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) ASSERT_EQ(img_get_pixel(screen, x, y), 0u);
}

TEST_F(Pointer, ButtonsAreBits) {
  // 1 | 4 is 5, and the combined value must reach both records unchanged.
  headless_set_buttons(1 | 4);
  frame();
  EXPECT_EQ(pointer->buttons, 5);
  EXPECT_EQ(mouse->buttons, 5);
}

TEST_F(Pointer, MissingPartsAreRefused) {
  winptr_read(nullptr);
  mouse_update(nullptr);
  mouse_draw(nullptr);
  headless_set_pointer(10, 10);
  winptr_read(pointer);
  // Without an image the update still runs, but drawing must leave the target alone.
  mouse->image = nullptr;
  mouse_update(mouse);
  mouse_draw(mouse);
  EXPECT_EQ(img_get_pixel(screen, 10, 10), 0u);
  mouse->pointer = nullptr;
  // A marker value: without a pointer to copy from, mouse_update must keep the old position.
  mouse->window_x = 77;
  mouse_update(mouse);
  EXPECT_EQ(mouse->window_x, 77);
  mouse->image = arrow;
  mouse->pointer = pointer;
}

TEST_F(Pointer, FreeShowsTheCursorAgain) {
  WINPTR* p = pointer;
  winptr_free(&p);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(ShowCursor(FALSE), -1);  // back to 0 after free, then hidden once more
  pointer = winptr_new();
  mouse->pointer = pointer;
}

}  // namespace
