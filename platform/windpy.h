// The demo's window as a display of images: a 24-bit bottom-up DIB copied to the client area.
#pragma once
#include <cstdint>

#include "core/info.h"

struct IMG;

struct WINDPY {
  int32_t width;   // client-area width; every shown image must have it
  int32_t height;  // client-area height
  int32_t reserved0;
};

extern const INFO windpy_info;
// The program name: window class name and window title.
extern const char* const windpy_program;
extern const unsigned char windpy_debug;

// Frame capture: while set, every shown image is first written as frame-%05d.ppm
// (numbered by capture_count, from 1) into the working directory.
extern unsigned char windpy_capture;
extern int32_t windpy_capture_count;

WINDPY* windpy_new();  // opens the 256 x 256 window
void windpy_open(WINDPY* display, int32_t width, int32_t height);
void windpy_show(WINDPY* display, const IMG* img);
void windpy_free(WINDPY** owner);
void windpy_error();

// The current display (null when there is none) and its window handle (an HWND).
WINDPY* windpy_current();
void* windpy_window();
// The conversion buffer handed to the device: rows bottom-up, each windpy_stride bytes.
const unsigned char* windpy_buffer();
int32_t windpy_stride(int32_t width);
