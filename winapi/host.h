// What a back end supplies underneath the Win32 stand-in, and the machinery it drives.
#pragma once
#include <cstddef>
#include <cstdint>

#include "winapi/winapi.h"

// A sound handed to PlaySoundA, with its RIFF/WAVE image parsed.
struct WINAPI_SOUND {
  const unsigned char* image;  // the whole RIFF image
  size_t image_size;
  const unsigned char* data;  // the PCM data chunk
  size_t data_size;
  int rate;
  int channels;
  int bits;
  bool loop;
  size_t start_frame;  // the sample frame to begin with (a sound taken over from a fast-forward), else 0
};

struct WINAPI_HOST {
  // The client area changed: pixels 0x00RRGGBB, top row first (after SetDIBitsToDevice).
  void (*present)(const uint32_t* pixels, int width, int height);
  // A window was shown, hidden or resized (client size in pixels).
  void (*window)(HWND window, const char* title, int client_width, int client_height, bool visible);
  // Read host events into the message queue (called by PeekMessageA).
  void (*pump)();
  DWORD (*ticks)();
  void (*sleep)(DWORD ms);
  // Replace whatever plays by this sound, from its first sample; stop ends it at once.
  void (*play)(const WINAPI_SOUND& sound);
  void (*stop)();
  // The pointer in client coordinates; false when it is not over the client area.
  bool (*pointer)(int* x, int* y);
  int (*buttons)();  // bit 0 left, bit 1 right, bit 2 middle
  void (*cursor)(bool shown);
  // Block until host input may be waiting or ms pass (the queue is empty when it is called).
  void (*wait)(DWORD ms);
};

// Installs the back end (null: a silent host on a clock that only Sleep moves, from 0). Also
// resets the machinery: classes, windows, the message queue, the cursor count, the frame gate.
void winapi_start(const WINAPI_HOST* host);

// Asked by SetDIBitsToDevice before it draws a frame: false leaves the client area as it is and
// presents nothing (the fast-forward's frames). Null, the default, draws and presents every frame.
void winapi_gate_frames(bool (*shows)());

// Geometry of the virtual desktop and of window frames.
struct WINAPI_GEOMETRY {
  int screen_width, screen_height;
  int frame_x, frame_y;  // border widths: left, right and bottom use them
  int caption;           // caption height, above the top border
};
const WINAPI_GEOMETRY& winapi_geometry();

// The first live top-level window (null when none), its client origin in screen
// coordinates and its client pixels (0x00RRGGBB, top row first).
HWND winapi_main_window();
bool winapi_client_origin(HWND window, int* x, int* y);
const uint32_t* winapi_client_pixels(HWND window, int* width, int* height);

// Input from the back end: a key press (with its virtual-key code) and a close request.
// A key pressed with Alt held, Alt itself and F10 come as WM_SYSKEYDOWN, as on Windows.
void winapi_post_key(UINT vk, bool alt = false);
void winapi_post_close();
size_t winapi_queue_length();

// The last SetDIBitsToDevice call, as it was made (bits point to the caller's memory).
struct WINAPI_DIB_CALL {
  HDC dc;
  int x_dest, y_dest;
  DWORD width, height;
  int x_src, y_src;
  UINT start_scan, lines;
  const void* bits;
  BITMAPINFOHEADER header;
  UINT colour_use;
  uint64_t count;  // calls so far
};
const WINAPI_DIB_CALL& winapi_last_dib();

// Parses an in-memory RIFF/WAVE image (unknown chunks skipped); false when it is not PCM WAVE.
bool winapi_parse_wave(const unsigned char* image, size_t limit, WINAPI_SOUND* sound);
