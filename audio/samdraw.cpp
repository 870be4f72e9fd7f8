/*
 * Draws a sound as vertical lines from the middle row of an image, and marks its two extremes. The
 * caller sets sam, target and the item range after samdraw_new, which leaves them null and zero.
 * samdraw_draw repaints the whole target, so samdraw_draw_peaks has to come after it for the
 * markers to stay visible.
 */
#include "audio/samdraw.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "audio/sam.h"
#include "core/sample.h"
#include "core/wrap.h"
#include "gfx/img.h"
#include "gfx/imgfx.h"

const INFO samdraw_info = {{"SAMDRAW ", nullptr, info_author, "C       ", "CODE    "}};
const unsigned char samdraw_debug = 0;

void samdraw_error() {
  if (samdraw_debug) std::fputs("SAMDRAW error.\n", stdout);
}

SAMDRAW* samdraw_new() {
  SAMDRAW* d = new (std::nothrow) SAMDRAW{};
  if (!d) {
    samdraw_error();
    std::exit(-1);
  }
  d->background = 0x808080;
  d->wave = 0xFFFFFF;
  d->marker = 0;
  return d;
}

void samdraw_free(SAMDRAW** owner) {
  if (!owner || !*owner) {
    samdraw_error();
    return;
  }
  delete *owner;
  *owner = nullptr;
}

namespace {

// The row an item reaches: half + (v * half) >> 15, the product wrapping at 32 bits.
int row_of(int32_t v, int32_t half) { return wrap_add(half, wrap_mul(v, half) >> 15); }

void clamp_range(SAMDRAW* d, int32_t count) {
  if (d->first < 0) d->first = 0;
  if (d->last >= count) d->last = count - 1;
}

}  // namespace

void samdraw_draw(SAMDRAW* d) {
  if (!d || !d->sam || !d->target) {
    samdraw_error();
    return;
  }
  IMG* target = d->target;
  // Comes before the sample check, so a record without a sound still gets a cleared picture.
  imgfx_fill_rect(target, 0, 0, target->width, target->height, d->background);
  const SAMPLE* s = d->sam->sample;
  if (!s || target->width <= 0) {
    samdraw_error();
    return;
  }
  clamp_range(d, s->count);
  if (d->first > d->last) {
    const int32_t t = d->first;
    d->first = d->last;
    d->last = t;
  }
  // 16.16 step in 64 bits: long sounds on narrow images do not overflow.
  const int64_t count = s->count;
  const int64_t width = target->width;
  // The step depends on the full count, so first and last choose where drawing starts and stops,
  // not the zoom. For 44100 items on 256 columns it is 172 whole items; for 100 items it is 25600
  // / 65536, and item 1 first appears in column 3.
  const int64_t step = count > width ? (count / width) * 65536 : count * 65536 / width;
  // At height 256 half is 128: item 16384 reaches row 192 and item -32768 row 0.
  const int32_t half = target->height >> 1;
  int64_t frac = 0;
  int64_t e = d->first;
  for (int32_t i = 0; i < target->width && e <= d->last; ++i) {
    const int32_t v = sample_get(s, static_cast<int32_t>(e));
    imgfx_vline(target, i, half, row_of(v, half), d->wave);
    frac += step;
    e += frac >> 16;
    frac &= 0xFFFF;
  }
}

void samdraw_draw_peaks(SAMDRAW* d) {
  if (!d || !d->sam || !d->sam->sample || !d->target) {
    samdraw_error();
    return;
  }
  const SAMPLE* s = d->sam->sample;
  clamp_range(d, s->count);
  if (s->count <= 0) {  // no item to mark (and no column to divide by)
    samdraw_error();
    return;
  }
  IMG* target = d->target;
  const int32_t half = target->height >> 1;
  const int32_t peaks[2] = {sample_max_index(s), sample_min_index(s)};
  for (const int32_t j : peaks) {
    // Since j is below count, x stays below the width; item 22050 of 44100 lands in column 128 of
    // 256.
    const int64_t x = static_cast<int64_t>(j) * target->width / s->count;
    imgfx_vline(target, static_cast<int>(x), half, row_of(sample_get(s, j), half), d->marker);
  }
}
