/*
 * Checks the wave logo by its fields and by the pixels it leaves: creation from random draws,
 * stepping of the phase, and drawing of the letters through a pen. The drawing tests build a
 * Fixture for the glyphs, pen and image, take a logo from make_logo with its random settings
 * overwritten, draw, and then look for lit pixels. Since a visible glyph is one pixel at its
 * origin, that pixel gives the exact place of its letter. The logo borrows the pen and the images,
 * so the tests free it separately.
 */
#include "gfx/logofly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/list.h"
#include "core/random.h"
#include "core/sine.h"
#include "gfx/img.h"
#include "gfx/lfont.h"
#include "gfx/obj2d.h"

namespace {

// A pen whose glyphs 33 .. 127 are one pixel at the glyph's origin and whose
// other codes are empty, drawing into a 128 x 160 image.
struct Fixture {
  LIST* glyphs = nullptr;
  LFONT* pen = nullptr;
  IMG* img = nullptr;

  Fixture() {
    std::string text;
    // Item c of the parsed list serves character code c, so the codes without a shape still need
    // an empty object; leaving one out would shift the glyphs after it.
    for (int c = 0; c < 256; c++) text += (c > 32 && c < 128) ? "{ s 0, 0, 0, 0 }\n" : "{ }\n";
    glyphs = obj2d_parse(text.c_str());
    pen = lfont_new();
    pen->glyphs = glyphs;
    img = img_new();
    img_resize(img, 128, 160);
    pen->target = img;
  }
  ~Fixture() {
    lfont_free(&pen);
    obj2d_list_free(&glyphs);
    img_free(&img);
  }

