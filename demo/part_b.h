// Part B: a landscape of colour-graded sine strands flowing from right to left under
// the bouncing logo picture.
#pragma once

#include <cstdint>

struct IMG;
struct SAMPLE;

inline constexpr int32_t part_b_initial_strands = 16;

// Kept for the whole run (created on first use).
extern IMG* part_b_trail;               // the flowing landscape, never cleared
extern SAMPLE* part_b_strands;          // 12 items per strand, 64 strands side by side
extern int32_t part_b_strands_in_use;   // 16 until the first init, then 16..31
extern int32_t part_b_mode;             // 1: plain lines; 0: additive lines
extern int32_t part_b_picture_phase;    // sine index of the bouncing picture
extern const IMG* part_b_picture_seen;  // null until the first picture draw

// Slots of one strand record.
enum {
  part_b_phase_1 = 0,
  part_b_speed_1 = 1,
  part_b_amplitude_1 = 2,
  part_b_colour_1 = 4,
  part_b_base_1 = 5,
  part_b_phase_2 = 6,
  part_b_speed_2 = 7,
  part_b_amplitude_2 = 8,
  part_b_colour_2 = 10,
  part_b_base_2 = 11,
  part_b_strand_size = 12,
  part_b_strand_slots = 64
};

// One frame's drawing: the part's own steps and the layers over them (left: the frames left
// in the part, this one included).
void part_b_frame(int left);
void part_b_init();
// Frees the trail and the strands and restores the initial values above.
void part_b_reset();
void part_b_exit();
// New random strands, strand count and mode.
void part_b_strands_init();
// Advances both phases of every strand in use.
void part_b_strands_step();
// The trail's rightmost column: background, then one plain shaded line per strand.
void part_b_draw_column();
// The trail's rightmost column: black, then one additive shaded line per strand.
void part_b_draw_column_add();
// logo_picture centred horizontally, bouncing on the picture phase.
void part_b_draw_picture();
