// Part E: one to four chains of rings wriggling on sine lines over a plain screen,
// shaken four times by rolling the picture.
#pragma once

struct LIST;
struct IMG;

inline constexpr int part_e_initial_active = 1;

// Kept for the whole run (created on the first showing).
extern LIST* part_e_lines;   // four SINELINE*, only the first part_e_active are drawn
extern int part_e_active;    // 1..4
extern IMG* part_e_scratch;  // work image of the roll

// One frame's drawing: the part's own steps and the layers over them (left: the frames left
// in the part, this one included).
void part_e_frame(int left);
// Creates the state on the first showing and re-randomises the chains every time.
void part_e_init();
// Frees the chains and the work image and restores the initial value above.
void part_e_reset();
