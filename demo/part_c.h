// Part C: a rainbow curtain of shaded columns under the four big letters of the logo
// word, each filled with flowing light bands and bouncing on a sine.
#pragma once

#include <cstdint>

struct IMG;
struct SAMPLE;
struct RASTER;

// One wave of a colour sequence: a phase advanced per frame and per column (or row).
struct PART_C_WAVE {
  int32_t phase;       // 0..1023
  int32_t frame_step;  // added to the phase once per frame
  int32_t step;        // added to a running copy from one column (row) to the next
};

// State of the part, created by part_c_init and released by part_c_exit.
extern SAMPLE* part_c_top;                   // per column, the curtain colour at row 0
extern SAMPLE* part_c_bottom;                // per column, the curtain colour at the last row
extern PART_C_WAVE part_c_curtain_waves[4];  // waves 1, 2 feed the top, 3, 4 the bottom
extern SAMPLE* part_c_band_a;                // 128 colours over the rows of a letter
extern SAMPLE* part_c_band_b;
extern PART_C_WAVE part_c_band_waves[4];  // waves 5, 6 feed A, 7, 8 feed B
extern RASTER* part_c_band_raster;        // row colours of a letter
extern IMG* part_c_canvas;                // 64 x 128, the letter being drawn
// Kept for the whole run: the bounce continues from one showing to the next.
extern int32_t part_c_bounce_phase;
// Restarts the bounce; the rest is released by part_c_exit.
void part_c_reset();

// Palette entry for any integer v: hue_palette[((v mod 1536) + 1536) mod 1536].
uint32_t part_c_pal(int32_t v);

// One frame's drawing: the part's own steps and the layers over them (left: the frames left
// in the part, this one included).
void part_c_frame(int left);
void part_c_init();
// Computes the curtain colours, advances the curtain waves and draws the curtain.
void part_c_curtain();
// Computes the band colours A and B and advances the band waves.
void part_c_bands();
// Fills the letter canvas with the band colours.
void part_c_fill();
// The four bouncing letters, last first.
void part_c_letters();
void part_c_exit();
