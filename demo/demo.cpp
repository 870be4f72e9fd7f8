/*
 * Builds the screen, pens, pictures, logo, mouse and soundtrack that the parts share through
 * state_objects, then runs the parts table round and round until state_quit is set. Start-up
 * clears the old state first and then creates things in order of need: the screen image comes
 * before the pens, logo and mouse that target it, and the line pen before the logo that uses it.
 * The text helpers do nothing when the bitmap pen is null.
 */
#include "demo/demo.h"

#include <initializer_list>

#include "assets/embedded.h"
#include "core/random.h"
#include "core/sample.h"
#include "demo/overlay.h"
#include "demo/parts.h"
#include "demo/soundtrack.h"
#include "demo/state.h"
#include "gfx/font.h"
#include "gfx/img.h"
#include "gfx/imgfx.h"
#include "gfx/lfont.h"
#include "gfx/logofly.h"
#include "gfx/obj2d.h"
#include "gfx/pnm.h"
#include "gfx/raster.h"
#include "platform/fps.h"
#include "platform/mouse.h"
#include "platform/windpy.h"
#include "platform/winkbd.h"
#include "platform/winptr.h"
#include "platform/winsnd.h"

const INFO demo_info = {{"ZELT4027", "20150406", info_author, "C       ", "PROGRAM "}};

namespace {
const char logo_text[] = "ZELT";

IMG* new_image(int width, int height) {
  IMG* img = img_new();
  img_resize(img, width, height);
  return img;
}

// The screen image must exist already, since its pointer is stored as the target. A failed pen is
// kept as null in state_objects, so code using wire_pen or icon_pen has to test it.
LFONT* new_line_pen(const unsigned char* text) {
  LFONT* pen = lfont_new();
  if (!pen) return nullptr;
  pen->advance->x = 16;
  pen->advance->y = 16;
  pen->glyphs = obj2d_parse(reinterpret_cast<const char*>(text));
  pen->target = state_objects.screen;
  return pen;
}

void put_string(int x, int y, const char* text) {
  if (!state_objects.bitmap_pen) return;
  state_objects.bitmap_pen->position.x = x;
  state_objects.bitmap_pen->position.y = y;
  font_put_string(state_objects.bitmap_pen, text);
}

void put_hex8(int x, int y, unsigned value) {
  if (!state_objects.bitmap_pen) return;
  state_objects.bitmap_pen->position.x = x;
  state_objects.bitmap_pen->position.y = y;
  font_put_hex8(state_objects.bitmap_pen, value);
}

}  // namespace

void demo_reset() {
  state_reset();
  img_canvases_hidden = 0;
  overlay_reset();
  for (const PARTS_ENTRY& part : parts_table) {
    if (part.reset) part.reset();
  }
  parts_begun = 0;
  random_seed(1);
}

void demo_startup_squares() {
  // Square i is inset i pixels on each side and covers the middle of the one before, leaving a
  // one-pixel rim. Red starts over halfway: i = 31 gives 0xF87C1F, but 32 gives 0x1008020, whose
  // carry lands above the 24 colour bits.
  for (int i = 0; i < 64; i++) {
    imgfx_fill_rect(state_objects.screen, i, i, state_screen_width - 2 * i, state_screen_height - 2 * i,
                    static_cast<uint32_t>(i) * 0x080401u);
  }
}

void demo_make_hue_palette() {
  state_objects.hue_palette = sample_new();
  sample_resize(state_objects.hue_palette, 1536);
  // Each pass writes one step of all six ramps. Entries 255 and 256 are both 0x00FFFF, and entry
  // 1535 is 0x00FF00 like entry 0, so an index taken modulo 1536 wraps without a jump in colour.
  for (int32_t i = 0; i < 256; i++) {
    sample_set(state_objects.hue_palette, i, 0x00FF00 + i);
    sample_set(state_objects.hue_palette, 256 + i, 0x00FFFF - 256 * i);
    sample_set(state_objects.hue_palette, 512 + i, 0x0000FF + 65536 * i);
    sample_set(state_objects.hue_palette, 768 + i, 0xFF00FF - i);
    sample_set(state_objects.hue_palette, 1024 + i, 0xFF0000 + 256 * i);
    sample_set(state_objects.hue_palette, 1280 + i, 0xFFFF00 - 65536 * i);
  }
}

