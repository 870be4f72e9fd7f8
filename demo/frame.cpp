/*
 * Maps a key press onto the demo's switches and ends a frame by sending the screen image through
 * optional glare and blur to the display. The key handler flips fields of demo_switches, and the
 * compositor reads them on its next call. Pausing runs inside the key handler, so the frame that
 * received the key waits there until the pause ends.
 */
#include "demo/frame.h"

#include "demo/demo.h"
#include "demo/parts.h"
#include "gfx/img.h"
#include "gfx/imgfx.h"
#include "platform/fps.h"
#include "platform/windpy.h"
#include "platform/winkbd.h"
#include "platform/winmain.h"

void demo_handle_key(WINKBD* kbd) {
  // The key is saved before the pump and its slot cleared afterwards, so whatever the pump puts
  // into that slot is dropped.
  const int key = (kbd && kbd->keys) ? kbd->keys[0] : 0;
  winmain_pump();
  if (kbd) {
    if (kbd->keys) kbd->keys[0] = 0;
    kbd->aux = 0;
  }
  // The window is gone, or the host asked the demo to end.
  if (winmain_quit) {
    demo_switches.control |= demo_quit;
    return;
  }
  switch (key) {
    case 27:
      demo_switches.control |= demo_quit;
      demo_fade_out();
      break;
    case ' ': demo_switches.control |= demo_skip; break;
    case '1': demo_switches.scroller_on ^= 1; break;
    case '4': demo_switches.rasters_on ^= 1; break;
    case '5':
      if (demo_shared.fps) demo_shared.fps->target = 25;
      break;
    case '6':
      if (demo_shared.fps) demo_shared.fps->target = 50;
      break;
    case '8': demo_switches.fps_shown ^= 1; break;
    case 'B': demo_switches.blur_on ^= 1; break;
    case 'G': demo_switches.glare_on ^= 1; break;
    case 'F': demo_switches.fade_on ^= 1; break;
    case 'W': demo_switches.white_on ^= 1; break;
    case 'O': demo_switches.muted ^= 1; break;
    case 'P':
      demo_switches.paused ^= 1;
      demo_pause();
      break;
    default: break;
  }
}

// The P key enters here, and the loop calls the key handler itself. A second P flips paused to 0,
// the nested call returns at once and this loop then ends.
void demo_pause() {
  while (demo_switches.paused && !(demo_switches.control & demo_quit)) {
    winmain_wait();
    winkbd_read(demo_shared.keyboard);
    demo_handle_key(demo_shared.keyboard);
  }
}

void demo_fade_out() {
  for (int i = 0; i < demo_fade_frames; i++) {
    img_sub_colour(demo_shared.screen, 0x808080);
    windpy_show(demo_shared.display, demo_shared.screen);
  }
}

void demo_composite() {
  if (demo_switches.glare_on) {
    imgfx_glare(demo_shared.screen, demo_shared.work_a, 3);
  } else {
    // The copy stands in for the glare, so the next step finds its source in work_a either way.
    img_copy(demo_shared.screen, demo_shared.work_a);
  }
  if (demo_switches.blur_on) {
    imgfx_blur(demo_shared.work_a, demo_shared.work_b);
  } else {
    img_copy(demo_shared.work_a, demo_shared.work_b);
  }
  windpy_show(demo_shared.display,
              (demo_switches.blur_on || demo_switches.glare_on) ? demo_shared.work_b : demo_shared.screen);
  // This comes after the show, so it affects the next frame: a fade leaves remains of this picture
  // under it, a clear leaves none.
  if (demo_switches.fade_on) {
    if (demo_switches.white_on) {
      img_add_colour(demo_shared.screen, demo_switches.fade_step);
    } else {
      img_sub_colour(demo_shared.screen, demo_switches.fade_step);
    }
  } else {
    demo_switches.clear_colour = demo_switches.white_on ? 0xFFFFFFu : 0u;
    img_fill_rect(demo_shared.screen, 0, 0, screen_width, screen_height, demo_switches.clear_colour);
  }
}
