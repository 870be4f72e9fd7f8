#include "demo/demo.h"

#include "assets/embedded.h"
#include "audio/music.h"
#include "core/random.h"
#include "core/sample.h"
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

IMG* screen = nullptr;
IMG* work_a = nullptr;
IMG* work_b = nullptr;
WINDPY* display = nullptr;
WINKBD* keyboard = nullptr;
WINSND* playback = nullptr;
WINPTR* pointer = nullptr;
MOUSE* mouse = nullptr;
FPS* fps = nullptr;

unsigned char control = 0;
unsigned char scroller_on = 1;
unsigned char rasters_on = 1;
unsigned char fps_shown = 0;
unsigned char blur_on = 0;
unsigned char glare_on = 0;
unsigned char fade_on = 1;
unsigned char white_on = 0;
uint32_t fade_step = 0x010101;
uint32_t clear_colour = 0;
unsigned char paused = 0;
unsigned char muted = 0;

FONT* bitmap_pen = nullptr;
LFONT* wire_pen = nullptr;
LFONT* icon_pen = nullptr;
SAMPLE* hue_palette = nullptr;
IMG* logo_picture = nullptr;
IMG* letter_images[4] = {nullptr, nullptr, nullptr, nullptr};
LOGOFLY* logo = nullptr;
MUSIC* music = nullptr;

// A raster made at start-up and never drawn; its creation takes one random number.
RASTER* demo_spare_raster = nullptr;

namespace {
const char logo_text[] = "ZELT";

IMG* new_image(int width, int height) {
  IMG* img = img_new();
  img_resize(img, width, height);
  return img;
}

LFONT* new_line_pen(const unsigned char* text) {
  LFONT* pen = lfont_new();
  if (!pen) return nullptr;
  pen->advance->x = 16;
  pen->advance->y = 16;
  pen->glyphs = obj2d_parse(reinterpret_cast<const char*>(text));
  pen->target = screen;
  return pen;
}

void put_string(int x, int y, const char* text) {
  if (!bitmap_pen) return;
  bitmap_pen->position.x = x;
  bitmap_pen->position.y = y;
  font_put_string(bitmap_pen, text);
}

void put_hex8(int x, int y, unsigned value) {
  if (!bitmap_pen) return;
  bitmap_pen->position.x = x;
  bitmap_pen->position.y = y;
  font_put_hex8(bitmap_pen, value);
}

}  // namespace

void demo_startup_squares() {
  for (int i = 0; i < 64; i++) {
    imgfx_fill_rect(screen, i, i, screen_width - 2 * i, screen_height - 2 * i, static_cast<uint32_t>(i) * 0x080401u);
  }
}

void demo_make_hue_palette() {
  hue_palette = sample_new();
  sample_resize(hue_palette, 1536);
  for (int32_t i = 0; i < 256; i++) {
    sample_set(hue_palette, i, 0x00FF00 + i);
    sample_set(hue_palette, 256 + i, 0x00FFFF - 256 * i);
    sample_set(hue_palette, 512 + i, 0x0000FF + 65536 * i);
    sample_set(hue_palette, 768 + i, 0xFF00FF - i);
    sample_set(hue_palette, 1024 + i, 0xFF0000 + 256 * i);
    sample_set(hue_palette, 1280 + i, 0xFFFF00 - 65536 * i);
  }
}

void demo_show_sizes() {
  img_clear(screen, 0x1060FF);
  if (bitmap_pen) bitmap_pen->target = screen;
  put_string(0, 0, logo_text);
  put_string(0, 32, "sizeof()");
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
  display = windpy_new();
  keyboard = winkbd_new();
  playback = winsnd_new();
  pointer = winptr_new();

  screen = new_image(display ? display->width : screen_width, display ? display->height : screen_height);
  demo_startup_squares();
  IMG* startup_logo = img_from_pnm(asset_startup_logo_pbm, asset_startup_logo_pbm_size);
  imgfx_invert(startup_logo);
  imgfx_add_blit(startup_logo, screen, 0, 0, (screen_width - 128) / 2, (screen_height - 64) / 2, 128, 64);
  img_free(&startup_logo);
  windpy_show(display, screen);
  fps_sleep(1000);

  work_a = new_image(screen_width, screen_height);
  work_b = new_image(screen_width, screen_height);

  random_seed(273880913u);
  demo_spare_raster = raster_new();

  bitmap_pen = font_new();
  if (bitmap_pen) {
    bitmap_pen->cell.width = 16;
    bitmap_pen->cell.height = 16;
    bitmap_pen->picture = img_from_pnm(asset_font_sheet_pgm, asset_font_sheet_pgm_size);
    bitmap_pen->target = screen;
  }
  wire_pen = new_line_pen(asset_wire_font_16_2d);
  icon_pen = new_line_pen(asset_icon_set_2d);

  demo_make_hue_palette();

  logo_picture = img_from_pnm(asset_logo_picture_ppm, asset_logo_picture_ppm_size);

  IMG* big_logo = img_from_pnm(asset_big_logo_pbm, asset_big_logo_pbm_size);
  img_invert(big_logo);
  for (int i = 0; i < 4; i++) {
    letter_images[i] = new_image(64, 128);
    img_blit(big_logo, letter_images[i], 64 * i, 0, 0, 0, 64, 128);
  }
  img_free(&big_logo);

  clear_colour = 0;

  logo = logofly_new();
  if (logo) {
    logo->text = logo_text;
    logo->pen = wire_pen;
    logo->colour = 0xFFFFFF;
    logo->target = screen;
  }

  mouse = mouse_new();
  if (mouse) {
    mouse->pointer = pointer;
    mouse->target = screen;
    mouse->image = img_from_pnm(asset_pointer_image_ppm, asset_pointer_image_ppm_size);
  }

  demo_build_soundtrack();

  fps = fps_new();
  if (fps) fps->target = 50;

  demo_show_sizes();
  windpy_show(display, screen);
  fps_sleep(3175);
}

void demo_main() {
  demo_startup();
  while (!(control & 1)) {
    for (const DEMO_PART& part : demo_parts) {
      parts_run(part);
      if (control & 1) break;
    }
  }
}