void demo_show_sizes() {
  img_clear(state_objects.screen, 0x1060FF);
  // The pen is shared and overlay_scroller_init points it at its strip, so the target is set here
  // and not assumed.
  if (state_objects.bitmap_pen) state_objects.bitmap_pen->target = state_objects.screen;
  put_string(0, 0, logo_text);
  put_string(0, 32, "sizeof()");
  // Fixed numbers, not sizeof results: LONG shows 4 even where the compiler's long has 8 bytes.
  static const struct {
    const char* name;
    unsigned size;
  } rows[] = {{"CHAR:", 1}, {"SHORT:", 2}, {"INT:", 4}, {"LONG:", 4}, {"FLOAT:", 4}, {"DOUBLE:", 8}, {"__INT64:", 8}};
  int y = 64;
  for (const auto& row : rows) {
    put_string(0, y, row.name);
    put_hex8(128, y, row.size);
    y += 16;
  }
}

void demo_startup() {
  demo_reset();
  state_objects.display = windpy_new();
  state_objects.keyboard = winkbd_new();
  state_objects.playback = winsnd_new();
  state_objects.pointer = winptr_new();

  state_objects.screen = new_image(state_objects.display ? state_objects.display->width : state_screen_width,
                                   state_objects.display ? state_objects.display->height : state_screen_height);
  demo_startup_squares();
  IMG* startup_logo = img_from_pnm(asset_startup_logo_pbm, asset_startup_logo_pbm_size);
  imgfx_invert(startup_logo);
  imgfx_add_blit(startup_logo, state_objects.screen, 0, 0, (state_screen_width - 128) / 2,
                 (state_screen_height - 64) / 2, 128, 64);
  img_free(&startup_logo);
  windpy_show(state_objects.display, state_objects.screen);
  fps_sleep(1000);

  state_objects.work_a = new_image(state_screen_width, state_screen_height);
  state_objects.work_b = new_image(state_screen_width, state_screen_height);
  for (const IMG* canvas : {state_objects.screen, state_objects.work_a, state_objects.work_b}) img_mark_canvas(canvas);

  // A constant seed: runs that make the same draws get the same numbers, and an added or dropped
  // rnd call shifts the ones after it.
  random_seed(273880913u);
  state_objects.spare_raster = raster_new();

  state_objects.bitmap_pen = font_new();
  if (state_objects.bitmap_pen) {
    state_objects.bitmap_pen->cell.width = 16;
    state_objects.bitmap_pen->cell.height = 16;
    state_objects.bitmap_pen->picture = img_from_pnm(asset_font_sheet_pgm, asset_font_sheet_pgm_size);
    state_objects.bitmap_pen->target = state_objects.screen;
  }
  state_objects.wire_pen = new_line_pen(asset_wire_font_16_2d);
  state_objects.icon_pen = new_line_pen(asset_icon_set_2d);

  demo_make_hue_palette();

  state_objects.logo_picture = img_from_pnm(asset_logo_picture_ppm, asset_logo_picture_ppm_size);

  IMG* big_logo = img_from_pnm(asset_big_logo_pbm, asset_big_logo_pbm_size);
  // Inverted before the cut so that all four tiles get it. They are taken at x = 0, 64, 128 and
  // 192.
  img_invert(big_logo);
  for (int i = 0; i < 4; i++) {
    state_objects.letter_images[i] = new_image(64, 128);
    img_blit(big_logo, state_objects.letter_images[i], 64 * i, 0, 0, 0, 64, 128);
  }
  img_free(&big_logo);

  state_switches.clear_colour = 0;

  state_objects.logo = logofly_new();
  if (state_objects.logo) {
    state_objects.logo->text = logo_text;
    state_objects.logo->pen = state_objects.wire_pen;
    state_objects.logo->colour = 0xFFFFFF;
    state_objects.logo->target = state_objects.screen;
  }

  state_objects.mouse = mouse_new();
  if (state_objects.mouse) {
    state_objects.mouse->pointer = state_objects.pointer;
    state_objects.mouse->target = state_objects.screen;
    state_objects.mouse->image = img_from_pnm(asset_pointer_image_ppm, asset_pointer_image_ppm_size);
  }

  // part_a_init calls soundtrack_restart, so the build has to come before the first part runs.
  soundtrack_build();

  state_objects.fps = fps_new();
  if (state_objects.fps) state_objects.fps->target = 50;

  demo_show_sizes();
  windpy_show(state_objects.display, state_objects.screen);
  fps_sleep(3175);
}

void demo_main() {
  demo_startup();
  while (!(state_switches.control & state_quit)) {
    for (const PARTS_ENTRY& part : parts_table) {
      parts_run(part);
      // Without this test the rest of the table would still be run after a quit.
      if (state_switches.control & state_quit) break;
    }
  }
}
