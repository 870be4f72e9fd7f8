// The main program: start-up and the part cycle.
#pragma once

#include "core/info.h"

extern const INFO demo_info;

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
