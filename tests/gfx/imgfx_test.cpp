/*
 * Checks the image effects in two ways: small pictures with expected pixels worked out by hand,
 * and fast routines held against their _reference versions on noise, edges and far-off
 * coordinates. The Img wrapper owns each picture and exposes its pixels as a vector for
 * comparison, while fill_noise gives repeatable content. Where both versions run, they must start
 * from the same pixels and get the same calls in the same order. Calls with a null image mostly
 * have no expectation of their own: they pass by returning.
 */
#include "gfx/imgfx.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using Pixels = std::vector<uint32_t>;

// Owns one image and frees it at the end of the scope. A copy would hold the same pointer and free
// it again, so it is passed by reference, as in fill_noise.
struct Img {
  IMG* p;
  // v may be shorter than the picture, and the remaining pixels stay as img_resize left them. It
  // must not be longer than w * h, because the loop has no bound but the vector's size.
  Img(int w, int h, Pixels v = {}) : p(img_new()) {
    img_resize(p, w, h);
    for (size_t i = 0; i < v.size(); i++) p->pixels[i] = v[i];
  }
  ~Img() { img_free(&p); }
  // The index is not checked: x = width would read the first pixel of the next row, so callers
  // stay inside the picture.
  uint32_t at(int x, int y) const { return p->pixels[x + y * p->width]; }
  Pixels all() const { return Pixels(p->pixels, p->pixels + p->width * p->height); }
};

// The same seed and size give the same picture, which lets two images start out equal. The
// arithmetic is unsigned and wraps by definition.
void fill_noise(Img& img, uint32_t seed) {
  for (int i = 0; i < img.p->width * img.p->height; i++) {
    seed = seed * 1664525u + 1013904223u;
    // Mix saturated, dark and random channels so that every carry path is taken.
    const uint32_t kind = seed >> 30;
    // The top two bits choose the kind: 0 gives white, 1 gives channels of at most 0x0F, and 2 or
    // 3 give 24 random bits. The top byte is zero in each case.
    img.p->pixels[i] = kind == 0 ? 0xFFFFFF : kind == 1 ? (seed >> 5) & 0x0F0F0F : (seed >> 4) & 0xFFFFFF;
  }
}

TEST(ImgfxGlare, SinglePixelsAndSaturation) {
  Img one(5, 1, {0, 0, 0xFFFFFF, 0, 0}), out(5, 1);
  // Each side neighbour adds its channels shifted right: 0xFF >> 3 is 0x1F, which the pixels next
  // to the white one receive. White itself gains nothing and stays at 0xFF.
  imgfx_glare(one.p, out.p, 3);
  EXPECT_EQ(out.all(), (Pixels{0, 0x1F1F1F, 0xFFFFFF, 0x1F1F1F, 0}));

  Img two(4, 1, {0, 0xFFFFFF, 0xFFFFFF, 0}), out2(4, 1);
  imgfx_glare(two.p, out2.p, 3);
  EXPECT_EQ(out2.all(), (Pixels{0x1F1F1F, 0xFFFFFF, 0xFFFFFF, 0x1F1F1F}));

  Img white(7, 3), out3(7, 3);
  img_clear(white.p, 0xFFFFFF);
  imgfx_glare(white.p, out3.p, 3);
  for (uint32_t v : out3.all()) EXPECT_EQ(v, 0xFFFFFFu);

  // Channels stay apart: blue saturates without touching green.
  Img blue(3, 1, {0x0000F0, 0x0000F0, 0x0000F0}), out4(3, 1);
  // 0xF0 >> 2 is 0x3C, so even an end pixel with one neighbour reaches 0x12C. It must stop at
  // 0xFF, as a carry would appear as 0x000100 in green.
  imgfx_glare(blue.p, out4.p, 2);
  EXPECT_EQ(out4.all(), (Pixels{0x0000FF, 0x0000FF, 0x0000FF}));
}

// A C++ shift of a 32-bit value by 40 or by a negative count is undefined, so the amount has to be
// limited to 0..15 first. With 15 a channel shifts to nothing; with 0 the middle pixel becomes
// 0x10 + 0x80 + 0x80 and saturates.
TEST(ImgfxGlare, ShiftOutsideItsRangeIsDefined) {
  Img src(3, 1, {0x808080, 0x101010, 0x808080}), out(3, 1), same(3, 1);
  imgfx_glare(src.p, out.p, 40);  // like 15: the neighbours add nothing
  EXPECT_EQ(out.all(), src.all());
  imgfx_glare(src.p, out.p, INT_MIN);  // like 0: the neighbours add in full
  imgfx_glare(src.p, same.p, 0);
  EXPECT_EQ(out.all(), same.all());
  EXPECT_EQ(out.at(1, 0), 0xFFFFFFu);
}

