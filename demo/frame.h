// The frame skeleton's shared steps: key handling, pause, fade-out and compositing.
#pragma once

struct WINKBD;

// Shown frames of the fade-out that opens every part.
inline constexpr int frame_fade_frames = 32;

// Takes the key read into the keyboard record, lets one window message through,
// clears the key and acts on it. ESC, a destroyed window or a quit message set state_quit:
// the demo ends.
void frame_handle_key(WINKBD* keyboard);
// While paused: wait for a message, read and handle keys, drawing nothing.
void frame_pause();
// frame_fade_frames times: darken the screen image by 0x808080 and show it.
void frame_fade_out();
// Glare, blur, show, then fade or clear the screen image for the next frame.
void frame_composite();
