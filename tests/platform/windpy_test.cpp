/*
 * Follows an image from IMG pixels through windpy_show to a device-independent bitmap, and on to
 * the client area of a window on the headless host. The fixture starts the host, registers the
 * window class and only then opens the display, with a 256 x 256 image to match it. Tests look at
 * the result from both ends: winapi_last_dib gives the header and raw bytes handed over,
 * winapi_client_pixels what the window then holds. Reopening at small sizes exercises row padding,
 * and the capture switch exercises the frame files.
 */
#include "platform/windpy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "gfx/img.h"
#include "hosts/headless/headless.h"
#include "platform/winmain.h"

namespace {

struct Display : ::testing::Test {
  WINDPY* display = nullptr;
  IMG* img = nullptr;
  void SetUp() override {
    headless_start();
    winmain_register(nullptr);
    display = windpy_new();
    ASSERT_NE(display, nullptr);
    img = img_new();
    img_resize(img, 256, 256);
  }
  void TearDown() override {
    img_free(&img);
    // Also runs after a test that has freed the display itself, so windpy_free has to accept a
    // pointer that is already null.
    windpy_free(&display);
  }
};

TEST_F(Display, OpensACentredWindowWithA256By256ClientArea) {
  EXPECT_EQ(display->width, 256);
  EXPECT_EQ(display->height, 256);
  HWND window = static_cast<HWND>(windpy_window());
  ASSERT_NE(window, nullptr);
  RECT outer, client;
  ASSERT_TRUE(GetWindowRect(window, &outer));
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.right, 256);
  EXPECT_EQ(client.bottom, 256);
  // The centring is that of the whole window, frame and title bar included, so it is worked out
  // from the outer size, which must exceed the client's 256.
  const int w = outer.right - outer.left, h = outer.bottom - outer.top;
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - w) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - h) / 2);
  EXPECT_GT(w, 256);
  EXPECT_GT(h, 256);
}

TEST_F(Display, ConvertsToA24BitBottomUpBitmap) {
  img_clear(img, 0x000000);
  img_set_pixel(img, 0, 0, 0x00112233);
  img_set_pixel(img, 255, 255, 0x00ABCDEF);
  img_set_pixel(img, 1, 0, 0xFF445566);  // the top byte is ignored
  windpy_show(display, img);
  const WINAPI_DIB_CALL& call = winapi_last_dib();
  ASSERT_EQ(call.count, 1u);
  EXPECT_EQ(call.header.biSize, 40u);
  EXPECT_EQ(call.header.biWidth, 256);
  EXPECT_EQ(call.header.biHeight, 256);
  EXPECT_EQ(call.header.biPlanes, 1);
  EXPECT_EQ(call.header.biBitCount, 24);
  EXPECT_EQ(call.header.biCompression, static_cast<DWORD>(BI_RGB));
  // A row is 256 * 3 = 768 bytes, already a multiple of four, so no padding enters the size here.
  EXPECT_EQ(call.header.biSizeImage, 256u * 256u * 3u);
  EXPECT_EQ(call.lines, 256u);
  const unsigned char* bits = static_cast<const unsigned char*>(call.bits);
  // Bottom-up order puts image row 0 in the last buffer row, at byte 255 * 768 = 195840. Each
  // pixel is stored blue, green, red, so 0x00112233 reads 33 22 11.
  const unsigned char* last_row = bits + 255 * 768;
  EXPECT_EQ(last_row[0], 0x33);
  EXPECT_EQ(last_row[1], 0x22);
  EXPECT_EQ(last_row[2], 0x11);
  EXPECT_EQ(last_row[3], 0x66);
  EXPECT_EQ(last_row[4], 0x55);
  EXPECT_EQ(last_row[5], 0x44);
  // Pixel (255, 255) ends the first buffer row: its blue byte is at 255 * 3 = 765 and its red byte
  // at 767.
  EXPECT_EQ(bits[765], 0xEF);
  EXPECT_EQ(bits[767], 0xAB);
  int w = 0, h = 0;
  const uint32_t* client = winapi_client_pixels(static_cast<HWND>(windpy_window()), &w, &h);
  ASSERT_NE(client, nullptr);
  // The client area is read top-down again, so index 0 is the image's top left pixel, and the 0xFF
  // top byte of the second pixel is gone.
  EXPECT_EQ(client[0], 0x112233u);
  EXPECT_EQ(client[1], 0x445566u);
  EXPECT_EQ(client[255 * 256 + 255], 0xABCDEFu);
}

TEST_F(Display, RefusesImagesOfAnotherSizeOrWithoutPixels) {
  IMG* narrow = img_new();
  img_resize(narrow, 255, 256);
  windpy_show(display, narrow);
  windpy_show(display, nullptr);
  windpy_show(nullptr, img);
  // A refused call must stop before the bitmap is handed over: neither the call count nor the
  // frame count may move.
  EXPECT_EQ(winapi_last_dib().count, 0u);
  EXPECT_EQ(headless_frames_shown(), 0);
  img_free(&narrow);
}

