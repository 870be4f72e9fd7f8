/*
 * Draws layers into the screen image, the scroller by way of an off-screen strip. The scroller,
 * raster and bar inits create only what is missing, so a part can call them again, and the objects
 * live on until overlay_reset. Their draws return at once if the main object is null, so an init
 * has to come first. The raster and bar colours are mixed from hue_palette, which start-up must
 * have filled.
 */
#include "demo/overlay.h"

#include <cstdint>

#include "assets/embedded.h"
#include "core/random.h"
#include "core/sample.h"
#include "core/sine.h"
#include "demo/state.h"
#include "gfx/disty.h"
#include "gfx/font.h"
#include "gfx/img.h"
#include "gfx/lfont.h"
#include "gfx/raster.h"
#include "gfx/rgb888.h"
#include "gfx/scroll.h"
#include "platform/fps.h"
#include "platform/mouse.h"
#include "platform/winptr.h"

namespace {

// Cross-section of one bar, top to bottom.
const uint32_t shade[16] = {0x000000, 0x606060, 0xA0A0A0, 0xC0C0C0, 0xD0D0D0, 0xE0E0E0, 0xF0F0F0, 0xFFFFFF,
                            0xFFFFFF, 0xF0F0F0, 0xE0E0E0, 0xD0D0D0, 0xC0C0C0, 0xA0A0A0, 0x606060, 0x000000};

// Bar parameters; the init overwrites the count and the spacing.
int32_t bar_height = 16;
int32_t bar_count = 10;
int32_t bar_speed = 16;
int32_t bar_amplitude = 96;
int32_t bar_spacing = 59;

IMG* strip = nullptr;
SCROLL* scroller = nullptr;
DISTY* wave = nullptr;
RASTER* background = nullptr;
SAMPLE* bar_colours = nullptr;
RASTER* bars = nullptr;
int32_t bar_phase = 0;

// Has to match the length of hue_palette and be a multiple of 16, as the inits fill whole groups
// of 16 entries.
const int palette_size = 1536;

}  // namespace

void overlay_reset() {
  if (strip) img_free(&strip);
  if (scroller) scroll_free(&scroller);
  if (wave) disty_free(&wave);
  if (background) raster_free(&background);
  if (bar_colours) sample_free(&bar_colours);
  if (bars) raster_free(&bars);
  // The bar count and spacing are chosen by every bars init before the bars can be drawn.
  bar_phase = 0;
}

void overlay_scroller_init() {
  if (!strip) {
    strip = img_new();
    img_resize(strip, 288, 16);
    img_mark_canvas(strip);
  }
  // Done on every call, not just the first, because other code points the shared pen elsewhere, as
  // demo_show_sizes does.
  if (state_objects.bitmap_pen) state_objects.bitmap_pen->target = strip;
  if (!scroller) {
    scroller = scroll_new();
    scroll_set(scroller, reinterpret_cast<const char*>(asset_scroll_text_txt), state_objects.bitmap_pen, strip);
    if (scroller) scroller->speed = 4;
  }
  if (!wave) {
    wave = disty_new();
    if (wave) {
      wave->image = strip;
      wave->amplitude = 64;
      wave->y = 208;
      wave->cursor.offset_step = 3;
      wave->cursor.step = 3;
    }
  }
}

void overlay_scroller_exit() {}

void overlay_scroller_draw() {
  if (!scroller) return;
  img_clear(strip, 0);
  scroll_step(scroller);
  scroll_draw(scroller);
  if (wave) {
    disty_draw(wave, state_objects.screen);
    disty_step(wave);
  } else {
    img_blit(strip, state_objects.screen, 0, 0, 0, 176, 256, 16);
  }
}

void overlay_rasters_init() {
  if (!background) {
    background = raster_new();
    raster_resize(background, palette_size);
    if (background && background->colours) {
      for (int i = 0; i < palette_size; i += 16) {
        for (int j = 0; j < 16; j++) {
          const uint32_t hue = static_cast<uint32_t>(sample_get(state_objects.hue_palette, (j + 4 * i) % palette_size));
          background->colours[i + j] = rgb_average(shade[j], hue);
        }
      }
    }
  }
  if (background) background->speed = 0x20000;
}

void overlay_rasters_draw() {
  if (!background) return;
  raster_step(background);
  raster_draw(background, state_objects.screen);
}

void overlay_bars_init() {
  if (!bar_colours) {
    bar_colours = sample_new();
    // shade has 16 entries, so bar_height must not exceed 16, and it has to divide 1536 for the
    // last group to stay inside the palette.
    for (int i = 0; i < palette_size; i += bar_height) {
      for (int j = 0; j < bar_height; j++) {
        const uint32_t hue = static_cast<uint32_t>(sample_get(state_objects.hue_palette, i + j));
        sample_push(bar_colours, static_cast<int32_t>(rgb_average(shade[j], hue)));
      }
    }
  }
  if (!bars) {
    bars = raster_new();
    raster_resize(bars, state_screen_height);
  }
  if (bars) bars->speed = 0x20000;
  // Drawn anew on each init. For a non-negative rnd the count is 3 to 32, and all bars together
  // span at most a quarter of the 1024-step turn: 10 bars are 25 steps apart, the last 225 from
  // the first.
  bar_count = rnd() % 30 + 3;
  bar_spacing = 256 / bar_count;
}

void overlay_bars_draw() {
  if (!bars) return;
  raster_clear(bars);
  // With speed 16 a full turn takes 64 frames.
  bar_phase = (bar_phase + bar_speed) & sine_mask;
  for (int i = 0; i < bar_count; i++) {
    const int p = (bar_phase + i * bar_spacing) & sine_mask;
    // The shift scales the 16-bit sine to the amplitude: 32767 gives 95 and -32768 gives -96 rows
    // from the middle.
    const int top = state_screen_height / 2 + ((sine_table[p] * bar_amplitude) >> 15) - bar_height / 2;
    for (int j = 0; j < bar_height; j++) {
      const int row = top + j;
      if (row < 0 || row >= bars->count || !bars->colours) continue;
      // Bars start 160 entries apart, so bar 10 wraps from 1600 to 64. Both numbers are multiples
      // of 16, which keeps j within one shaded group.
      bars->colours[row] = static_cast<uint32_t>(sample_get(bar_colours, (i * 10 * bar_height + j) % palette_size));
    }
  }
  raster_draw(bars, state_objects.screen);
}

void overlay_pointer() {
  winptr_read(state_objects.pointer);
  mouse_update(state_objects.mouse);
  mouse_draw(state_objects.mouse);
}

void overlay_draw_fps() {
  LFONT* pen = state_objects.wire_pen;
  const FPS* fps = state_objects.fps;
  if (!(state_switches.fps_shown & 1) || !pen || !fps) return;
  // The logo uses this pen too, so every setting is made again here.
  pen->scale->x = 1;
  pen->scale->y = 1;
  pen->angle = 0;
  pen->position->x = 0;
  pen->position->y = 0;
  pen->target = state_objects.screen;
  lfont_put_hex8(pen, static_cast<unsigned>(fps->shown) & 0xFF);
  pen->position->x = 0;
  pen->position->y = 16;
  lfont_put_hex32(pen, fps->frames);
}
