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

extern const INFO demo_info;

// Size of the screen image and of the display.
inline constexpr int screen_width = 256;
inline constexpr int screen_height = 256;

// Images and platform records, created by start-up and kept for the whole run.
extern IMG* screen;  // every part and layer draws into it
extern IMG* work_a;  // compositing work images
extern IMG* work_b;
extern WINDPY* display;
extern WINKBD* keyboard;
extern WINSND* playback;  // the looping sound output
extern WINPTR* pointer;
extern MOUSE* mouse;
extern FPS* fps;

// Switches and settings of the frame loop (keys change them, part starts override some).
extern unsigned char control;      // bit 0: quit requested; bit 1: skip to the next part
extern unsigned char scroller_on;  // key 1, initially 1
extern unsigned char rasters_on;   // key 4, initially 1
extern unsigned char fps_shown;    // bit 0: frame-rate text (key 8), initially 0
extern unsigned char blur_on;      // key B, initially 0
extern unsigned char glare_on;     // key G, initially 0
extern unsigned char fade_on;      // key F, initially 1
extern unsigned char white_on;     // key W, initially 0
extern uint32_t fade_step;         // per-channel fade per frame, initially 0x010101
extern uint32_t clear_colour;      // colour the screen was last cleared with, initially 0
extern unsigned char paused;       // key P, initially 0
extern unsigned char muted;        // key O, initially 0

// Pens, palette, pictures and the flying logo of start-up.
extern FONT* bitmap_pen;       // 16 x 16 cells of the font sheet
extern LFONT* wire_pen;        // line font, advance 16 x 16; also the logo's pen
extern LFONT* icon_pen;        // line icons, advance 16 x 16
extern SAMPLE* hue_palette;    // 1536 saturated colours in six ramps
extern IMG* logo_picture;      // 128 x 64 colour logo
extern IMG* letter_images[4];  // 64 x 128 each, one big letter in 0xFFFFFF on 0
extern LOGOFLY* logo;          // the flying "ZELT"
extern MUSIC* music;           // the pattern bank and its output second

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
