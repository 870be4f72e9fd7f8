// The state every part works on: the switches of the frame loop and the objects start-up
// makes for the whole run.
#pragma once

#include <cstdint>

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

// Size of the screen image and of the display.
inline constexpr int state_screen_width = 256;
inline constexpr int state_screen_height = 256;

// Switches and settings of the frame loop (keys change them, part starts override some).
struct STATE_SWITCHES {
  unsigned char control;      // state_quit and state_skip bits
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

// Bits of STATE_SWITCHES::control.
inline constexpr unsigned char state_quit = 1;  // ESC, a destroyed window or a quit message: the demo ends
inline constexpr unsigned char state_skip = 2;  // SPACE: the current part ends after this frame

// Images, platform records, pens, pictures and the music, created by start-up and kept for
// the whole run.
struct STATE_OBJECTS {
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

extern STATE_SWITCHES state_switches;
extern STATE_OBJECTS state_objects;

// Frees every shared object and sets the switches to their initial values.
void state_reset();
