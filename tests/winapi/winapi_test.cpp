// The Win32 stand-in on the headless back end.
#include "winapi/winapi.h"

#include <gtest/gtest.h>

#include <vector>

#include "hosts/headless/headless.h"
#include "winapi/host.h"
#include "winapi_fixture.h"

namespace {

// Holds the messages recording_proc has seen in the current test, oldest first. It is global
// because a window procedure is a plain function and cannot capture the fixture.
std::vector<UINT> received;

// Records before handing on, so messages sent from inside DefWindowProcA land after the one that
// caused them: WM_CLOSE first, then WM_DESTROY.
LRESULT CALLBACK recording_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  received.push_back(message);
  return DefWindowProcA(window, message, wparam, lparam);
}

struct Winapi : ::testing::Test {
  HWND window = nullptr;
  void SetUp() override {
    // Must come before the window is made: creation already sends WM_CREATE through
    // recording_proc, and a later clear would lose it.
    received.clear();
    window = fixture_window(recording_proc);
    ASSERT_NE(window, nullptr);
  }
};

TEST_F(Winapi, UnknownClassCreatesNoWindow) {
  // The fixture registers only TEST, so this name has no class behind it. The fixture itself
  // creates its window as "Test", which relies on class names matching regardless of case.
  EXPECT_EQ(CreateWindowExA(0, "NOPE", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(Winapi, ClientAreaIsTheWindowLessItsFrame) {
  const WINAPI_GEOMETRY& g = winapi_geometry();
  RECT outer, client;
  ASSERT_TRUE(GetWindowRect(window, &outer));
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(outer.left, 10);
  EXPECT_EQ(outer.bottom, 220);
  // The frame is taken off on both sides, but the caption only once, from the height.
  EXPECT_EQ(client.right, 300 - 2 * g.frame_x);
  EXPECT_EQ(client.bottom, 200 - 2 * g.frame_y - g.caption);
  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), g.frame_x);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), g.screen_height);
  // The size given to MoveWindow is the outer one, so the client area must shrink by the same
  // frame as before.
  ASSERT_TRUE(MoveWindow(window, 5, 6, 400, 300, TRUE));
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 400 - 2 * g.frame_x);
  int ox = 0, oy = 0;
  ASSERT_TRUE(winapi_client_origin(window, &ox, &oy));
  EXPECT_EQ(ox, 5 + g.frame_x);
  EXPECT_EQ(oy, 6 + g.frame_y + g.caption);
}

