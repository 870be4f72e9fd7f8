/*
 * Defines the switches and objects that the whole demo shares, and takes them back to their
 * starting state. state_reset frees what exists, each nested object before the record that points
 * to it, and then restores the switches. Members that are still null are passed over, so it also
 * works after an incomplete start-up.
 */
#include "demo/state.h"

#include <initializer_list>

#include "audio/music.h"
#include "core/sample.h"
#include "gfx/font.h"
#include "gfx/img.h"
#include "gfx/lfont.h"
#include "gfx/logofly.h"
#include "gfx/obj2d.h"
#include "gfx/raster.h"
#include "platform/fps.h"
#include "platform/mouse.h"
#include "platform/windpy.h"
#include "platform/winkbd.h"
#include "platform/winptr.h"
#include "platform/winsnd.h"

namespace {
// Used both at program start and by state_reset, so the two cannot drift apart. The fade step
// takes 1 from each channel, so 255 needs 255 frames to reach 0.
constexpr STATE_SWITCHES initial_switches = {.control = 0,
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

// Frees a record that exists (a free of a missing one would report an error).
template <typename T>
void release(T*& object, void (*free)(T**)) {
  // The reference passes on the member's own address, which lets a function such as img_free null
  // it.
  if (object) free(&object);
}

}  // namespace

STATE_SWITCHES state_switches = initial_switches;
STATE_OBJECTS state_objects = {};

void state_reset() {
  STATE_OBJECTS& s = state_objects;
  // Goes first, because the only pointer to the image here is inside the mouse record.
  if (s.mouse) release(s.mouse->image, img_free);
  release(s.mouse, mouse_free);
  release(s.pointer, winptr_free);
  release(s.playback, winsnd_free);
  release(s.keyboard, winkbd_free);
  release(s.display, windpy_free);
  release(s.fps, fps_free);
  release(s.logo, logofly_free);
  // font_free frees the pen's picture too, so it needs no release of its own.
  release(s.bitmap_pen, font_free);
  // The logo, which draws with wire_pen, is already gone here.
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
  // This also drops any pending quit or skip bit in control.
  state_switches = initial_switches;
}
