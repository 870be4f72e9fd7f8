/*
 * Shows pictures in a Win32 window by converting each one to a bottom-up 24-bit bitmap and sending
 * it to the window's device context. windpy_new makes the record and opens the window through
 * windpy_open, which also sizes the conversion buffer; windpy_show then fills and sends that
 * buffer. Window, device and buffer are shared at file level, so they serve one display at a time.
 * The window class must be registered before windpy_new, or no window can be created.
 */
#include "platform/windpy.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/img.h"
#include "gfx/pnm.h"
#include "platform/win32.h"
#include "platform/winmain.h"

const INFO windpy_info = {{"WINDPY  ", "20140414", "WINDOWS ", info_author, "CODE    "}};
const char* const windpy_program = "ZELT4027";
const unsigned char windpy_debug = 0;

unsigned char windpy_capture = 0;
int32_t windpy_capture_count = 0;

namespace {
WINDPY* current = nullptr;
HWND window = nullptr;
HDC device = nullptr;
unsigned char* buffer = nullptr;
}  // namespace

void windpy_error() {
  if (windpy_debug) std::fputs("WINDPY error\n", stdout);
}

WINDPY* windpy_current() { return current; }
void* windpy_window() { return window; }
const unsigned char* windpy_buffer() { return buffer; }

// Device-independent bitmap rows are padded to a multiple of 4 bytes.
int32_t windpy_stride(int32_t width) { return (width * 3 + 3) & ~3; }

WINDPY* windpy_new() {
  WINDPY* display = static_cast<WINDPY*>(std::calloc(1, sizeof(WINDPY)));
  if (!display) {
    windpy_error();
    return nullptr;
  }
  current = display;
  window = nullptr;
  std::free(buffer);
  buffer = nullptr;
  windpy_open(display, 256, 256);
  windpy_capture = 0;
  return display;
}

void windpy_open(WINDPY* display, int32_t width, int32_t height) {
  if (!display || width < 0 || height < 0) {
    windpy_error();
    return;
  }
  display->width = width;
  display->height = height;
  // A later call keeps the existing window and only resizes it, with a new buffer for the new
  // size.
  if (!window) {
    HINSTANCE instance = GetModuleHandleA(windpy_program);
    if (!instance) instance = static_cast<HINSTANCE>(winmain_instance());
    window = CreateWindowExA(0, windpy_program, windpy_program, WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr,
                             nullptr, instance, nullptr);
    if (!window) {
      windpy_error();
      return;
    }
  }
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  // The client rectangle starts at 0,0, so its right and bottom are its size. The differences are
  // the frame and title bar, added below so that the client area, not the whole window, gets width
  // by height.
  const int dh = (outer.bottom - outer.top) - client.bottom;
  const int dw = (outer.right - outer.left) - client.right;
  const int w = width + dw;
  const int h = height + dh;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  MoveWindow(window, x, y, w, h, TRUE);
  device = GetDC(window);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  std::free(buffer);
  // The extra byte keeps the request above zero when width or height is 0.
  buffer = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(windpy_stride(width)) * height + 1, 1));
}

void windpy_show(WINDPY* display, const IMG* img) {
  // The copy loops use the display's size for picture and buffer alike, so a picture of another
  // size must be refused.
  if (!display || !img || !img->pixels || img->width != display->width || img->height != display->height || !buffer) {
    windpy_error();
    return;
  }
  if (windpy_capture) {
    ++windpy_capture_count;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.ppm", static_cast<int>(windpy_capture_count));
    img_write_ppm(img, name);
  }
  const int32_t w = display->width;
  const int32_t h = display->height;
  const int32_t stride = windpy_stride(w);
  for (int32_t r = 0; r < h; ++r) {
    const uint32_t* src = img->pixels + static_cast<size_t>(r) * w;
    // The first image row goes to the last buffer row: with h = 256, r = 0 lands in row 255.
    unsigned char* dst = buffer + static_cast<size_t>(h - 1 - r) * stride;
    int32_t c = 0;
    if constexpr (std::endian::native == std::endian::little) {
      // Four pixels make three whole words of blue, green, red bytes.
      for (; c + 4 <= w; c += 4) {
        const uint32_t p0 = src[c], p1 = src[c + 1], p2 = src[c + 2], p3 = src[c + 3];
        // In memory w0 holds B0 G0 R0 B1, w1 holds G1 R1 B2 G2 and w2 holds R2 B3 G3 R3; the top
        // byte of each pixel is dropped.
        const uint32_t w0 = (p0 & 0xFFFFFF) | p1 << 24, w1 = ((p1 >> 8) & 0xFFFF) | p2 << 16,
                       w2 = ((p2 >> 16) & 0xFF) | p3 << 8;
        std::memcpy(dst, &w0, 4);
        std::memcpy(dst + 4, &w1, 4);
        std::memcpy(dst + 8, &w2, 4);
        dst += 12;
      }
    }
    // Takes the last w % 4 pixels, or the whole row on a big-endian machine.
    for (; c < w; ++c) {
      const uint32_t p = src[c];
      dst[0] = static_cast<unsigned char>(p);
      dst[1] = static_cast<unsigned char>(p >> 8);
      dst[2] = static_cast<unsigned char>(p >> 16);
      dst += 3;
    }
  }
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(stride) * h;
  SetDIBitsToDevice(device, 0, 0, w, h, 0, 0, 0, h, buffer, &info, DIB_RGB_COLORS);
  UpdateWindow(window);
}

void windpy_free(WINDPY** owner) {
  if (!owner || !*owner || *owner != current) {
    windpy_error();
    return;
  }
  window = nullptr;
  std::free(*owner);
  current = nullptr;
  *owner = nullptr;
}
