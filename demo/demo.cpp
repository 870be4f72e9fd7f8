/*
 * Sets up everything the demo's parts share, then runs the parts in table order, round after
 * round, until the quit bit appears in the control switch. The shared objects hang in demo_shared
 * and the user-visible settings in demo_switches; demo_reset returns both to a known start.
 * Startup order matters: the display gives the screen its size, the pens, logo and mouse copy the
 * screen pointer, and the logo also takes the wire pen.
 */
#include "demo/demo.h"

#include <initializer_list>

#include "assets/embedded.h"
#include "audio/music.h"
#include "core/random.h"
#include "core/sample.h"
#include "demo/overlay.h"
#include "demo/part_b.h"
#include "demo/part_c.h"
#include "demo/part_d.h"
#include "demo/part_e.h"
#include "demo/parts.h"
#include "demo/soundtrack.h"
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
constexpr DEMO_SWITCHES initial_switches = {.control = 0,
                                            .scroller_on = 1,
                                            .rasters_on = 1,
                                            .fps_shown = 0,
                                            .blur_on = 0,
                                            .glare_on = 0,
                                            .fade_on = 1,
                                            .white_on = 0,
                                            .fade_step = 0x010101,
                                            .clear_colour = 0,
                                            .paused = 0,
                                            .muted = 0};
}  // namespace

DEMO_SWITCHES demo_switches = initial_switches;
// The pointers begin null, so the first demo_reset finds nothing to free.
DEMO_SHARED demo_shared = {};

namespace {
const char logo_text[] = "ZELT";

IMG* new_image(int width, int height) {
  IMG* img = img_new();
  img_resize(img, width, height);
  return img;
}

// The pen copies the screen pointer as it is at the call, so the screen must exist by then and a
// later replacement would not reach the pen.
LFONT* new_line_pen(const unsigned char* text) {
  LFONT* pen = lfont_new();
  if (!pen) return nullptr;
  pen->advance->x = 16;
  pen->advance->y = 16;
  pen->glyphs = obj2d_parse(reinterpret_cast<const char*>(text));
  pen->target = demo_shared.screen;
  return pen;
}

void put_string(int x, int y, const char* text) {
  if (!demo_shared.bitmap_pen) return;
  demo_shared.bitmap_pen->position.x = x;
  demo_shared.bitmap_pen->position.y = y;
  font_put_string(demo_shared.bitmap_pen, text);
}

void put_hex8(int x, int y, unsigned value) {
  if (!demo_shared.bitmap_pen) return;
  demo_shared.bitmap_pen->position.x = x;
  demo_shared.bitmap_pen->position.y = y;
  font_put_hex8(demo_shared.bitmap_pen, value);
}

// Frees a record that exists (a free of a missing one would report an error).
template <typename T>
void release(T*& object, void (*free)(T**)) {
  // The reference makes &object the address of the caller's own pointer, so a free function that
  // nulls its owner, as sample_free does, clears the real field and a second reset skips it.
  if (object) free(&object);
}

}  // namespace

// Frees users before what they point at: the mouse before the pointer, the logo before the wire
// pen, and the screen after all of these. A mouse image or glyph list is reachable only through
// its record, so it is released just ahead of that record. The switches, the parts' own state and
// the random sequence are then put back as well, so a new startup does not inherit them.
void demo_reset() {
  DEMO_SHARED& s = demo_shared;
  if (s.mouse) release(s.mouse->image, img_free);
  release(s.mouse, mouse_free);
  release(s.pointer, winptr_free);
  release(s.playback, winsnd_free);
  release(s.keyboard, winkbd_free);
  release(s.display, windpy_free);
  release(s.fps, fps_free);
  release(s.logo, logofly_free);
  release(s.bitmap_pen, font_free);
  for (LFONT** pen : {&s.wire_pen, &s.icon_pen}) {
    if (*pen) release((*pen)->glyphs, obj2d_list_free);
    release(*pen, lfont_free);
  }
  release(s.hue_palette, sample_free);
  release(s.logo_picture, img_free);
  for (IMG*& letter : s.letter_images) release(letter, img_free);
  release(s.music, music_free);
  release(s.spare_raster, raster_free);
  release(s.screen, img_free);
  release(s.work_a, img_free);
  release(s.work_b, img_free);
  demo_switches = initial_switches;
  overlay_reset();
  part_b_reset();
  part_c_reset();
  part_d_reset();
  part_e_reset();
  parts_begun = 0;
  random_seed(1);
}

// Each rectangle starts one pixel further in and covers the middle of the one before, leaving
// nested frames. The colour at i = 31 is 0xF87C1F; at 32 it is 0x1008020, where bits 16 to 23
// start again from 0.
void demo_startup_squares() {
  for (int i = 0; i < 64; i++) {
    imgfx_fill_rect(demo_shared.screen, i, i, screen_width - 2 * i, screen_height - 2 * i,
                    static_cast<uint32_t>(i) * 0x080401u);
  }
}

