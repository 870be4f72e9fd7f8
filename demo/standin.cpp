// A stand-in demo program until the real one exists: a moving test picture paced by the
// frame timer, the demo's own pointer, the start-up noise; ESC or closing the window ends it.
#include <cstdlib>

#include "demo/demo.h"
#include "gfx/img.h"
#include "platform/fps.h"
#include "platform/mouse.h"
#include "platform/windpy.h"
#include "platform/winkbd.h"
#include "platform/winmain.h"
#include "platform/winptr.h"
#include "platform/winsnd.h"

namespace {

// Paints colour bars in rows 0 to 127, a grey ramp down to row 191 and a colour gradient below,
// then a moving red square. The image has to be wider than 16 pixels, because the square's
// position is a remainder by width - 16.
void draw_test_picture(IMG* img, int frame) {
  static const uint32_t bars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
  for (int y = 0; y < img->height; ++y) {
    for (int x = 0; x < img->width; ++x) {
      uint32_t c;
      if (y < 128) {
        // Bars are 32 pixels wide and repeat after 256: x = 300 gives 9, masked to 1, the yellow
        // bar.
        c = bars[x / 32 & 7];
      } else if (y < 192) {
        const uint32_t v = static_cast<uint32_t>(x);
        c = v << 16 | v << 8 | v;
      } else {
        // Red follows x and green rises by 4 a row, reaching 252 at row 255.
        c = static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y - 192) * 4 << 8 | 0x80;
      }
      img->pixels[y * img->width + x] = c;
    }
  }
  // At a width of 256 the left edge runs from 0 to 239, so the square stays inside and then starts
  // again at the left.
  const int bx = frame % (img->width - 16);
  img_fill_rect(img, bx, 152, 16, 16, 0xFF2020);
}

// Row y is filled from x = 0 to y/2 + y/4, each half rounded down, so the last row ends at 7 + 3 =
// 10. The two ends of a row get the near-black outline and the pixels between them white.
IMG* arrow_picture() {
  IMG* arrow = img_new();
  if (!arrow) return nullptr;
  img_resize(arrow, 16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x <= y / 2 + y / 4 && x < 16; ++x) img_set_pixel(arrow, x, y, x == 0 || x == y / 2 + y / 4 ? 0x000001 : 0xFFFFFF);
  return arrow;
}

}  // namespace

void demo_main() {
  WINDPY* window = windpy_new();
  WINKBD* keys = winkbd_new();
  WINSND* sound = winsnd_new();
  WINPTR* cursor = winptr_new();
  MOUSE* arrow = mouse_new();
  IMG* picture = img_new();
  img_resize(picture, window ? window->width : 256, window ? window->height : 256);
  if (arrow) {
    arrow->pointer = cursor;
    arrow->image = arrow_picture();
    arrow->target = picture;
  }
  FPS* clock = fps_new();
  clock->target = 50;
  (void)sound;
  for (;;) {
    fps_start(clock);
    draw_test_picture(picture, clock->frames);
    // The pointer is read after the picture is painted and drawn before the window is updated, so
    // the arrow lies on top at its latest place.
    winptr_read(cursor);
    mouse_update(arrow);
    mouse_draw(arrow);
    windpy_show(window, picture);
    const int key = winkbd_read(keys);
    winmain_pump();
    if (keys) keys->keys[0] = 0;
    // The key was copied before the buffer entry was cleared, so Escape (27) is still seen.
    // std::exit leaves without freeing the objects above.
    if (key == 27) std::exit(0);
    fps_measure(clock);
    fps_wait(clock);
  }
}
