#include "gfx/lfont.h"

#include <gtest/gtest.h>

#include <string>

#include "core/list.h"
#include "core/random.h"
#include "gfx/img.h"
#include "gfx/obj2d.h"

namespace {

constexpr int null_code = 7;

// 256 glyphs in white: each hex digit's glyph is a 2-pixel dash (0, c - 40)-(1, c - 40),
// so a drawn digit is told by its row; item 7 is null, all others are empty.
std::string font_text() {
  std::string t = "color $FFFFFF\n";
  for (int c = 0; c < 256; ++c) {
    if (c == null_code) {
      t += "}\n";
    } else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) {
      t += "{ s 0 " + std::to_string(c - 40) + " 1 " + std::to_string(c - 40) + " }\n";
    } else {
      t += "{ }\n";
    }
  }
  return t;
}

struct Pen : testing::Test {
  LIST* glyphs = obj2d_parse(font_text().c_str());
  LFONT* pen = lfont_new();
  IMG* img = img_new();
  void SetUp() override {
    ASSERT_EQ(glyphs->count, 256);
    img_resize(img, 256, 128);
    pen->glyphs = glyphs;
    pen->target = img;
  }
  void TearDown() override {
    lfont_free(&pen);
    obj2d_list_free(&glyphs);
    img_free(&img);
  }
  OBJ2D* glyph(int c) { return static_cast<OBJ2D*>(list_get(glyphs, c)); }
  // The digit character drawn with its dash at column x, or 0 if none.
  int digit_at(int x, int sy = 1) {
    for (int c = '0'; c <= 'F'; ++c) {
      if (img_get_pixel(img, x, (c - 40) * sy) != 0) return c;
    }
    return 0;
  }
};

TEST_F(Pen, NewHasDefaults) {
  LFONT* p = lfont_new();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->position->x, 0);
  EXPECT_EQ(p->advance->x, 16);
  EXPECT_EQ(p->advance->y, 16);
  EXPECT_EQ(p->scale->x, 1);
  EXPECT_EQ(p->scale->y, 1);
  EXPECT_EQ(p->glyphs, nullptr);
  lfont_free(&p);
  EXPECT_EQ(p, nullptr);
}

TEST_F(Pen, HexDigitsHighFirstAndAdvance) {
  lfont_put_hex8(pen, 0x13C);  // low byte only
  EXPECT_EQ(digit_at(0), '3');
  EXPECT_EQ(digit_at(16), 'C');
  EXPECT_EQ(pen->position->x, 32);
  EXPECT_EQ(pen->character, 'C');

  img_clear(img, 0);
  pen->position->x = 0;
  lfont_put_hex32(pen, 0x12AB);
  const char* expected = "000012AB";
  for (int i = 0; i < 8; ++i) EXPECT_EQ(digit_at(16 * i), expected[i]) << i;
  EXPECT_EQ(pen->position->x, 128);

  img_clear(img, 0);
  pen->position->x = 0;
  lfont_put_hex16(pen, -2);  // 0xFFFE
  EXPECT_EQ(digit_at(0), 'F');
  EXPECT_EQ(digit_at(48), 'E');
}

TEST_F(Pen, ScaleMultipliesGlyphAndAdvance) {
  pen->scale->x = 2;
  pen->scale->y = 3;
  pen->character = '1';
  lfont_put_char(pen);
  EXPECT_EQ(pen->position->x, 32);
  EXPECT_EQ(pen->position->y, 0);
  EXPECT_EQ(img_get_pixel(img, 2, 9 * 3), 0xFFFFFFu);  // (1, 9) scaled to (2, 27)
  // The glyph keeps the pen's attributes.
  EXPECT_EQ(glyph('1')->scale->x, 2);
  EXPECT_EQ(glyph('1')->position->x, 0);

  pen->scale->x = -1;  // mirrored, advancing to the left
  pen->scale->y = 1;
  pen->position->x = 100;
  lfont_put_char(pen);
  EXPECT_EQ(pen->position->x, 84);
  EXPECT_EQ(img_get_pixel(img, 99, 9), 0xFFFFFFu);
  EXPECT_EQ(img_get_pixel(img, 101, 9), 0u);
}

TEST_F(Pen, MissingGlyphsAndTargets) {
  struct Case {
    int code;
    int advance;
  } cases[] = {
      {' ', 16}, {200, 16}, {255, 16},       // empty glyphs advance
      {256, 0},  {-1, 0},   {null_code, 0},  // no glyph: no move
  };
  for (const auto& c : cases) {
    pen->position->x = 50;
    pen->character = c.code;
    lfont_put_char(pen);
    EXPECT_EQ(pen->position->x, 50 + c.advance) << c.code;
  }
  pen->target = nullptr;  // reported by the drawing, but the pen moves on
  pen->character = 'A';
  lfont_put_char(pen);
  EXPECT_EQ(pen->position->x, 66);
  lfont_put_char(nullptr);
  lfont_put_hex8(nullptr, 1);
  lfont_set_colour(nullptr, 1);
  LFONT* bare = lfont_new();
  lfont_put_char(bare);  // no glyph list
  EXPECT_EQ(bare->position->x, 0);
  lfont_free(&bare);
}

TEST_F(Pen, RandomLightColourStaysOnTheGlyph) {
  random_seed(273880913);  // first raw draw 10065 = 0x2751
  pen->character = 256;
  lfont_put_char_random_colour(pen);  // no glyph: no draw from the generator
  pen->character = 'A';
  lfont_put_char_random_colour(pen);
  EXPECT_EQ(glyph('A')->colour, 0x80A7D1u);
  EXPECT_EQ(img_get_pixel(img, 0, 'A' - 40), 0x80A7D1u);
  EXPECT_EQ(random_raw(), 24392);
  pen->position->x = 40;
  lfont_put_char(pen);
  EXPECT_EQ(img_get_pixel(img, 41, 'A' - 40), 0x80A7D1u);
}

TEST_F(Pen, SetColourRecoloursEveryGlyph) {
  lfont_set_colour(pen, 0x102030);  // the null item is skipped
  for (int c : {int{'0'}, int{'F'}, int{' '}, 255}) {
    OBJ2D* g = glyph(c);
    EXPECT_EQ(g->colour, 0x102030u);
    for (int i = 0; i < g->points->count; ++i) {
      EXPECT_EQ(static_cast<VEC2D*>(list_get(g->points, i))->colour, 0x102030u);
    }
  }
  pen->character = '9';
  lfont_put_char(pen);
  EXPECT_EQ(img_get_pixel(img, 1, '9' - 40), 0x102030u);
  lfont_set_char_colour(pen, 0x405060);  // the pen's character only
  EXPECT_EQ(glyph('9')->colour, 0x405060u);
  EXPECT_EQ(static_cast<VEC2D*>(list_get(glyph('9')->points, 0))->colour, 0x405060u);
  EXPECT_EQ(glyph('8')->colour, 0x102030u);
}

}  // namespace
