/*
 * Exercises the image record functions on small pictures and checks the pixel words they leave
 * behind. Img owns a record for the length of a test and starts it zero-filled, so lit can reduce
 * a picture to the set of coordinates that were drawn. Shapes are compared with point sets listed
 * by hand or with a reference drawing, copies with numbered sources whose pixels tell where they
 * came from. Sizes and coordinates near INT_MIN and INT_MAX check that clipping does not hang on
 * sums that overflow.
 */
#include "gfx/img.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <utility>
#include <vector>

namespace {

using Points = std::set<std::pair<int, int>>;

struct Img {
  IMG* p;
  Img(int w, int h) : p(img_new()) { img_resize(p, w, h); }
  ~Img() {
    if (p) img_free(&p);
  }
  uint32_t at(int x, int y) const { return p->pixels[x + y * p->width]; }
};

// Any non-zero word counts as drawn, so a test using this must draw in a non-zero colour on a zero
// background.
Points lit(const Img& img) {
  Points s;
  for (int y = 0; y < img.p->height; y++)
    for (int x = 0; x < img.p->width; x++)
      if (img.at(x, y)) s.insert({x, y});
  return s;
}

// Source whose every pixel is distinct and non-zero: (x, y) holds 0x10000 + y * 256 + x.
Img numbered(int w, int h) {
  Img img(w, h);
  // The 0x10000 term keeps pixel (0, 0) from being 0, which would read as undrawn or transparent.
  // Values stay distinct only while w is at most 256; column 256 would repeat column 0 of the next
  // row.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) img.p->pixels[x + y * w] = 0x10000 + y * 256 + x;
  return img;
}

TEST(Img, NewIsSixteenSquareAndResizeGivesZeroPixels) {
  IMG* img = img_new();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->width, 16);
  EXPECT_EQ(img->height, 16);
  EXPECT_EQ(img->x, 0);
  EXPECT_EQ(img->y, 0);
  // Dirty the old pixels first: a resize that kept them without zeroing would show 0x123456 in the
  // loop below.
  img_clear(img, 0x123456);
  img_resize(img, 256, 256);
  ASSERT_NE(img->pixels, nullptr);
  EXPECT_EQ(img->width, 256);
  EXPECT_EQ(img->height, 256);
  for (int i = 0; i < 65536; i++) ASSERT_EQ(img->pixels[i], 0u) << i;
  img_free(&img);
  EXPECT_EQ(img, nullptr);
  img_free(&img);     // null record: refused, no crash
  img_free(nullptr);  // null owner
}

TEST(Img, ResizeRefusesNegativeAndOverflowingSizes) {
  // Each kind defeats a simpler check: 65536 * 65536 is 2^32 and wraps to 0 in 32 bits, INT_MAX *
  // 2 exceeds int, and two negative sides have a positive product.
  const std::pair<int, int> bad[] = {{-1, 10}, {10, -1}, {INT_MIN, INT_MIN}, {65536, 65536}, {INT_MAX, 2}};
  for (auto [w, h] : bad) {
    // Starts with a valid 4 x 4 buffer, so the refused resize must also drop the old pixels.
    Img img(4, 4);
    img_resize(img.p, w, h);
    EXPECT_EQ(img.p->pixels, nullptr) << w << "x" << h;
    EXPECT_EQ(int64_t{img.p->width} * img.p->height, 0) << w << "x" << h;
    // Operations on the pixel-less record refuse instead of writing.
    img_clear(img.p, 1);
    img_set_pixel(img.p, 0, 0, 1);
    EXPECT_EQ(img_get_pixel(img.p, 0, 0), 0u);
    img_resize(img.p, 3, 3);  // a later resize recovers
    ASSERT_NE(img.p->pixels, nullptr);
  }
  img_resize(nullptr, 4, 4);
}

TEST(Img, PixelAccessClipsAtEveryEdge) {
  Img img(8, 4);
  img_clear(img.p, 0xABCDEF);
  // A check of the linear index alone would not do: in an 8 x 4 image (8, 0) is word 8, which
  // belongs to (0, 1).
  const std::pair<int, int> outside[] = {{-1, 0}, {8, 0}, {0, 4}, {0, -1}, {INT_MIN, INT_MAX}};
  for (auto [x, y] : outside) {
    EXPECT_EQ(img_get_pixel(img.p, x, y), 0u);
    img_set_pixel(img.p, x, y, 0);
  }
  for (int i = 0; i < 32; i++) ASSERT_EQ(img.p->pixels[i], 0xABCDEFu);
  img_set_pixel(img.p, 7, 3, 0xFF000001);  // a caller's colour is stored unchanged
  EXPECT_EQ(img_get_pixel(img.p, 7, 3), 0xFF000001u);
  EXPECT_EQ(img.p->pixels[31], 0xFF000001u);
  EXPECT_EQ(img_get_pixel(nullptr, 0, 0), 0u);
}

