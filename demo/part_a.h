// Part A: a swarm of flickering icons and a trail of turning icons along a sine-line path.
#pragma once

struct SINELINE;
struct OBJ2D;
struct RASTER;

// State of the part, created by part_a_init and released by part_a_exit.
extern SINELINE* part_a_position_path;  // points 1..31 place the trail copies
extern SINELINE* part_a_size_path;      // x of points 1..31 sizes the trail copies
extern OBJ2D* part_a_trail_icon;        // borrowed item of the icon list
extern OBJ2D* part_a_trail_clone;       // reshaped every frame; owned
extern int part_a_swarm_index;          // icon drawn by the swarm
extern RASTER* part_a_spare_raster;     // made with random parameters, never drawn

// One frame's drawing: the part's own steps and the layers over them (left: the frames left
// in the part, this one included).
void part_a_frame(int left);
void part_a_init();
// 2 to 33 copies of the swarm icon at random places, turns, sizes and colours.
void part_a_swarm();
// 1 to 31 copies of the trail icon along the position path, sized by the size path.
void part_a_trail();
void part_a_exit();