TEST_F(Winapi, CloseDestroysTheWindowThroughItsProcedure) {
  // Posting only queues the message; the procedure sees it when DispatchMessageA runs below.
  PostMessageA(window, WM_CLOSE, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
  DispatchMessageA(&msg);
  // Guards the index size() - 2 below and stops the test if the destroy never followed.
  ASSERT_GE(received.size(), 3u);
  EXPECT_EQ(received[0], static_cast<UINT>(WM_CREATE));
  EXPECT_EQ(received[received.size() - 2], static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(received.back(), static_cast<UINT>(WM_DESTROY));
  RECT r;
  EXPECT_FALSE(GetWindowRect(window, &r));
  EXPECT_EQ(winapi_main_window(), nullptr);
}

TEST_F(Winapi, PeekTakesOneMessageInOrderAndFilters) {
  // The quit request is made between the two keys yet must come out last: WM_QUIT is held back
  // until no posted message is left.
  PostMessageA(window, WM_KEYDOWN, 'A', 0);
  PostQuitMessage(7);
  PostMessageA(window, WM_KEYDOWN, 'B', 0);
  MSG msg;
  // A filter that names WM_QUIT finds it ahead of the waiting keys. PM_NOREMOVE leaves it pending,
  // so it can still be taken at the end.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('A'));
  ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('B'));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  // WM_QUIT belongs to no window, so dispatching it calls no procedure and gives 0.
  EXPECT_EQ(DispatchMessageA(&msg), 0);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Winapi, KeysMapToTheirCharacters) {
  // Keys that produce no character, such as shift, F11 and the unassigned 0xFF, must give 0.
  const struct {
    UINT vk, c;
  } cases[] = {{'Q', 'Q'},          {'7', '7'},    {VK_NUMPAD0 + 3, '3'}, {VK_RETURN, 13},
               {VK_OEM_COMMA, ','}, {VK_SHIFT, 0}, {VK_F11, 0},           {0xFF, 0}};
  for (const auto& k : cases) EXPECT_EQ(MapVirtualKeyA(k.vk, MAPVK_VK_TO_CHAR), k.c) << k.vk;
  EXPECT_EQ(MapVirtualKeyA('Q', MAPVK_VK_TO_VSC), 0u);
}

TEST_F(Winapi, ModuleNamesFollowWindows) {
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
  EXPECT_EQ(GetModuleHandleA("zelt4027.EXE"), GetModuleHandleA(nullptr));
  EXPECT_EQ(GetModuleHandleA("ZELT4027"), nullptr);  // means ZELT4027.dll
}

TEST_F(Winapi, DibRectanglesLandWhereTheyBelong) {
  ShowWindow(window, SW_SHOW);
  HDC dc = GetDC(window);
  // A 3 x 2 top-down 32-bit bitmap, pixel k stored as the bytes blue, green, red, reserved:
  // k, 0x10 + k, 0x20 + k, 0xFF. Its right 2 x 2 part goes to client (1, 1).
  const unsigned char bits[24] = {1, 0x11, 0x21, 0xFF, 2, 0x12, 0x22, 0xFF, 3, 0x13, 0x23, 0xFF,
                                  4, 0x14, 0x24, 0xFF, 5, 0x15, 0x25, 0xFF, 6, 0x16, 0x26, 0xFF};
  // The expected client pixel is 0x00RRGGBB with the reserved 0xFF dropped: k = 2 gives 0x221202.
  const auto rgb = [](uint32_t k) { return (0x20 + k) << 16 | (0x10 + k) << 8 | k; };
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 3;
  info.bmiHeader.biHeight = -2;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  // Source x 1 skips the first column, so pixels 2 and 3 of the top row and 5 and 6 of the lower
  // one are copied. The result is the number of scan lines, 2.
  EXPECT_EQ(SetDIBitsToDevice(dc, 1, 1, 2, 2, 1, 0, 0, 2, bits, &info, DIB_RGB_COLORS), 2);
  int w = 0, h = 0;
  // Pixels are stored row by row, w to a row, so client[2 * w + 1] is x 1, y 2. The zeros checked
  // at (0, 0) and (3, 2) show that nothing spills outside the rectangle.
  const uint32_t* client = winapi_client_pixels(window, &w, &h);
  EXPECT_EQ(client[0], 0u);
  EXPECT_EQ(client[w + 1], rgb(2));
  EXPECT_EQ(client[w + 2], rgb(3));
  EXPECT_EQ(client[2 * w + 1], rgb(5));
  EXPECT_EQ(client[2 * w + 2], rgb(6));
  EXPECT_EQ(client[2 * w + 3], 0u);
  EXPECT_EQ(headless_frames_shown(), 1);
  // Without a device context no lines are copied, and the frame count must stay at 1.
  EXPECT_EQ(SetDIBitsToDevice(nullptr, 0, 0, 2, 2, 0, 0, 0, 2, bits, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(headless_frames_shown(), 1);
}

TEST_F(Winapi, DibRectanglesClipLikeThePixelByPixelCopy) {
  ShowWindow(window, SW_SHOW);
  HDC dc = GetDC(window);
  int cw = 0, ch = 0;
  // Fetches the client size first, because one of the cases below is placed relative to the right
  // and bottom edges.
  winapi_client_pixels(window, &cw, &ch);
  ASSERT_GT(cw, 8);
  // A 7 x 5 bitmap of distinct pixels, 24-bit (rows padded to 24 bytes) and 32-bit.
  const int bw = 7, bh = 5;
  std::vector<unsigned char> bits(24 * bh + 4 * bw * bh);
  // 37 is odd, so the byte values repeat only after 256 steps. Each image is shorter than that
  // (120 and 140 bytes), so no two of its pixels are alike.
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<unsigned char>(i * 37 + 11);
  struct Case {
    int x_dest, y_dest;
    DWORD width, height;
    int x_src, y_src;
    UINT start_scan, lines;
  } cases[] = {
      {0, 0, 7, 5, 0, 0, 0, 5},   {-3, -2, 7, 5, 0, 0, 0, 5}, {cw - 4, ch - 2, 7, 5, 0, 0, 0, 5},
      {2, 3, 9, 8, -2, -1, 0, 5}, {1, 1, 4, 3, 3, 2, 0, 5},   {-5, 0, 20, 2, 5, 1, 1, 3},
      {0, 0, 0, 5, 0, 0, 0, 5},   {4, 4, 3, 3, 9, 0, 0, 5},   {-20, 0, 7, 5, 0, 0, 0, 5},
  };
  for (int bpp : {24, 32}) {
    for (int bottom_up : {1, 0}) {
      BITMAPINFO info = {};
      info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      info.bmiHeader.biWidth = bw;
      info.bmiHeader.biHeight = bottom_up ? bh : -bh;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = static_cast<WORD>(bpp);
      // The 32-bit image follows the 24-bit one, at byte 24 * 5 = 120.
      const unsigned char* base = bits.data() + (bpp == 32 ? 24 * bh : 0);
      const int bytes = bpp / 8, stride = bpp == 32 ? 4 * bw : 24;
      for (const Case& c : cases) {
        const uint32_t* client = winapi_client_pixels(window, &cw, &ch);
        // Starts from what earlier cases left in the client area, so a pixel wrongly touched
        // outside the rectangle also shows up as a difference.
        std::vector<uint32_t> want(client, client + cw * ch);
        // Every pixel of the rectangle on its own, dropped where it misses either side.
        for (int k = 0; k < static_cast<int>(c.height); ++k)
          for (int i = 0; i < static_cast<int>(c.width); ++i) {
            const int dx = c.x_dest + i, dy = c.y_dest + k, sx = c.x_src + i;
            // Row counts from the top of the picture. In a bottom-up bitmap y_src is measured from
            // the bottom: y_src 2 with height 3 covers rows 5 - 2 - 3 = 0 to 2, while top-down it
            // covers rows 2 to 4.
            const int row = (bottom_up ? bh - c.y_src - static_cast<int>(c.height) : c.y_src) + k;
            // Scan is the row's place in storage order, so the top row of a bottom-up bitmap is
            // scan 4.
            const int scan = bottom_up ? bh - 1 - row : row;
            if (dx < 0 || dx >= cw || dy < 0 || dy >= ch || sx < 0 || sx >= bw || row < 0 || row >= bh) continue;
            // Only scans start_scan to start_scan + lines - 1 are supplied, and the buffer begins
            // with the first of them, hence the subtraction in the address below.
            if (scan < static_cast<int>(c.start_scan) || scan >= static_cast<int>(c.start_scan + c.lines)) continue;
            const unsigned char* p = base + (scan - c.start_scan) * stride + sx * bytes;
            want[dy * cw + dx] = p[0] | p[1] << 8 | static_cast<uint32_t>(p[2]) << 16;
          }
        SetDIBitsToDevice(dc, c.x_dest, c.y_dest, c.width, c.height, c.x_src, c.y_src, c.start_scan, c.lines, base,
                          &info, DIB_RGB_COLORS);
        client = winapi_client_pixels(window, &cw, &ch);
        ASSERT_EQ(std::vector<uint32_t>(client, client + cw * ch), want)
            << bpp << " bits, bottom-up " << bottom_up << ", to " << c.x_dest << "," << c.y_dest << " from " << c.x_src
            << "," << c.y_src << " size " << c.width << "x" << c.height;
      }
    }
  }
}

TEST_F(Winapi, PlaysWaveImagesFromMemory) {
  // The junk chunk holds 3 bytes and a pad byte, so a reader that forgets to round chunk sizes up
  // to even misses the data chunk.
  const auto image = fixture_wave({1, -2, 3, -4}, 44100);
  const LPCSTR sound = reinterpret_cast<LPCSTR>(image.data());
  EXPECT_TRUE(PlaySoundA(sound, nullptr, SND_ASYNC | SND_MEMORY | SND_LOOP));
  ASSERT_EQ(headless_playing(), 0);
  const HEADLESS_SOUND& heard = headless_sounds()[0];
  EXPECT_TRUE(heard.loop);
  EXPECT_EQ(heard.image.size(), image.size());
  EXPECT_EQ(heard.pcm, (std::vector<int16_t>{1, -2, 3, -4}));
  EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
  EXPECT_EQ(headless_playing(), -1);
  // Not a wave image, not from memory, or a loop that would block: refused.
  const char no_data[] = "RIFF\x0c\0\0\0WAVEjunk\0\0\0\0";
  // The RIFF size of 12 is consistent, covering WAVE and one empty chunk, so the refusal must come
  // from the absent format and data.
  EXPECT_FALSE(PlaySoundA(no_data, nullptr, SND_ASYNC | SND_MEMORY));
  std::vector<unsigned char> compressed = image;
  // The tag's low byte is at 20: 12 bytes of RIFF header, then 8 for the chunk's name and size.
  // The change is made in a copy because sound still points into image.
  compressed[20] = 2;  // format tag: not PCM
  EXPECT_FALSE(PlaySoundA(reinterpret_cast<LPCSTR>(compressed.data()), nullptr, SND_ASYNC | SND_MEMORY));
  EXPECT_FALSE(PlaySoundA("file.wav", nullptr, SND_ASYNC));
  EXPECT_FALSE(PlaySoundA(sound, nullptr, SND_MEMORY | SND_LOOP));
  // Two matches the number of accepted calls, the loop and the stop; the four refused ones must
  // not add to it.
  EXPECT_EQ(headless_sounds().size(), 2u);
}

TEST_F(Winapi, PlayingOnceWaitsForTheEnd) {
  const auto image = fixture_wave(std::vector<int16_t>(22050, 9), 22050);  // one second at half the rate
  EXPECT_TRUE(PlaySoundA(reinterpret_cast<LPCSTR>(image.data()), nullptr, SND_MEMORY));
  // Without SND_ASYNC the call returns only when the sound has ended, so the headless clock, in
  // milliseconds, has moved on by 22050 / 22050 = 1 second.
  EXPECT_EQ(headless_now(), 1000u);
  EXPECT_EQ(headless_playing(), -1);
  const HEADLESS_SOUND& heard = headless_sounds()[0];
  EXPECT_FALSE(heard.loop);
  // The sound is brought to 44100 samples a second, so each input sample accounts for two. The
  // last one must still be 9, with no drop towards silence at the end.
  EXPECT_EQ(heard.pcm.size(), 44100u);
  EXPECT_EQ(heard.pcm[44099], 9);
}

}  // namespace
