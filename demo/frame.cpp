/*
 * Turns keys into changes of the shared switches and makes the shown picture from the screen
 * image. frame_handle_key and frame_pause call each other: the key that pauses enters a wait loop,
 * which feeds further keys to the handler until one of them resumes or quits. Compositing then
 * uses the switches and leaves the screen image ready for the next frame.
 */
#include "demo/frame.h"

#include "demo/state.h"
#include "gfx/img.h"
#include "gfx/imgfx.h"
#include "platform/fps.h"
#include "platform/windpy.h"
#include "platform/winkbd.h"
#include "platform/winmain.h"

void frame_handle_key(WINKBD* kbd) {
  // Saved before the pump, because keys[0] is cleared after it. A missing record counts as key 0,
  // which does nothing.
  const int key = (kbd && kbd->keys) ? kbd->keys[0] : 0;
  winmain_pump();
  if (kbd) {
    if (kbd->keys) kbd->keys[0] = 0;
    kbd->aux = 0;
  }
  // The window is gone, or the host asked the demo to end.
  if (winmain_quit) {
    state_switches.control |= state_quit;
    return;
  }
  switch (key) {
    case 27:
      state_switches.control |= state_quit;
      frame_fade_out();
      break;
    case ' ': state_switches.control |= state_skip; break;
    case '1': state_switches.scroller_on ^= 1; break;
    case '4': state_switches.rasters_on ^= 1; break;
    case '5':
      if (state_objects.fps) state_objects.fps->target = 25;
      break;
    case '6':
      if (state_objects.fps) state_objects.fps->target = 50;
      break;
    case '8': state_switches.fps_shown ^= 1; break;
    case 'B': state_switches.blur_on ^= 1; break;
    case 'G': state_switches.glare_on ^= 1; break;
    case 'F': state_switches.fade_on ^= 1; break;
    case 'W': state_switches.white_on ^= 1; break;
    case 'O': state_switches.muted ^= 1; break;
    case 'P':
      state_switches.paused ^= 1;
      // On the second P paused is already 0, so this nested call returns at once and the outer
      // wait loop ends too.
      frame_pause();
      break;
    default: break;
  }
}

void frame_pause() {
  // ESC leaves paused set, so the quit bit needs its own test to end the loop.
  while (state_switches.paused && !(state_switches.control & state_quit)) {
    winmain_wait();
    winkbd_read(state_objects.keyboard);
    frame_handle_key(state_objects.keyboard);
  }
}

void frame_fade_out() {
  for (int i = 0; i < frame_fade_frames; i++) {
    img_sub_colour(state_objects.screen, 0x808080);
    windpy_show(state_objects.display, state_objects.screen);
  }
}

void frame_composite() {
  // Each pass that is on takes the picture of the one before; the last one's is shown.
  const IMG* shown = state_objects.screen;
  if (state_switches.glare_on) {
    imgfx_glare(shown, state_objects.work_a, 3);
    shown = state_objects.work_a;
  }
  if (state_switches.blur_on) {
    imgfx_blur(shown, state_objects.work_b);
    shown = state_objects.work_b;
  }
  windpy_show(state_objects.display, shown);
  // The fade works on the screen image, not on the glared or blurred copy, so those effects do not
  // build up from frame to frame.
  if (state_switches.fade_on) {
    if (state_switches.white_on) {
      img_add_colour(state_objects.screen, state_switches.fade_step);
    } else {
      img_sub_colour(state_objects.screen, state_switches.fade_step);
    }
  } else {
    state_switches.clear_colour = state_switches.white_on ? 0xFFFFFFu : 0u;
    img_fill_rect(state_objects.screen, 0, 0, state_screen_width, state_screen_height, state_switches.clear_colour);
  }
}