TEST_F(Display, PadsRowsOfOddWidthsToFourBytes) {
  windpy_open(display, 5, 3);
  // Five pixels take 15 bytes, rounded up to 16.
  ASSERT_EQ(windpy_stride(5), 16);
  IMG* small = img_new();
  img_resize(small, 5, 3);
  // The factor runs from 1 to 15, so the largest colour is 0x0F1E2D: no byte carries into the next
  // and all 15 pixels differ.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) img_set_pixel(small, x, y, static_cast<uint32_t>(0x010203 * (1 + x + 5 * y)));
  windpy_show(display, small);
  const unsigned char* bits = static_cast<const unsigned char*>(winapi_last_dib().bits);
  // Row 0 of the image is the last buffer row, at 2 * 16 bytes.
  EXPECT_EQ(bits[32], 0x03);
  EXPECT_EQ(bits[33], 0x02);
  EXPECT_EQ(bits[34], 0x01);
  EXPECT_EQ(winapi_last_dib().header.biSizeImage, 48u);
  int w = 0, h = 0;
  const uint32_t* client = winapi_client_pixels(static_cast<HWND>(windpy_window()), &w, &h);
  ASSERT_EQ(w, 5);
  ASSERT_EQ(h, 3);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(client[i], small->pixels[i]) << i;
  img_free(&small);
}

TEST_F(Display, EveryWidthGetsItsBytesAndZeroPadding) {
  // The padding is w % 4 bytes: width 1 has 3 bytes and 1 of padding, width 3 has 9 and 3, width 4
  // has 12 and none. Widths 1 to 11 cover each case more than once.
  for (int w = 1; w <= 11; ++w) {
    windpy_open(display, w, 2);
    IMG* small = img_new();
    img_resize(small, w, 2);
    // The top byte is deliberately non-zero so that it would show up if it leaked into the buffer.
    // From the 17th multiple on the product carries into that byte too, which does no harm as only
    // the low 24 bits are compared.
    for (int i = 0; i < 2 * w; ++i) small->pixels[i] = 0xA5000000u | static_cast<uint32_t>(0x0F1E2D * (i + 1));
    windpy_show(display, small);
    const int stride = windpy_stride(w);
    const unsigned char* bits = static_cast<const unsigned char*>(winapi_last_dib().bits);
    for (int r = 0; r < 2; ++r)
      for (int b = 0; b < stride; ++b) {
        // Column of the pixel that byte b belongs to. At width 2 the stride is 8, and bytes 6 and
        // 7 give column 2, past the last pixel, so zero is expected there.
        const int c = b / 3;
        const uint32_t p = c < w ? small->pixels[(1 - r) * w + c] : 0;
        const unsigned char want = c < w ? static_cast<unsigned char>(p >> (8 * (b % 3))) : 0;
        ASSERT_EQ(bits[r * stride + b], want) << "width " << w << " buffer row " << r << " byte " << b;
      }
    img_free(&small);
  }
}

TEST_F(Display, CaptureWritesNumberedFrames) {
  const auto dir = std::filesystem::temp_directory_path() / ("windpy-capture-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto here = std::filesystem::current_path();
  // Frames are written to the current directory, so the test moves to one of its own and goes back
  // before the checks, some of which can leave the test early.
  std::filesystem::current_path(dir);
  // The counter is global and keeps running, so file names are worked out from its value here
  // instead of from zero.
  const int32_t before = windpy_capture_count;
  windpy_capture = 1;
  for (uint32_t c : {0x102030u, 0x405060u, 0x708090u}) {
    img_clear(img, c);
    windpy_show(display, img);
  }
  windpy_capture = 0;
  std::filesystem::current_path(here);
  EXPECT_EQ(windpy_capture_count, before + 3);
  for (int n = 1; n <= 3; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.ppm", before + n);
    EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
  }
  // The last frame holds the last image: raw PPM, 256 x 256.
  char last[32];
  std::snprintf(last, sizeof last, "frame-%05d.ppm", before + 3);
  std::FILE* f = std::fopen((dir / last).c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The 64 spare bytes leave room for the PPM header in front of the pixels.
  std::vector<unsigned char> data(256 * 256 * 3 + 64);
  const size_t n = std::fread(data.data(), 1, data.size(), f);
  std::fclose(f);
  ASSERT_GT(n, 256u * 256u * 3u);
  EXPECT_EQ(data[0], 'P');
  EXPECT_EQ(data[1], '6');
  // Counting back from the end finds the last pixel without parsing the header. PPM stores red
  // first, so 0x708090 reads 70 80 90, the reverse of the bitmap's order.
  const unsigned char* pixel = data.data() + n - 3;
  EXPECT_EQ(pixel[0], 0x70);
  EXPECT_EQ(pixel[1], 0x80);
  EXPECT_EQ(pixel[2], 0x90);
  std::filesystem::remove_all(dir);
}

TEST_F(Display, FreeForgetsOnlyTheCurrentDisplay) {
  // This record lives on the stack and is not the current display, so windpy_free must neither
  // release it nor clear the caller's pointer.
  WINDPY other = {256, 256, 0};
  WINDPY* stranger = &other;
  windpy_free(&stranger);
  EXPECT_EQ(stranger, &other);
  EXPECT_EQ(windpy_current(), display);
  windpy_free(&display);
  EXPECT_EQ(display, nullptr);
  EXPECT_EQ(windpy_current(), nullptr);
}

}  // namespace
