// The main program: the shared state every part works on, start-up and the part cycle.
#pragma once

#include <cstdint>

#include "core/info.h"

struct IMG;
struct WINDPY;
struct WINKBD;
struct WINPTR;
struct WINSND;
struct MOUSE;
struct FPS;
struct FONT;
struct LFONT;
struct SAMPLE;
struct LOGOFLY;
struct MUSIC;
struct RASTER;

extern const INFO demo_info;

// Size of the screen image and of the display.
inline constexpr int screen_width = 256;
inline constexpr int screen_height = 256;

// Switches and settings of the frame loop (keys change them, part starts override some).
struct DEMO_SWITCHES {
  unsigned char control;      // demo_quit and demo_skip bits
  unsigned char scroller_on;  // key 1
  unsigned char rasters_on;   // key 4
  unsigned char fps_shown;    // bit 0: frame-rate text (key 8)
  unsigned char blur_on;      // key B
  unsigned char glare_on;     // key G
  unsigned char fade_on;      // key F
  unsigned char white_on;     // key W
  uint32_t fade_step;         // per-channel fade per frame
  uint32_t clear_colour;      // colour the screen was last cleared with
  unsigned char paused;       // key P
  unsigned char muted;        // key O
};

// Bits of DEMO_SWITCHES::control.
inline constexpr unsigned char demo_quit = 1;  // ESC, a destroyed window or a quit message: the demo ends
inline constexpr unsigned char demo_skip = 2;  // SPACE: the current part ends after this frame

// Images, platform records, pens, pictures and the music, created by start-up and kept for
// the whole run.
struct DEMO_SHARED {
  IMG* screen;  // every part and layer draws into it
  IMG* work_a;  // compositing work images
  IMG* work_b;
  WINDPY* display;
  WINKBD* keyboard;
  FPS* fps;
  WINSND* playback;  // the looping sound output
  WINPTR* pointer;
  MOUSE* mouse;
  FONT* bitmap_pen;       // 16 x 16 cells of the font sheet
  LFONT* wire_pen;        // line font, advance 16 x 16; also the logo's pen
  LFONT* icon_pen;        // line icons, advance 16 x 16
  SAMPLE* hue_palette;    // 1536 saturated colours in six ramps
  IMG* logo_picture;      // 128 x 64 colour logo
  IMG* letter_images[4];  // 64 x 128 each, one big letter in 0xFFFFFF on 0
  LOGOFLY* logo;          // the flying "ZELT"
  MUSIC* music;           // the pattern bank and its output second
  RASTER* spare_raster;   // made at start-up and never drawn; its creation takes one random number
};

extern DEMO_SWITCHES demo_switches;
extern DEMO_SHARED demo_shared;

// Frees every shared object and what the parts and layers made on first use, sets the
// switches to their initial values and the generator to its unseeded state: the next
// start-up runs as the first one in the process. Start-up calls it first.
void demo_reset();

// Start-up, then parts A to E over and over; returns when the demo ends (ESC, the window
// destroyed, or a quit message).
void demo_main();
// The start-up sequence up to the sizes screen.
void demo_startup();
// The first title picture's background: 64 nested squares.
void demo_startup_squares();
// hue_palette: green, cyan, blue, magenta, red, yellow and back, 256 steps each.
void demo_make_hue_palette();
// The second title screen: the sizes of the basic number types.
void demo_show_sizes();
