// The frame skeleton's shared steps: key handling, pause, fade-out and compositing.
#pragma once

struct WINKBD;

// Takes the key read into the keyboard record, lets one window message through,
// clears the key and acts on it. ESC, a destroyed window or a quit message set demo_quit:
// the demo ends.
void demo_handle_key(WINKBD* keyboard);
// While paused: wait for a message, read and handle keys, drawing nothing.
void demo_pause();
// 32 times: darken the screen image by 0x808080 and show it.
void demo_fade_out();
// Glare, blur, show, then fade or clear the screen image for the next frame.
void demo_composite();