// Six runs of 256 items, each moving one colour byte through its full range while the other two
// stand still: green, cyan, blue, magenta, red, yellow and back to green. Item 255 and item 256
// are both 0x00FFFF, and the last item equals item 0, so an index taken modulo 1536 cycles without
// a jump. The resize must come first, because sample_set refuses an index at or beyond the count.
void demo_make_hue_palette() {
  demo_shared.hue_palette = sample_new();
  sample_resize(demo_shared.hue_palette, 1536);
  for (int32_t i = 0; i < 256; i++) {
    sample_set(demo_shared.hue_palette, i, 0x00FF00 + i);
    sample_set(demo_shared.hue_palette, 256 + i, 0x00FFFF - 256 * i);
    sample_set(demo_shared.hue_palette, 512 + i, 0x0000FF + 65536 * i);
    sample_set(demo_shared.hue_palette, 768 + i, 0xFF00FF - i);
    sample_set(demo_shared.hue_palette, 1024 + i, 0xFF0000 + 256 * i);
    sample_set(demo_shared.hue_palette, 1280 + i, 0xFFFF00 - 65536 * i);
  }
}

void demo_show_sizes() {
  img_clear(demo_shared.screen, 0x1060FF);
  if (demo_shared.bitmap_pen) demo_shared.bitmap_pen->target = demo_shared.screen;
  put_string(0, 0, logo_text);
  put_string(0, 32, "sizeof()");
  // The sizes are literals, so the table reads the same on a platform where long takes 8 bytes.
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
  demo_shared.display = windpy_new();
  demo_shared.keyboard = winkbd_new();
  demo_shared.playback = winsnd_new();
  demo_shared.pointer = winptr_new();

  // With no display record the screen still gets the default size.
  demo_shared.screen = new_image(demo_shared.display ? demo_shared.display->width : screen_width,
                                 demo_shared.display ? demo_shared.display->height : screen_height);
  demo_startup_squares();
  IMG* startup_logo = img_from_pnm(asset_startup_logo_pbm, asset_startup_logo_pbm_size);
  imgfx_invert(startup_logo);
  imgfx_add_blit(startup_logo, demo_shared.screen, 0, 0, (screen_width - 128) / 2, (screen_height - 64) / 2, 128, 64);
  img_free(&startup_logo);
  windpy_show(demo_shared.display, demo_shared.screen);
  fps_sleep(1000);

  demo_shared.work_a = new_image(screen_width, screen_height);
  demo_shared.work_b = new_image(screen_width, screen_height);

  // Replaces the state of 1 left by demo_reset; being fixed, the seed starts later draws from the
  // same point on each run.
  random_seed(273880913u);
  demo_shared.spare_raster = raster_new();

  demo_shared.bitmap_pen = font_new();
  if (demo_shared.bitmap_pen) {
    demo_shared.bitmap_pen->cell.width = 16;
    demo_shared.bitmap_pen->cell.height = 16;
    demo_shared.bitmap_pen->picture = img_from_pnm(asset_font_sheet_pgm, asset_font_sheet_pgm_size);
    demo_shared.bitmap_pen->target = demo_shared.screen;
  }
  demo_shared.wire_pen = new_line_pen(asset_wire_font_16_2d);
  demo_shared.icon_pen = new_line_pen(asset_icon_set_2d);

  demo_make_hue_palette();

  demo_shared.logo_picture = img_from_pnm(asset_logo_picture_ppm, asset_logo_picture_ppm_size);

  IMG* big_logo = img_from_pnm(asset_big_logo_pbm, asset_big_logo_pbm_size);
  img_invert(big_logo);
  // Cuts four columns 64 pixels wide, at x = 0, 64, 128 and 192, into one image each; the whole
  // picture is not needed afterwards.
  for (int i = 0; i < 4; i++) {
    demo_shared.letter_images[i] = new_image(64, 128);
    img_blit(big_logo, demo_shared.letter_images[i], 64 * i, 0, 0, 0, 64, 128);
  }
  img_free(&big_logo);

  demo_switches.clear_colour = 0;

  demo_shared.logo = logofly_new();
  if (demo_shared.logo) {
    demo_shared.logo->text = logo_text;
    demo_shared.logo->pen = demo_shared.wire_pen;
    demo_shared.logo->colour = 0xFFFFFF;
    demo_shared.logo->target = demo_shared.screen;
  }

  demo_shared.mouse = mouse_new();
  if (demo_shared.mouse) {
    demo_shared.mouse->pointer = demo_shared.pointer;
    demo_shared.mouse->target = demo_shared.screen;
    demo_shared.mouse->image = img_from_pnm(asset_pointer_image_ppm, asset_pointer_image_ppm_size);
  }

  demo_build_soundtrack();

  demo_shared.fps = fps_new();
  if (demo_shared.fps) demo_shared.fps->target = 50;

  demo_show_sizes();
  windpy_show(demo_shared.display, demo_shared.screen);
  fps_sleep(3175);
}

// Startup resets the switches, so a quit bit set before this call is lost. The test after each
// part skips the rest of the round, and the outer test then ends the loop. Nothing is freed on
// return; that is left to demo_reset.
void demo_main() {
  demo_startup();
  while (!(demo_switches.control & demo_quit)) {
    for (const DEMO_PART& part : demo_parts) {
      parts_run(part);
      if (demo_switches.control & demo_quit) break;
    }
  }
}