TEST(ImgfxBlur, EdgesDarkenAndSinglePixelSpreads) {
  Img white(8, 2), out(8, 2);
  img_clear(white.p, 0xFFFFFF);
  imgfx_blur(white.p, out.p);
  // A pixel weighs 4/8 and the two neighbours on either side 1/8 each, with those outside the
  // picture counting as black. The first column therefore gets 6/8 of 255, truncated to 191
  // (0xBF), and the second 7/8, which is 223 (0xDF).
  const Pixels row = {0xBFBFBF, 0xDFDFDF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xDFDFDF, 0xBFBFBF};
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 8; x++) EXPECT_EQ(out.at(x, y), row[x]) << x << "," << y;

  Img dot(7, 1, {0, 0, 0, 0x080808, 0, 0, 0}), out2(7, 1);
  imgfx_blur(dot.p, out2.p);
  EXPECT_EQ(out2.all(), (Pixels{0, 0x010101, 0x010101, 0x040404, 0x010101, 0x010101, 0}));
}

// The row loops must give exactly the pixels of the accessor definition, edges
// included, for every width from 1 up and every shift.
TEST(ImgfxFastPasses, MatchTheReferenceOverWholeImages) {
  for (int w : {1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 16, 17, 21, 33, 256}) {
    for (int h : {1, 3}) {
      Img src(w, h), fast(w, h), ref(w, h);
      fill_noise(src, static_cast<uint32_t>(w * 131 + h));
      for (int s = 0; s <= 15; s++) {
        // The two images start with different values, so a pixel that either routine fails to
        // write shows up as a mismatch, even if both skip it.
        img_clear(fast.p, 0x12345678);
        img_clear(ref.p, 0x9ABCDEF0);
        imgfx_glare(src.p, fast.p, s);
        imgfx_glare_reference(src.p, ref.p, s);
        ASSERT_EQ(fast.all(), ref.all()) << "glare " << w << "x" << h << " shift " << s;
      }
      img_clear(fast.p, 0x12345678);
      img_clear(ref.p, 0x9ABCDEF0);
      imgfx_blur(src.p, fast.p);
      imgfx_blur_reference(src.p, ref.p);
      ASSERT_EQ(fast.all(), ref.all()) << "blur " << w << "x" << h;
    }
  }
}

// The effect still reads the whole source: column 2 of the small picture must include source
// columns 3 and 4, which lie beyond its own width, or it would darken like an edge.
TEST(ImgfxFastPasses, SmallerDestinationGetsTheOverlap) {
  Img src(6, 4), big(6, 4), small(3, 2);
  fill_noise(src, 7);
  imgfx_blur(src.p, big.p);
  imgfx_blur(src.p, small.p);
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) EXPECT_EQ(small.at(x, y), big.at(x, y));
  imgfx_glare(src.p, big.p, 3);
  imgfx_glare(src.p, small.p, 3);
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) EXPECT_EQ(small.at(x, y), big.at(x, y));
  imgfx_glare(nullptr, small.p, 3);
  imgfx_blur(src.p, nullptr);
}

