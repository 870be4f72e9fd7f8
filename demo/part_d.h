// Part D: bubbles that appear at random free places, grow by one pixel per frame and
// burst when they touch another one, under the hopping letters of the group's name.
#pragma once

struct LIST;
struct CIRCLE;

// The living bubbles (CIRCLE*, owned through the list); kept for the whole run.
extern LIST* part_d_bubble_list;
// Frees every bubble and the circles kept for reuse.
void part_d_reset();

// One frame's drawing: the part's own steps and the layers over them (left: the frames left
// in the part, this one included).
void part_d_frame(int left);
void part_d_init();
void part_d_exit();
// One frame: draw every bubble, spawn up to 16 new ones, grow every bubble.
void part_d_bubbles();
// Up to 16 new bubbles of radius 1 at random places that touch no bubble.
void part_d_spawn();
// Every bubble grows by one; a bubble that then touches another bursts.
void part_d_grow();
// A ring in the bubble's colour with a small filled highlight towards its upper left.
void part_d_draw_bubble(const CIRCLE* bubble);
// Whether the circle touches any bubble of the list.
bool part_d_touches_any(const CIRCLE* circle);
// "ZELT" in the lower right, hopping on a sine and cycling through the palette.
void part_d_draw_name();