TEST(Img, ColourArithmeticSaturatesPerChannel) {
  // In the first row red 0x90 + 0x80 = 0x110 is held at 0xFF and blue 0x10 - 0x80 at 0x00, while
  // blue 0x10 + 0x80 = 0x90 fits.
  struct Case {
    uint32_t pixel, colour, added, subtracted;
  } cases[] = {
      {0x90A010, 0x808080, 0xFFFF90, 0x102000},
      {0x0000FF, 0x000001, 0x0000FF, 0x0000FE},  // no carry into green
      {0x010000, 0x020000, 0x030000, 0x000000},  // no borrow from green
      {0xFF123456, 0, 0x123456, 0x123456},       // top byte cleared
  };
  for (const Case& c : cases) {
    Img a(2, 1), s(2, 1);
    img_clear(a.p, c.pixel);
    img_clear(s.p, c.pixel);
    img_add_colour(a.p, c.colour);
    img_sub_colour(s.p, c.colour);
    EXPECT_EQ(a.at(0, 0), c.added) << std::hex << c.pixel << " + " << c.colour;
    EXPECT_EQ(a.at(1, 0), c.added);
    EXPECT_EQ(s.at(1, 0), c.subtracted) << std::hex << c.pixel << " - " << c.colour;
  }
}

// The whole-image loops against a channel-by-channel clamp, over a picture with
// saturated, dark and random channels and a pixel count that is not a multiple of 4.
TEST(Img, ColourArithmeticOverWholeImages) {
  Img add(7, 5), sub(7, 5), orig(7, 5);
  uint32_t s = 99;
  for (int i = 0; i < 35; i++) {
    s = s * 1664525u + 1013904223u;
    // The top two bits pick the kind: 0 gives all ones, 1 keeps only the low half of each channel,
    // 2 and 3 take the word as it is, top byte included.
    const uint32_t v = (s >> 30) == 0 ? 0xFFFFFFFF : (s >> 30) == 1 ? (s >> 3) & 0x0F0F0F : s;
    add.p->pixels[i] = sub.p->pixels[i] = orig.p->pixels[i] = v;
  }
  const uint32_t colour = 0xA0107F;
  img_add_colour(add.p, colour | 0xFF000000);
  img_sub_colour(sub.p, colour | 0xFF000000);
  for (int i = 0; i < 35; i++) {
    uint32_t want_add = 0, want_sub = 0;
    // ch is the bit position of blue, green and red in turn. For pixel 0x0F0F0F the sum is
    // 0xAF1F8E and the difference 0, as 15 is below 127, 16 and 160.
    for (int ch = 0; ch < 24; ch += 8) {
      const int p = (orig.p->pixels[i] >> ch) & 0xFF, c = (colour >> ch) & 0xFF;
      want_add |= static_cast<uint32_t>(p + c > 255 ? 255 : p + c) << ch;
      want_sub |= static_cast<uint32_t>(p - c < 0 ? 0 : p - c) << ch;
    }
    EXPECT_EQ(add.p->pixels[i], want_add) << i;
    EXPECT_EQ(sub.p->pixels[i], want_sub) << i;
  }
}