// The add saturates each channel. The mix halves both sides before adding, so 0x01 with 0xFF gives
// 0 + 0x7F, not the 0x80 of a true average, and 0x000001 over black vanishes.
TEST(ImgfxBlits, AddAndMix) {
  struct Case {
    uint32_t src, dst, added, mixed;
  } cases[] = {
      {0x808080, 0x909090, 0xFFFFFF, 0x888888}, {0x000001, 0x0000FF, 0x0000FF, 0x00007F},
      {0xFFFFFF, 0x000000, 0xFFFFFF, 0x7F7F7F}, {0x000001, 0x000000, 0x000001, 0x000000},
      {0x000000, 0x123456, 0x123456, 0x123456},  // 0 is transparent for the mix
  };
  for (const Case& c : cases) {
    Img s(1, 1, {c.src}), a(1, 1, {c.dst}), m(1, 1, {c.dst});
    imgfx_add_blit(s.p, a.p, 0, 0, 0, 0, 1, 1);
    imgfx_mix_blit(s.p, m.p, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(a.at(0, 0), c.added) << std::hex << c.src << " + " << c.dst;
    EXPECT_EQ(m.at(0, 0), c.mixed) << std::hex << c.src << " mix " << c.dst;
  }
}

TEST(ImgfxBlits, ClipLikeTheImageBlits) {
  Img src(16, 2), dst(8, 2);
  for (int i = 0; i < 32; i++) src.p->pixels[i] = static_cast<uint32_t>(i + 1);
  // Starting at column -5 cuts five columns from both sides of the copy: the source start moves
  // from 3 to 8 and the width drops from 10 to 5. Pixel values are index + 1, hence 9 to 13.
  imgfx_add_blit(src.p, dst.p, 3, 0, -5, 0, 10, 1);
  // Destination columns 0..4 receive source columns 8..12.
  EXPECT_EQ(dst.all(), (Pixels{9, 10, 11, 12, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The huge size must be cut to the two columns left, without computing 6 + INT_MAX in int.
  // Source row 1 starts at index 16, so its first values are 17 and 18, mixed with zero.
  imgfx_mix_blit(src.p, dst.p, 0, 1, 6, 1, INT_MAX, INT_MAX);
  EXPECT_EQ(dst.at(6, 1), 17u / 2);
  EXPECT_EQ(dst.at(7, 1), 18u / 2);
  EXPECT_EQ(dst.at(5, 1), 0u);
  imgfx_add_blit(src.p, nullptr, 0, 0, 0, 0, 1, 1);
  imgfx_mix_blit(nullptr, dst.p, 0, 0, 0, 0, 1, 1);
}

TEST(ImgfxBlits, FillAndInvert) {
  Img img(6, 1);
  // Width 5 from column -3 ends at column 1, so two pixels are filled. The later call with width 3
  // ends at column -1 and must change nothing.
  imgfx_fill_rect(img.p, -3, 0, 5, 1, 7);
  EXPECT_EQ(img.all(), (Pixels{7, 7, 0, 0, 0, 0}));
  imgfx_fill_rect(img.p, -3, 0, 3, 1, 9);
  EXPECT_EQ(img.all(), (Pixels{7, 7, 0, 0, 0, 0}));
  Img inv(3, 1, {0x123456, 0, 0xFFFFFF});
  // Only the low 24 bits flip, so the top byte stays zero and a second call restores the picture.
  imgfx_invert(inv.p);
  EXPECT_EQ(inv.all(), (Pixels{0xEDCBA9, 0xFFFFFF, 0}));
  imgfx_invert(inv.p);
  EXPECT_EQ(inv.all(), (Pixels{0x123456, 0, 0xFFFFFF}));
  imgfx_fill_rect(nullptr, 0, 0, 1, 1, 1);
  imgfx_invert(nullptr);
}

TEST(ImgfxLines, VlineSwapsAndClips) {
  Img img(2, 256);
  imgfx_vline(img.p, 1, 300, -5, 5);
  for (int y = 0; y < 256; y++) {
    ASSERT_EQ(img.at(1, y), 5u) << y;
    ASSERT_EQ(img.at(0, y), 0u) << y;
  }
  // Columns 2 and -1 are just outside. Without a check on x they would land in column 0 of the
  // next row or column 1 of the previous one.
  imgfx_vline(img.p, 2, 0, 10, 6);
  imgfx_vline(img.p, -1, 0, 10, 6);
  for (uint32_t v : img.all()) ASSERT_NE(v, 6u);
  imgfx_vline(nullptr, 0, 0, 0, 1);
}

TEST(ImgfxLines, ShadedColours) {
  struct Case {
    int x1, y1;
    uint32_t c1;
    int x2, y2;
    uint32_t c2;
    int w, h;
    Pixels want;
  } cases[] = {
      {0, 0, 0x000000, 0, 2, 0x0000FF, 1, 3, {0, 127, 255}},
      {0, 0, 0x000000, 0, 7, 0x0000FF, 1, 8, {0, 36, 72, 109, 145, 182, 218, 254}},
      {1, 0, 0xFF0000, 1, 0, 0x0000FF, 2, 1, {0, 0x7F007F}},
      // x-major from right to left, one channel falling and one rising.
      {3, 0, 0xFF0000, 0, 0, 0x001E00, 4, 1, {0x001E00, 0x551400, 0xAA0A00, 0xFF0000}},
      // Diagonal lines take the y-major walk; parts outside are dropped but the colour runs on.
      {-2, -2, 0x000000, 2, 2, 0x000040, 3, 3, {0x000020, 0, 0, 0, 0x000030, 0, 0, 0, 0x000040}},
  };
  // In the diagonal case blue grows by 0x10 per step. The two steps before the image still count,
  // so the first visible pixel has 0x20.
  for (const Case& c : cases) {
    Img img(c.w, c.h);
    imgfx_shade_line(img.p, c.x1, c.y1, c.c1, c.x2, c.y2, c.c2);
    EXPECT_EQ(img.all(), c.want) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
}

TEST(ImgfxLines, ShadedAddSaturatesAndAddPixelClips) {
  Img img(1, 4);
  img_clear(img.p, 0xF0F0F0);
  img.p->pixels[3] = 0x000000;
  // Adding 0x3F to 0xF0 passes 0xFF and saturates in the first three rows; the black fourth row
  // shows the added colour itself.
  imgfx_shade_line_add(img.p, 0, 0, 0x3F3F3F, 0, 3, 0x3F3F3F);
  EXPECT_EQ(img.all(), (Pixels{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x3F3F3F}));
  Img px(2, 1, {0x0000FF, 0xFF000001});
  imgfx_add_pixel(px.p, 0, 0, 0x010101);  // blue saturates, no carry into green
  imgfx_add_pixel(px.p, 1, 0, 0);         // the top byte is dropped
  imgfx_add_pixel(px.p, 2, 0, 0x010101);
  imgfx_add_pixel(px.p, 0, -1, 0x010101);
  EXPECT_EQ(px.all(), (Pixels{0x0101FF, 0x000001}));
  imgfx_add_pixel(nullptr, 0, 0, 1);
}

TEST(ImgfxLines, ShadedFastPathMatchesTheReference) {
  // Colour pairs: every channel rising, every channel falling, mixed, equal, and the
  // short ramps whose increments truncate.
  const uint32_t colours[][2] = {
      {0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}, {0xFF00FF, 0x01FE00}, {0x3F3F3F, 0x3F3F3F}, {0x000102, 0x020100}};
  for (int w = 1; w <= 9; w++) {
    for (int h : {1, 2, 5, 8}) {
      // Ends before, on, inside and beyond both edges, so lines are clipped on either
      // side, run either way and also have zero length.
      const int xs[] = {-3, -1, 0, w / 2, w - 1, w, w + 2};
      const int ys[] = {-2, 0, h / 2, h - 1, h + 3};
      Img fast(w, h), ref(w, h);
      for (bool add : {false, true}) {
        // Both images get the same seed. They are not cleared between lines, so each line is drawn
        // over the earlier ones.
        fill_noise(fast, static_cast<uint32_t>(w * 17 + h));
        fill_noise(ref, static_cast<uint32_t>(w * 17 + h));
        for (int x1 : xs)
          for (int y1 : ys)
            for (int x2 : xs)
              for (int y2 : ys)
                for (const auto& c : colours) {
                  if (add) {
                    imgfx_shade_line_add(fast.p, x1, y1, c[0], x2, y2, c[1]);
                    imgfx_shade_line_add_reference(ref.p, x1, y1, c[0], x2, y2, c[1]);
                  } else {
                    imgfx_shade_line(fast.p, x1, y1, c[0], x2, y2, c[1]);
                    imgfx_shade_line_reference(ref.p, x1, y1, c[0], x2, y2, c[1]);
                  }
                  // Comparing after each line makes the message name the first one that differs,
                  // before later lines can cover it.
                  ASSERT_EQ(fast.all(), ref.all())
                      << (add ? "add " : "") << w << "x" << h << ": " << x1 << "," << y1 << " -> " << x2 << "," << y2
                      << " " << std::hex << c[0] << " -> " << c[1];
                }
      }
    }
  }
  // Long lines from far outside, where the colour runs a long way before the image.
  Img fast(7, 5), ref(7, 5);
  const int far[][4] = {{-100000, 2, 3, 2},
                        {3, 90001, 3, -4},
                        {-50000, -50000, 9, 9},
                        {6, -70001, 0, 4},
                        {INT_MIN, 1, INT_MIN + 20, 1},
                        {INT_MAX, 0, INT_MAX - 30, 30}};
  // All six lines share one pair of images, so a line that misses the picture must leave the
  // earlier pixels alone.
  for (const auto& l : far) {
    imgfx_shade_line(fast.p, l[0], l[1], 0xFF0080, l[2], l[3], 0x00FF7F);
    imgfx_shade_line_reference(ref.p, l[0], l[1], 0xFF0080, l[2], l[3], 0x00FF7F);
    ASSERT_EQ(fast.all(), ref.all()) << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3];
  }
  EXPECT_NE(fast.all(), Pixels(35, 0));  // the long lines did reach the image
  imgfx_shade_line(nullptr, 0, 0, 1, 5, 5, 2);
  imgfx_shade_line_add(nullptr, 0, 0, 1, 5, 5, 2);
}

// Column i must equal a vertical line at x + i from top[i] at y1 to bottom[i] at y2. The reference
// draws these singly, and the cases also cover swapped ends, columns beyond either side and a
// count of zero.
TEST(ImgfxLines, ShadedColumnsMatchTheLinesOneByOne) {
  // Wider than two blocks of columns, so a partial block follows whole ones.
  constexpr int w = 150, h = 9, n = 200;
  uint32_t top[n], bottom[n];
  uint32_t seed = 7;
  for (int i = 0; i < n; i++) {
    seed = seed * 1664525u + 1013904223u;
    top[i] = seed >> 8;
    bottom[i] = i % 5 == 0 ? top[i] : (seed * 69069u) >> 8;  // some columns of one colour
  }
  // Replaces two random pairs with the steepest ramps, one rising and one falling in all channels.
  top[3] = 0x000000, bottom[3] = 0xFFFFFF;
  top[4] = 0xFFFFFF, bottom[4] = 0x000000;
  const struct {
    int x, y1, y2, count;
  } cases[] = {
      {0, 0, h - 1, w},       {0, h - 1, 0, w},        {0, -4, h + 6, n},
      {-30, h + 2, -7, 120},  {-n, 0, h - 1, n},       {w, 0, h - 1, 5},
      {w - 3, 2, 5, 64},      {17, 4, 4, 70},          {5, -1, -1, 20},
      {0, -50, -1, w},        {1, -100000, 90000, 65}, {-5, 70001, -80003, 130},
      {INT_MAX - 2, 0, 3, 3}, {INT_MIN, 0, 3, n},      {0, 3, 2, 0},
  };
  for (const auto& c : cases) {
    Img fast(w, h), ref(w, h);
    fill_noise(fast, 99);
    fill_noise(ref, 99);
    imgfx_shade_columns(fast.p, c.x, c.y1, top, c.y2, bottom, c.count);
    for (int i = 0; i < c.count; i++) {
      // Added in 64 bits so that the sum cannot overflow. The case starting at INT_MAX - 2 has
      // three columns and ends exactly at INT_MAX.
      const int64_t x = int64_t{c.x} + i;
      if (x >= INT_MIN && x <= INT_MAX)
        imgfx_shade_line_reference(ref.p, static_cast<int>(x), c.y1, top[i], static_cast<int>(x), c.y2, bottom[i]);
    }
    ASSERT_EQ(fast.all(), ref.all()) << c.x << " " << c.y1 << " -> " << c.y2 << " x" << c.count;
  }
  Img img(2, 2);
  // A missing colour array must leave the picture as it was, which the check below confirms.
  imgfx_shade_columns(img.p, 0, 0, nullptr, 1, bottom, 2);
  imgfx_shade_columns(nullptr, 0, 0, top, 1, bottom, 2);
  EXPECT_EQ(img.all(), Pixels(4, 0));
}

constexpr uint32_t A = 1, B = 2, C = 3, D = 4, E = 5;

// Pixel x takes the old pixel x + dx where that exists, and the others keep their value: dx = 2
// turns ABCDE into CDE followed by the old DE. A shift of the full width or more changes nothing,
// and INT_MIN must work although its negation does not fit an int.
TEST(ImgfxShift, RowsSmearTheirVacatedEnd) {
  struct Case {
    int dx;
    Pixels want;
  } cases[] = {
      {2, {C, D, E, D, E}},  {-2, {A, B, A, B, C}},      {0, {A, B, C, D, E}}, {5, {A, B, C, D, E}},
      {-5, {A, B, C, D, E}}, {INT_MIN, {A, B, C, D, E}}, {4, {E, B, C, D, E}},
  };
  for (const Case& c : cases) {
    Img img(5, 2, {A, B, C, D, E, A, B, C, D, E});
    imgfx_shift_row(img.p, 1, c.dx);
    EXPECT_EQ(Pixels(img.p->pixels + 5, img.p->pixels + 10), c.want) << c.dx;
    // Row 0 holds the same letters and must not change, so a shift that spills over the row's
    // start is noticed.
    EXPECT_EQ(Pixels(img.p->pixels, img.p->pixels + 5), (Pixels{A, B, C, D, E}));
    imgfx_shift_row(img.p, 2, c.dx);  // rows outside: nothing
    imgfx_shift_row(img.p, -1, c.dx);
  }
  Img img(5, 2, {A, B, C, D, E, A, B, C, D, E});
  imgfx_shift_x(img.p, 2);
  EXPECT_EQ(img.all(), (Pixels{C, D, E, D, E, C, D, E, D, E}));
  imgfx_shift_row(nullptr, 0, 1);
}

// Row y takes the old row y + dy. With dy = -2 only row 2 has a source, so A, B, C becomes A, B,
// A.
TEST(ImgfxShift, WholeRowsMoveAndTheVacatedRowsStay) {
  struct Case {
    int dy;
    Pixels want;
  } cases[] = {
      {1, {B, C, C}}, {-1, {A, A, B}}, {-2, {A, B, A}}, {3, {A, B, C}}, {INT_MIN, {A, B, C}},
  };
  for (const Case& c : cases) {
    Img img(2, 3, {A, A, B, B, C, C});
    imgfx_shift_y(img.p, c.dy);
    Pixels col;
    for (int y = 0; y < 3; y++) {
      EXPECT_EQ(img.at(0, y), img.at(1, y));
      col.push_back(img.at(0, y));
    }
    EXPECT_EQ(col, c.want) << c.dy;
  }
  Img img(3, 2, {A, B, C, D, E, A});
  // The row shift gives BCC and EAA; then dy = -1 copies row 0 over row 1, and row 0 stays.
  imgfx_shift(img.p, 1, -1);
  EXPECT_EQ(img.all(), (Pixels{B, C, C, B, C, C}));
  imgfx_shift(nullptr, 1, 1);
}

TEST(ImgfxRoll, WrapsAroundBothAxes) {
  struct Case {
    int dx;
    Pixels want;
  } cases[] = {{1, {B, C, D, A}}, {-1, {D, A, B, C}}, {0, {A, B, C, D}}, {5, {B, C, D, A}}, {-4, {A, B, C, D}}};
  // Offsets count modulo the width: on four pixels 5 acts like 1 and -4 like 0.
  for (const Case& c : cases) {
    Img img(4, 1, {A, B, C, D}), scratch(4, 1);
    imgfx_roll(img.p, scratch.p, c.dx, 0);
    EXPECT_EQ(img.all(), c.want) << c.dx;
  }
  // I'(x, y) = I((x + dx) mod W, (y + dy) mod H) on a picture with distinct pixels.
  for (int dx : {-3, -1, 0, 2}) {
    for (int dy : {-2, 0, 1, 2}) {
      Img img(4, 3), scratch(4, 3), orig(4, 3);
      for (int i = 0; i < 12; i++) img.p->pixels[i] = orig.p->pixels[i] = static_cast<uint32_t>(i + 1);
      imgfx_roll(img.p, scratch.p, dx, dy);
      // The remainder in C++ keeps the sign of its left side, so the expected index adds the size
      // and reduces again: x = 0 with dx = -3 gives -3, then 1.
      for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++)
          ASSERT_EQ(img.at(x, y), orig.at(((x + dx) % 4 + 4) % 4, ((y + dy) % 3 + 3) % 3)) << dx << "," << dy;
    }
  }
  // The scratch image must match the picture's size. With three pixels against four the roll does
  // nothing.
  Img img(4, 1, {A, B, C, D}), other(3, 1);
  imgfx_roll(img.p, other.p, 1, 0);
  EXPECT_EQ(img.all(), (Pixels{A, B, C, D}));
  imgfx_roll(img.p, nullptr, 1, 0);
  imgfx_roll(nullptr, other.p, 1, 0);
  // Here the picture serves as its own scratch, so no pixels are checked afterwards; the call only
  // has to return with extreme offsets.
  imgfx_roll(img.p, img.p, INT_MIN, INT_MAX);  // defined, if meaningless
}

}  // namespace
