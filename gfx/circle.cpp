#include "gfx/circle.h"

#include <cstdio>
#include <new>

#include "core/wrap.h"
#include "gfx/img.h"
#include "gfx/vec2d.h"

const INFO circle_info = {{"CIRCLE  ", "20140721", info_author, "C       ", "CODE    "}};
const unsigned char circle_debug = 1;

void circle_error() {
  if (circle_debug) std::fputs("CIRCLE error\n", stdout);
}

CIRCLE* circle_new() {
  CIRCLE* circle = new (std::nothrow) CIRCLE{};
  if (!circle) {
    circle_error();
    return nullptr;
  }
  circle->centre = vec2d_new();
  if (!circle->centre) {
    // A circle without a centre is never returned, so a non-null result always has one.
    delete circle;
    circle_error();
    return nullptr;
  }
  circle->radius = 1;
  circle->colour = 0xFFFFFF;
  return circle;
}

// Takes the address of the owner's pointer and clears it, so a second call finds null and only
// reports an error.
void circle_free(CIRCLE** owner) {
  if (!owner || !*owner) {
    circle_error();
    return;
  }
  if ((*owner)->centre) vec2d_free(&(*owner)->centre);
  delete *owner;
  *owner = nullptr;
}

void circle_copy(const CIRCLE* source, CIRCLE* destination) {
  if (!source || !destination) {
    circle_error();
    return;
  }
  // Copies the centre's contents, not its pointer: each circle owns its centre, and a shared one
  // would be freed twice.
  vec2d_copy(source->centre, destination->centre);
  destination->radius = source->radius;
  destination->colour = source->colour;
}

// Walks one octant of the circle from the top (i = 0, y = r) and calls
// plot(i, y) for every step. 64-bit squares keep any radius exact.
template <typename Plot>
static void circle_walk(const CIRCLE* circle, const IMG* image, Plot plot) {
  const int64_t cx = circle->centre->x;
  const int64_t cy = circle->centre->y;
  const int64_t r = circle->radius < 0 ? -static_cast<int64_t>(circle->radius) : circle->radius;
  // Skips the walk when the circle's bounding square lies wholly outside the image. With cx = -10,
  // radius 9 reaches only column -1 and is skipped, while radius 10 reaches column 0 and is
  // walked.
  if (cx + r < 0 || cy + r < 0 || cx - r >= image->width || cy - r >= image->height) return;
  const int64_t r2 = r * r;
  int64_t i = 0;
  int64_t y = r;
  int64_t y2 = y * y;
  int64_t ym2 = (y - 1) * (y - 1);
  while (y >= i) {
    plot(static_cast<int32_t>(i), static_cast<int32_t>(y));
    i++;
    const int64_t e1 = i * i + y2 - r2;
    const int64_t e2 = i * i + ym2 - r2;
    // e1 and e2 tell how far the next point would be from the circle if y stayed or went down by
    // one; the smaller error wins and a tie keeps y. Radius 3 gives (0, 3), (1, 3) and (2, 2),
    // after which y falls below i and the walk ends.
    if ((e2 < 0 ? -e2 : e2) < (e1 < 0 ? -e1 : e1)) {
      y--;
      y2 = ym2;
      ym2 = (y - 1) * (y - 1);
    }
  }
}

// The outline sets the eight symmetric points of each step, the disc draws
// the four spans between them.
static void circle_render(const CIRCLE* circle, IMG* image, bool fill) {
  if (!circle || !circle->centre || !image) {
    circle_error();
    return;
  }
  if (img_hidden(image)) return;
  const int32_t cx = circle->centre->x;
  const int32_t cy = circle->centre->y;
  const uint32_t c = circle->colour;
  uint32_t* const px = image->pixels;
  const int64_t w = image->width, h = image->height;
  // The clipped setter's store, made here: the image was found shown above.
  auto put = [&](int32_t x, int32_t y) {
    if (!px)
      img_set_pixel(image, x, y, c);  // reports the missing pixels as the setter does
    else if (x >= 0 && y >= 0 && x < w && y < h)
      px[x + y * w] = c;
  };
  circle_walk(circle, image, [&](int32_t i, int32_t y) {
    if (fill) {
      img_hline(image, wrap_add(cy, y), wrap_sub(cx, i), wrap_add(cx, i), c);
      img_hline(image, wrap_sub(cy, y), wrap_sub(cx, i), wrap_add(cx, i), c);
      img_hline(image, wrap_add(cy, i), wrap_sub(cx, y), wrap_add(cx, y), c);
      img_hline(image, wrap_sub(cy, i), wrap_sub(cx, y), wrap_add(cx, y), c);
      return;
    }
    put(wrap_add(cx, i), wrap_add(cy, y));
    put(wrap_sub(cx, i), wrap_add(cy, y));
    put(wrap_add(cx, i), wrap_sub(cy, y));
    put(wrap_sub(cx, i), wrap_sub(cy, y));
    put(wrap_add(cx, y), wrap_add(cy, i));
    put(wrap_add(cx, y), wrap_sub(cy, i));
    put(wrap_sub(cx, y), wrap_add(cy, i));
    put(wrap_sub(cx, y), wrap_sub(cy, i));
  });
}

void circle_draw(const CIRCLE* circle, IMG* image) { circle_render(circle, image, false); }

void circle_fill(const CIRCLE* circle, IMG* image) { circle_render(circle, image, true); }

// Compares squares, which avoids a root. Centres (0, 0) and (3, 4) are 5 apart: radii 2 and 3 give
// 25 >= 25, contact, while 2 and 2 give 16, none. Null input counts as no contact.
bool circle_overlaps(const CIRCLE* a, const CIRCLE* b) {
  if (!a || !b || !a->centre || !b->centre) {
    circle_error();
    return false;
  }
  // The centres' 32-bit difference, as vec2d_sub gives it.
  // Unsigned 64-bit squares hold every 32-bit distance and every radius sum but one exactly:
  // the sum of two INT32_MIN radii, 2^32, whose square exceeds any distance's.
  const int64_t dx = wrap_sub(a->centre->x, b->centre->x);
  const int64_t dy = wrap_sub(a->centre->y, b->centre->y);
  const int64_t s = static_cast<int64_t>(a->radius) + b->radius;
  const uint64_t us = static_cast<uint64_t>(s < 0 ? -s : s);
  const uint64_t ux = static_cast<uint64_t>(dx < 0 ? -dx : dx), uy = static_cast<uint64_t>(dy < 0 ? -dy : dy);
  return (us >> 32) != 0 || us * us >= ux * ux + uy * uy;
}