TEST(Img, FillRectClips) {
  // A rectangle is a corner and a size: x = -10 with w = 15 covers columns -10 to 4, of which 0 to
  // 4 are visible. Zero and negative sizes draw nothing, and x + w overflows int in the two
  // entries with INT_MAX.
  struct Case {
    int x, y, w, h;
    int x0, y0, x1, y1;  // expected filled columns x0..x1, rows y0..y1; x0 > x1 for none
  } cases[] = {
      {-10, 0, 15, 1, 0, 0, 4, 0},     {-10, 0, 10, 1, 1, 0, 0, 0}, {5, 2, 100, 100, 5, 2, 7, 3},
      {2, 1, 0, 2, 1, 0, 0, 0},        {2, 1, -3, 2, 1, 0, 0, 0},   {INT_MAX, 0, INT_MAX, 1, 1, 0, 0, 0},
      {5, -2, INT_MAX, 3, 5, 0, 7, 0},
  };
  for (const Case& c : cases) {
    Img img(8, 4);
    img_fill_rect(img.p, c.x, c.y, c.w, c.h, 7);
    Points want;
    for (int y = c.y0; y <= c.y1; y++)
      for (int x = c.x0; x <= c.x1; x++) want.insert({x, y});
    EXPECT_EQ(lit(img), want) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST(Img, HlineSwapsAndClips) {
  Img img(256, 3);
  // Both ends lie outside and in reverse order; the span -5 to 300 is cut to the full row 0 to
  // 255.
  img_hline(img.p, 1, 300, -5, 9);
  for (int x = 0; x < 256; x++) ASSERT_EQ(img.at(x, 1), 9u) << x;
  EXPECT_EQ(lit(img).size(), 256u);
  img_hline(img.p, 3, 0, 10, 9);
  img_hline(img.p, -1, 0, 10, 9);
  EXPECT_EQ(lit(img).size(), 256u);
  Img small(8, 1);
  img_hline(small.p, 0, 5, 2, 1);
  EXPECT_EQ(lit(small), (Points{{2, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

// Pins the exact pixels of the walk, which are not the nearest ones: from (0, 0) to (5, 2) the
// true line is at y = 0.4 for x = 1, yet (1, 1) is expected. Direction matters too: run from (5,
// 2), the line holds (1, 0) and (4, 1) instead of (1, 1) and (4, 2).
TEST(Img, LineWalk) {
  struct Case {
    int x1, y1, x2, y2;
    Points want;
  } cases[] = {
      {0, 0, 5, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {0, 0, 2, 5, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      {5, 2, 0, 0, {{5, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {3, 3, 3, 3, {{3, 3}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {-2, 1, 1, 1, {{0, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    Img img(8, 8);
    img_line(img.p, c.x1, c.y1, c.x2, c.y2, 1);
    EXPECT_EQ(lit(img), c.want) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
}

TEST(Img, EllipseOutline) {
  Img img(16, 16);
  img_ellipse(img.p, 7, 7, 5, 3, 1);
  Points want;
  // One quarter of the outline as offsets from the centre. Mirroring makes 28 inserts but 24
  // points, because offsets on an axis meet their own mirror image.
  const std::pair<int, int> quadrant[] = {{0, 3}, {1, 3}, {2, 3}, {3, 2}, {4, 2}, {5, 1}, {5, 0}};
  for (auto [x, y] : quadrant)
    for (int mx : {-1, 1})
      for (int my : {-1, 1}) want.insert({7 + mx * x, 7 + my * y});
  EXPECT_EQ(lit(img), want);

  Img flat(16, 16);
  img_ellipse(flat.p, 7, 7, -3, 0, 1);  // negative radius taken as absolute
  EXPECT_EQ(lit(flat), (Points{{4, 7}, {5, 7}, {6, 7}, {7, 7}, {8, 7}, {9, 7}, {10, 7}}));

  Img dot(16, 16);
  img_ellipse(dot.p, 0, 15, 0, 0, 1);
  EXPECT_EQ(lit(dot), (Points{{0, 15}}));

  // Huge radii and centres must neither trap nor draw inside a small image.
  Img far(16, 16);
  // INT_MAX + 1000 and INT_MIN - 1000 do not fit in int, so the extents cannot be computed in that
  // type.
  img_ellipse(far.p, INT_MAX, INT_MIN, 1000, 1000, 1);
  EXPECT_TRUE(lit(far).empty());
}

// The incremental walk against the definition: every radius pair up to the limit of
// the fast path and just past it, centres inside, on and beyond every edge.
TEST(Img, EllipseMatchesTheDefinition) {
  const int radii[] = {0, 1, 2, 3, 5, 7, 16, 31, 64, 100, 127, 179, 180, 181, 200};
  // In the 400 x 380 image (399, 379) is the last pixel, and (-3, 190) and (200, 382) lie three
  // outside. From (600, 20) even radius 200 stops at column 400, one past the edge. The last two
  // overflow int once a radius of 3 or more is applied.
  const int centres[][2] = {{200, 190},
                            {0, 0},
                            {399, 379},
                            {-3, 190},
                            {200, 382},
                            {-200, -200},
                            {600, 20},
                            {INT_MAX - 2, 190},
                            {INT_MIN + 2, INT_MAX}};
  Img fast(400, 380), ref(400, 380);
  const size_t n = static_cast<size_t>(400 * 380);
  for (int rx : radii)
    for (int ry : radii)
      for (const auto& c : centres)
        for (int sign : {1, -1}) {
          img_clear(fast.p, 0);
          img_clear(ref.p, 0);
          img_ellipse(fast.p, c[0], c[1], sign * rx, ry, 0x123456);
          img_ellipse_reference(ref.p, c[0], c[1], sign * rx, ry, 0x123456);
          ASSERT_TRUE(std::equal(fast.p->pixels, fast.p->pixels + n, ref.p->pixels))
              << sign * rx << "x" << ry << " at " << c[0] << "," << c[1];
        }
  for (int rx = 0; rx <= 40; rx++)  // every small pair, on one picture
    for (int ry = 0; ry <= 40; ry++) {
      // The colour names the pair: ry stays below 64, so rx * 64 + ry + 1 is different for each,
      // and the + 1 keeps radii (0, 0) from drawing in 0.
      img_ellipse(fast.p, 100 + rx * 4, 150, rx, ry, static_cast<uint32_t>(rx * 64 + ry + 1));
      img_ellipse_reference(ref.p, 100 + rx * 4, 150, rx, ry, static_cast<uint32_t>(rx * 64 + ry + 1));
    }
  EXPECT_TRUE(std::equal(fast.p->pixels, fast.p->pixels + n, ref.p->pixels));
}

// While canvases are hidden, no primitive changes a marked image; unmarked ones and
// marked ones after the switch draw as always.
TEST(Img, HiddenCanvasesKeepTheirPixels) {
  Img src = numbered(16, 16);
  // One shared signature lets the loop run every entry alike; a new primitive is covered only once
  // it is listed here.
  const std::vector<void (*)(IMG*, const IMG*)> draws = {
      [](IMG* d, const IMG*) { img_clear(d, 5); },
      [](IMG* d, const IMG*) { img_set_pixel(d, 3, 3, 5); },
      [](IMG* d, const IMG*) { img_add_colour(d, 0x010101); },
      [](IMG* d, const IMG*) { img_sub_colour(d, 0x010101); },
      [](IMG* d, const IMG*) { img_fill_rect(d, 2, 2, 5, 5, 5); },
      [](IMG* d, const IMG*) { img_hline(d, 4, 0, 15, 5); },
      [](IMG* d, const IMG*) { img_line(d, 0, 0, 15, 9, 5); },
      [](IMG* d, const IMG*) { img_ellipse(d, 8, 8, 5, 3, 5); },
      [](IMG* d, const IMG*) { img_ellipse_reference(d, 8, 8, 5, 3, 5); },
      [](IMG* d, const IMG*) { img_replace_colour(d, 0x10203, 5); },
      [](IMG* d, const IMG* s) { img_copy(s, d); },
      [](IMG* d, const IMG* s) { img_blit(s, d, 0, 0, 1, 1, 8, 8); },
      [](IMG* d, const IMG* s) { img_copy_rect(s, d, 0, 0, 1, 1, 8, 8); },
      [](IMG* d, const IMG* s) { img_column_wrap(s, d, 2, 3, 4); },
      [](IMG* d, const IMG* s) { img_and(s, d); },
      [](IMG* d, const IMG*) { img_invert(d); },
  };
  // Same size as src, because img_copy and img_and refuse a mismatch and would change nothing even
  // when visible.
  Img canvas(16, 16), other(16, 16);
  img_mark_canvas(canvas.p);
  for (size_t k = 0; k < draws.size(); k++) {
    // Both start from the same eight-value pattern, which contains 0x10203 so that the
    // img_replace_colour entry finds something to replace.
    for (IMG* d : {canvas.p, other.p})
      for (int i = 0; i < 256; i++) d->pixels[i] = 0x10203u * (i & 7);
    img_canvases_hidden = 1;
    draws[k](canvas.p, src.p);
    draws[k](other.p, src.p);
    img_canvases_hidden = 0;
    bool unchanged = true;
    for (int i = 0; i < 256; i++) unchanged = unchanged && canvas.p->pixels[i] == 0x10203u * (i & 7);
    EXPECT_TRUE(unchanged) << "drawing " << k << " changed a hidden canvas";
    // The other image took this draw while the switch was on, the canvas takes it now. Equal
    // pictures show that the unmarked image was not held back and that the mark has no effect
    // after the switch.
    draws[k](canvas.p, src.p);
    EXPECT_TRUE(std::equal(canvas.p->pixels, canvas.p->pixels + 256, other.p->pixels)) << "drawing " << k;
  }
  EXPECT_TRUE(img_marked_canvas(canvas.p));
  EXPECT_FALSE(img_marked_canvas(other.p));
}

TEST(Img, ReplaceColourComparesWholeWords) {
  Img img(3, 1);
  img.p->pixels[0] = 0x123456;
  img.p->pixels[1] = 0xFF123456;
  img.p->pixels[2] = 0x123456;
  img_replace_colour(img.p, 0x123456, 0);
  EXPECT_EQ(img.at(0, 0), 0u);
  EXPECT_EQ(img.at(1, 0), 0xFF123456u);
  EXPECT_EQ(img.at(2, 0), 0u);
}

TEST(ImgCopies, CopyNeedsEqualSizes) {
  Img src = numbered(4, 3), same(4, 3), other(4, 2);
  img_copy(src.p, same.p);
  for (int i = 0; i < 12; i++) EXPECT_EQ(same.p->pixels[i], src.p->pixels[i]);
  img_copy(src.p, other.p);
  EXPECT_TRUE(lit(other).empty());
  img_copy(nullptr, same.p);
  img_copy(src.p, nullptr);
}

// Every touched destination pixel must hold the source pixel of the same offset.
void expect_blit(const Img& src, const Img& dst, int ox, int oy, Points want) {
  // ox and oy are destination minus source position, so (x, y) must hold source pixel (x - ox, y -
  // oy). Needs a source without zeros and a destination that started at zero, since a zero word is
  // taken as untouched.
  Points got;
  for (int y = 0; y < dst.p->height; y++)
    for (int x = 0; x < dst.p->width; x++) {
      const uint32_t v = dst.at(x, y);
      if (!v) continue;
      got.insert({x, y});
      const int sx = x - ox, sy = y - oy;
      // A fatal assertion leaves only this helper; the calling test goes on with its next
      // statement.
      ASSERT_EQ(v, src.at(sx, sy)) << "dst " << x << "," << y;
    }
  EXPECT_EQ(got, want);
}

Points rect(int x0, int y0, int x1, int y1) {
  Points s;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) s.insert({x, y});
  return s;
}

TEST(ImgCopies, BlitClipsOnBothSides) {
  Img src = numbered(16, 16);
  {
    Img dst(256, 256);
    img_blit(src.p, dst.p, 0, 0, -8, -8, 16, 16);
    expect_blit(src, dst, -8, -8, rect(0, 0, 7, 7));
  }
  {
    Img dst(256, 256);
    img_blit(src.p, dst.p, 0, 0, 250, 0, 16, 16);
    expect_blit(src, dst, 250, 0, rect(250, 0, 255, 15));
  }
  {
    Img dst(32, 32);
    // Source columns -4 to -1 do not exist, so nothing is drawn. One more column reaches source
    // column 0, which lands at 10 + 4 = 14.
    img_blit(src.p, dst.p, -4, 0, 10, 10, 4, 1);
    EXPECT_TRUE(lit(dst).empty());
    img_blit(src.p, dst.p, -4, 0, 10, 10, 5, 1);
    expect_blit(src, dst, 14, 10, {{14, 10}});
  }
  {
    // Source rectangle partly below the source, destination partly left of dst.
    Img dst(8, 8);
    // Source columns 10 to 15 map to -3 to 2, of which 0 to 2 are visible; rows 12 to 15 land on 2
    // to 5. The offsets are -3 - 10 = -13 and 2 - 12 = -10.
    img_copy_rect(src.p, dst.p, 10, 12, -3, 2, 8, 8);
    expect_blit(src, dst, -13, -10, rect(0, 2, 2, 5));
  }
  {
    Img dst(8, 8);
    // Position plus width overflows int here; in the next call the source range ends before
    // INT_MIN + INT_MAX = -1, still left of the image.
    img_blit(src.p, dst.p, 0, 0, INT_MAX - 2, 0, INT_MAX, 4);
    img_copy_rect(src.p, dst.p, INT_MIN, 0, 0, 0, INT_MAX, 4);
    EXPECT_TRUE(lit(dst).empty());
  }
}

TEST(ImgCopies, BlitSkipsOnlyZeroWhileCopyRectCopiesAll) {
  Img src(3, 1), blit(3, 1), copy(3, 1);
  src.p->pixels[0] = 0;
  src.p->pixels[1] = 0x000001;
  src.p->pixels[2] = 0xFFFFFF;
  img_clear(blit.p, 0x555555);
  img_clear(copy.p, 0x555555);
  img_blit(src.p, blit.p, 0, 0, 0, 0, 3, 1);
  img_copy_rect(src.p, copy.p, 0, 0, 0, 0, 3, 1);
  EXPECT_EQ(blit.at(0, 0), 0x555555u);
  EXPECT_EQ(blit.at(1, 0), 0x000001u);
  EXPECT_EQ(blit.at(2, 0), 0xFFFFFFu);
  EXPECT_EQ(copy.at(0, 0), 0u);
  EXPECT_EQ(copy.at(1, 0), 0x000001u);
}

TEST(ImgCopies, DrawUsesTheSourcePosition) {
  Img src = numbered(4, 4), dst(8, 8);
  src.p->x = 6;
  src.p->y = -1;
  img_draw(src.p, dst.p);
  expect_blit(src, dst, 6, -1, rect(6, 0, 7, 2));
}

TEST(ImgCopies, ColumnWrap) {
  Img src = numbered(2, 16), dst(3, 16);
  img_column_wrap(src.p, dst.p, 1, 2, -1);
  EXPECT_EQ(dst.at(2, 15), src.at(1, 0));
  for (int r = 0; r < 15; r++) EXPECT_EQ(dst.at(2, r), src.at(1, r + 1)) << r;
  EXPECT_EQ(lit(dst).size(), 16u);

  // Shorter destination: only its height is copied, and 0 is transparent.
  Img tall = numbered(1, 10), shorter(1, 4);
  tall.p->pixels[1] = 0;
  img_clear(shorter.p, 0x777777);
  // Source rows 0 to 3 land on 2, 3, 0 and 1; the zero in source row 1 leaves the background in
  // row 3.
  img_column_wrap(tall.p, shorter.p, 0, 0, 6);  // 6 mod 4 = 2
  EXPECT_EQ(shorter.at(0, 2), tall.at(0, 0));
  EXPECT_EQ(shorter.at(0, 3), 0x777777u);
  EXPECT_EQ(shorter.at(0, 0), tall.at(0, 2));
  EXPECT_EQ(shorter.at(0, 1), tall.at(0, 3));

  // Columns outside either image are refused.
  Img untouched(3, 16);
  for (auto [sx, dx] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 3}}) img_column_wrap(src.p, untouched.p, sx, dx, 0);
  EXPECT_TRUE(lit(untouched).empty());
}

TEST(ImgCopies, AndMasksAndRefusesSizeMismatch) {
  Img mask(2, 2), dst(2, 2);
  mask.p->pixels[0] = 0xFFFFFF;
  mask.p->pixels[3] = 0x00FF00;
  img_clear(dst.p, 0x123456);
  img_and(mask.p, dst.p);
  EXPECT_EQ(dst.at(0, 0), 0x123456u);
  EXPECT_EQ(dst.at(1, 0), 0u);
  EXPECT_EQ(dst.at(1, 1), 0x003400u);

  // A mask larger than the destination must not write past it.
  Img big(4, 4), small(2, 2);
  img_clear(big.p, 0);
  img_clear(small.p, 0x111111);
  // The mask is all zero, so an AND over even part of small would lower the count of lit pixels.
  img_and(big.p, small.p);
  EXPECT_EQ(lit(small).size(), 4u);
}

TEST(ImgCopies, Invert) {
  Img img(2, 1);
  img.p->pixels[0] = 0x123456;
  img.p->pixels[1] = 0xFF000000;
  // Only the 24 colour bits are complemented; the top byte comes out 0.
  img_invert(img.p);
  EXPECT_EQ(img.at(0, 0), 0xEDCBA9u);
  EXPECT_EQ(img.at(1, 0), 0xFFFFFFu);
}

}  // namespace
