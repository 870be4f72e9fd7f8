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
  const int key = (kbd && kbd->keys) ? kbd->keys[0] : 0;
  winmain_pump();
  if (kbd) {
    if (kbd->keys) kbd->keys[0] = 0;
    kbd->aux = 0;
  }
  // The window is gone, or the host asked the demo to end.
  if (winmain_quit) {
    control |= 1;
    return;
  }
  switch (key) {
    case 27:
      control |= 1;
      demo_fade_out();
      break;
    case ' ': control |= 2; break;
    case '1': scroller_on ^= 1; break;
    case '4': rasters_on ^= 1; break;
    case '5':
      if (fps) fps->target = 25;
      break;
    case '6':
      if (fps) fps->target = 50;
      break;
    case '8': fps_shown ^= 1; break;
    case 'B': blur_on ^= 1; break;
    case 'G': glare_on ^= 1; break;
    case 'F': fade_on ^= 1; break;
    case 'W': white_on ^= 1; break;
    case 'O': muted ^= 1; break;
    case 'P':
      paused ^= 1;
      demo_pause();
      break;
    default: break;
  }
}

void demo_pause() {
  while (paused && !(control & 1)) {
    winmain_wait();
    winkbd_read(keyboard);
    demo_handle_key(keyboard);
  }
}

void demo_fade_out() {
  for (int i = 0; i < demo_fade_frames; i++) {
    img_sub_colour(screen, 0x808080);
    windpy_show(display, screen);
  }
}

void demo_composite() {
  if (glare_on) {
    imgfx_glare(screen, work_a, 3);
  } else {
    img_copy(screen, work_a);
  }
  if (blur_on) {
    imgfx_blur(work_a, work_b);
  } else {
    img_copy(work_a, work_b);
  }
  windpy_show(display, (blur_on || glare_on) ? work_b : screen);
  if (fade_on) {
    if (white_on) {
      img_add_colour(screen, fade_step);
    } else {
      img_sub_colour(screen, fade_step);
    }
  } else {
    clear_colour = white_on ? 0xFFFFFFu : 0u;
    img_fill_rect(screen, 0, 0, screen_width, screen_height, clear_colour);
  }
}