  // The row of the lit pixel in column x, or -1.
  int row_at(int x) const {
    // The scan below does not stop at a hit, so that a second pixel in the column fails the test
    // instead of passing unseen.
    int row = -1;
    // The scan goes on after a hit, so a second pixel in the column fails the test instead of
    // passing unseen.
    for (int y = 0; y < img->height; y++)
      if (img_get_pixel(img, x, y)) {
        EXPECT_EQ(row, -1) << "one pixel per column";
        row = y;
      }
    return row;
  }
  int lit() const {
    int n = 0;
    for (int i = 0; i < img->width * img->height; i++) n += img->pixels[i] != 0;
    return n;
  }
};

LOGOFLY* make_logo(Fixture& f) {
  LOGOFLY* logo = logofly_new();
  logo->pen = f.pen;
  logo->target = f.img;
  logo->x = 10;
  logo->y = 140;
  logo->spacing = 0;
  logo->amplitude = 100;
  return logo;
}

TEST(LogoFly, NewDrawsThreeRndValuesInOrder) {
  random_seed(273880913);
  const int a = rnd(), b = rnd(), c = rnd();
  // This draw marks where the generator stands after three rnd calls. Meeting the same value after
  // logofly_new shows that creation consumed exactly as much.
  const int next = random_raw();
  random_seed(273880913);
  LOGOFLY* logo = logofly_new();
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(random_raw(), next);
  EXPECT_EQ(logo->phase_speed, a % 24 + 8);
  EXPECT_EQ(logo->spacing, b % 8 + 1);
  EXPECT_EQ(logo->amplitude, c % 100 + 16);
  EXPECT_EQ(logo->phase, 0);
  EXPECT_EQ(logo->x, 0);
  EXPECT_EQ(logo->y, 0);
  EXPECT_EQ(logo->reserved0, 0);
  EXPECT_EQ(logo->reserved1, 256);
  EXPECT_EQ(logo->reserved2, 256);
  EXPECT_EQ(logo->reserved3, 256);
  EXPECT_EQ(logo->colour, 0xFFFFFFu);
  EXPECT_STREQ(logo->text, "ZELT");
  EXPECT_EQ(logo->pen, nullptr);
  EXPECT_EQ(logo->target, nullptr);

  // Values that differ from the defaults, so that the checks below can tell a reset by
  // logofly_randomize from fields left alone.
  logo->phase = 77;
  logo->colour = 1;
  logo->text = "other";
  random_seed(5);
  const int d = rnd(), e = rnd(), g = rnd();
  random_seed(5);
  logofly_randomize(logo);
  EXPECT_EQ(logo->phase, 0);
  EXPECT_EQ(logo->phase_speed, d % 24 + 8);
  EXPECT_EQ(logo->spacing, e % 8 + 1);
  EXPECT_EQ(logo->amplitude, g % 100 + 16);
  EXPECT_EQ(logo->colour, 0xFFFFFFu);
  EXPECT_STREQ(logo->text, "ZELT");
  logofly_free(&logo);
  EXPECT_EQ(logo, nullptr);
}

TEST(LogoFly, StepKeepsPhaseInTheHalfTable) {
  LOGOFLY* logo = logofly_new();
  logo->phase_speed = 20;
  // 26 steps of 20 make 520, which wraps at 512 to 8.
  for (int i = 0; i < 26; i++) logofly_step(logo);
  EXPECT_EQ(logo->phase, 8);
  logo->phase = 0;
  logo->phase_speed = -3;
  logofly_step(logo);
  EXPECT_EQ(logo->phase, 509);
  logofly_free(&logo);
}

// Letter i reads table entry (phase + i * spacing) modulo 512 and rises by (entry * amplitude) >>
// 15. With phase 450 and spacing 100 the sums 550, 650 and 750 wrap to 38, 138 and 238.
TEST(LogoFly, LettersRiseByTheirOwnPhase) {
  struct Case {
    int32_t phase, spacing, amplitude;
    std::vector<int> rows;  // of the four letters, base line 140
  };
  const Case cases[] = {
      {0, 0, 100, {140, 140, 140, 140}},  // entry 0 sits on the base line
      {256, 0, 100, {41, 41, 41, 41}},    // (32766 * 100) >> 15 = 99
      {450,
       100,
       100,
       {140 - (sine_table[450] * 100 >> 15), 140 - (sine_table[38] * 100 >> 15), 140 - (sine_table[138] * 100 >> 15),
        140 - (sine_table[238] * 100 >> 15)}},
      {1, 255, 16, {140, 140 - 15, 140, 140 - 15}},  // entries 1, 256, 511 (0), 254
  };
  for (const Case& k : cases) {
    Fixture f;
    LOGOFLY* logo = make_logo(f);
    logo->phase = k.phase;
    logo->spacing = k.spacing;
    logo->amplitude = k.amplitude;
    logofly_draw(logo);
    for (int i = 0; i < 4; i++) EXPECT_EQ(f.row_at(10 + 16 * i), k.rows[i]) << "phase " << k.phase << " letter " << i;
    EXPECT_EQ(f.lit(), 4);
    EXPECT_EQ(logo->phase, k.phase) << "drawing does not move the wave";
    logofly_free(&logo);
  }
}

TEST(LogoFly, DrawPreparesThePenAndColoursEveryGlyph) {
  Fixture f;
  LOGOFLY* logo = make_logo(f);
  logo->colour = 0x3366CC;
  // Leftover pen state that would turn, stretch or shift the letters if drawing did not set it
  // first.
  f.pen->angle = 100;
  f.pen->scale->x = 2;
  f.pen->scale->y = 3;
  f.pen->position->x = 77;
  logofly_draw(logo);
  EXPECT_EQ(f.pen->angle, 0);
  EXPECT_EQ(f.pen->scale->x, 1);
  EXPECT_EQ(f.pen->scale->y, 1);
  // The pen moves on by 16 after a letter, the last one included, so it ends at 74.
  EXPECT_EQ(f.pen->position->x, 10 + 4 * 16);
  for (int i = 0; i < 4; i++) EXPECT_EQ(img_get_pixel(f.img, 10 + 16 * i, 140), 0x3366CCu);
  // A glyph that the text does not use takes the colour too.
  const OBJ2D* a = static_cast<const OBJ2D*>(list_get(f.glyphs, 'A'));
  EXPECT_EQ(a->colour, 0x3366CCu);
  logofly_free(&logo);
}

TEST(LogoFly, TextIsCutAfterFortyLetters) {
  struct Case {
    std::string text;
    int lit;
  };
  const Case cases[] = {{"", 0}, {std::string(40, 'A'), 40}, {std::string(45, 'B'), 40}, {"A B", 2}};
  for (const Case& k : cases) {
    Fixture f;
    IMG* wide = img_new();
    // 45 letters need 720 columns, so in 800 the five missing ones are due to the limit on the
    // text and not to the image edge.
    img_resize(wide, 800, 160);
    f.pen->target = wide;
    LOGOFLY* logo = make_logo(f);
    logo->x = 0;
    logo->text = k.text.c_str();
    logofly_draw(logo);
    int n = 0;
    for (int i = 0; i < 800 * 160; i++) n += wide->pixels[i] != 0;
    EXPECT_EQ(n, k.lit) << '"' << k.text << '"';
    logofly_free(&logo);
    img_free(&wide);
  }
}

TEST(LogoFly, LettersGoIntoThePensTargetOnceATargetIsSet) {
  Fixture f;
  IMG* other = img_new();
  LOGOFLY* logo = make_logo(f);
  // The logo's own target only has to be set; the pixels still land in the image that the pen
  // points to.
  logo->target = other;
  logofly_draw(logo);
  EXPECT_EQ(f.lit(), 4);
  for (int i = 0; i < 256; i++) EXPECT_EQ(other->pixels[i], 0u);

  img_clear(f.img, 0);
  // From here one of target, pen and text is missing at a time, the previous one being put back
  // first, so a draw that ignored any of them would light pixels.
  logo->target = nullptr;
  logofly_draw(logo);
  logo->target = f.img;
  logo->pen = nullptr;
  logofly_draw(logo);
  logo->pen = f.pen;
  logo->text = nullptr;
  logofly_draw(logo);
  EXPECT_EQ(f.lit(), 0);

  logofly_draw(nullptr);
  logofly_step(nullptr);
  logofly_randomize(nullptr);
  logofly_free(nullptr);
  // Two different nulls for logofly_free: no pointer to clear at all, as above, and a pointer that
  // is already null.
  LOGOFLY* none = nullptr;
  logofly_free(&none);
  logofly_free(&logo);
  img_free(&other);
}

}  // namespace
