/*
 * Drives a text scroller built from a font, a target image and a cursor that walks round the text.
 * The scroll's position is a pair: the cursor index picks the first character and the offset says
 * how many pixels of it lie left of the target. Stepping changes that pair by the speed, and
 * drawing lays glyphs from it across the width. A font whose cells hold their own character code
 * as a colour lets the tests read the drawn text back from the pixels.
 */
#include "gfx/scroll.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gfx/font.h"
#include "gfx/img.h"
#include "image_fixture.h"

namespace {

// A pen of 4 x 2 cells over a 16-pixel-wide picture; the cell of code c is
// filled with the colour c + 1, for codes 0 .. 127.
FONT* numbered_font() {
  // Four cells fit in a picture row, so code 5 lands at x = 20 % 16 = 4, y = 20 / 16 * 2 = 2.
  // Colour c + 1 keeps code 0 apart from the empty colour 0. The picture stays attached to the
  // font, and the tests free only the font.
  FONT* f = font_new();
  f->cell.width = 4;
  f->cell.height = 2;
  f->cell.depth = 9;
  IMG* picture = make_image(16, 64);
  for (int c = 0; c < 128; c++) img_fill_rect(picture, (c * 4) % 16, (c * 4) / 16 * 2, 4, 2, c + 1);
  f->picture = picture;
  return f;
}

// The characters seen along row 0 of the target, one per column ('.' for none).
std::string row_text(const IMG* img) {
  std::string s;
  for (int x = 0; x < img->width; x++) {
    const uint32_t p = img_get_pixel(img, x, 0);
    // Undoes the c + 1 of the font: colour 66 reads back as code 65, 'A'.
    s += p ? static_cast<char>(p - 1) : '.';
  }
  return s;
}

TEST(Scroll, NewScrollsItsDefaultTextButDrawsNothing) {
  SCROLL* s = scroll_new();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->cursor, nullptr);
  EXPECT_STREQ(s->cursor->text, "A scroll's default text. ");
  EXPECT_EQ(s->cursor->length, 25);
  EXPECT_EQ(s->speed, 1);
  EXPECT_EQ(s->offset, 0);
  EXPECT_EQ(s->text, nullptr);
  EXPECT_EQ(s->font, nullptr);

  FONT* f = numbered_font();
  IMG* img = make_image(8, 2);
  // Font, image, width and cursor are now all present; s->text is still null, and neither drawing
  // nor stepping has an effect.
  s->font = f;
  s->image = img;
  s->width = 8;
  scroll_draw(s);
  scroll_step(s);
  EXPECT_EQ(row_text(img), "........");
  EXPECT_EQ(s->offset, 0);
  scroll_free(&s);
  EXPECT_EQ(s, nullptr);
  font_free(&f);
  img_free(&img);
}

TEST(Scroll, SetAttachesAndRestarts) {
  SCROLL* s = scroll_new();
  FONT* f = numbered_font();
  IMG* img = make_image(30, 2);
  // Values unlike the defaults show what attaching resets (x, y) and what it keeps (speed,
  // offset).
  s->speed = 3;
  s->offset = 2;
  s->x = 5;
  s->y = 6;
  const char* text = "HELLO";
  scroll_set(s, text, f, img);
  // These compare addresses: the scroll and its cursor keep the caller's pointer, so the text has
  // to outlive their use of it.
  EXPECT_EQ(s->text, text);
  EXPECT_EQ(s->cursor->text, text);
  EXPECT_EQ(s->cursor->length, 5);
  EXPECT_EQ(s->cursor->index, 0);
  EXPECT_EQ(s->font, f);
  EXPECT_EQ(s->image, img);
  EXPECT_EQ(s->width, 30);
  // These two take the font's cell height and depth.
  EXPECT_EQ(s->reserved1, 2);
  EXPECT_EQ(s->reserved2, 9);
  EXPECT_EQ(s->x, 0);
  EXPECT_EQ(s->y, 0);
  EXPECT_EQ(s->speed, 3);
  EXPECT_EQ(s->offset, 2);

  // One argument is null in each round, and the call is refused as a whole: the old text stays
  // attached.
  for (int missing = 0; missing < 3; missing++) {
    scroll_set(s, missing == 0 ? nullptr : "X", missing == 1 ? nullptr : f, missing == 2 ? nullptr : img);
    EXPECT_EQ(s->text, text);
  }
  scroll_set(nullptr, "X", f, img);
  scroll_free(&s);
  font_free(&f);
  img_free(&img);
}

TEST(Scroll, StepMovesOffsetAndCursor) {
  struct Case {
    int32_t speed;
    std::vector<std::pair<int32_t, int32_t>> offset_and_index;  // after each step
  };
  // With 16-pixel cells, speed 40 moves 2 cells and 8 pixels; the next step reaches 48, which is 3
  // more cells and offset 0, so index 5. Backwards, -4 becomes offset 12 in the previous
  // character, and index -1 wraps to 9. In the last case index 8 at offset 16 shows the same view
  // as index 9 at offset 0.
  const Case cases[] = {
      {4, {{4, 0}, {8, 0}, {12, 0}, {0, 1}, {4, 1}}},
      {40, {{8, 2}, {0, 5}}},
      {-4, {{12, 9}, {8, 9}, {4, 9}, {0, 9}, {12, 8}}},
      {-40, {{8, 7}}},
      {16, {{0, 1}}},
      {-16, {{16, 8}, {0, 8}}},  // a whole cell back leaves the offset at the cell width
  };
  FONT* f = numbered_font();
  f->cell.width = 16;
  IMG* img = make_image(64, 2);
  for (const Case& k : cases) {
    SCROLL* s = scroll_new();
    scroll_set(s, "0123456789", f, img);
    s->speed = k.speed;
    for (size_t i = 0; i < k.offset_and_index.size(); i++) {
      scroll_step(s);
      EXPECT_EQ(s->offset, k.offset_and_index[i].first) << "speed " << k.speed << " step " << i;
      EXPECT_EQ(s->cursor->index, k.offset_and_index[i].second) << "speed " << k.speed << " step " << i;
    }
    scroll_free(&s);
  }
  font_free(&f);
  img_free(&img);
}

TEST(Scroll, DrawCoversTheTargetAndKeepsTheCursor) {
  FONT* f = numbered_font();
  IMG* img = make_image(10, 2);
  SCROLL* s = scroll_new();
  scroll_set(s, "ABC", f, img);
  s->cursor->index = 2;
  s->offset = 1;
  scroll_draw(s);
  // Four glyphs from column -1: C A B C, the last one outside.
  EXPECT_EQ(row_text(img), "CCCAAAABBB");
  EXPECT_EQ(s->cursor->index, 2);
  // The glyph count is width / cell width + 2, here 10 / 4 + 2 = 4, enough to fill the right edge
  // when the first glyph is partly hidden. The font's pen is left after the last glyph.
  EXPECT_EQ(f->position.x, -1 + 4 * 4);
  EXPECT_EQ(f->position.y, 0);
  EXPECT_EQ(f->target, img);

  // 288 columns of 16-pixel cells take 20 glyphs.
  IMG* strip = make_image(288, 16);
  f->cell.width = 16;
  // Attaching again restarts the cursor, which stood at 2.
  scroll_set(s, "ABC", f, strip);
  s->offset = 5;
  scroll_draw(s);
  EXPECT_EQ(f->position.x, -5 + 20 * 16);
  // Twenty glyphs of a three-letter text would leave the index at 20 % 3 = 2 if drawing did not
  // put it back.
  EXPECT_EQ(s->cursor->index, 0);
  scroll_free(&s);
  font_free(&f);
  img_free(&img);
  img_free(&strip);
}

TEST(Scroll, DrawsEveryByteAsASignedCode) {
  FONT* f = numbered_font();
  IMG* img = make_image(4, 2);
  SCROLL* s = scroll_new();
  const char text[] = "\xC8\n";
  scroll_set(s, text, f, img);
  scroll_draw(s);  // three glyphs: 0xC8, line feed, 0xC8
  // 0xC8 is 200, which as a signed byte is 200 - 256 = -56. The font still holds the code of the
  // last glyph drawn.
  EXPECT_EQ(f->character, -56);
  s->cursor->index = 1;
  scroll_draw(s);
  EXPECT_EQ(img_get_pixel(img, 0, 0), 10u + 1);  // a line feed draws cell 10
  scroll_free(&s);
  font_free(&f);
  img_free(&img);
}

TEST(Scroll, RefusesMissingPartsAndZeroCellWidth) {
  FONT* f = numbered_font();
  IMG* img = make_image(8, 2);
  SCROLL* s = scroll_new();
  scroll_set(s, "AB", f, img);
  // A nonzero speed makes the later offset checks meaningful: a step that ran would leave 3.
  s->speed = 3;
  scroll_step(nullptr);
  scroll_draw(nullptr);
  scroll_free(nullptr);
  SCROLL* none = nullptr;
  scroll_free(&none);

  f->cell.width = 0;  // the divisor of offset and glyph count
  scroll_step(s);
  scroll_draw(s);
  EXPECT_EQ(s->offset, 0);
  EXPECT_EQ(row_text(img), "........");

  f->cell.width = 4;
  // Each part is put back before the next is taken away, so a single one is missing at a time, and
  // scroll_free finally gets a complete record.
  FONT* pen = s->font;
  s->font = nullptr;
  scroll_step(s);
  scroll_draw(s);
  s->font = pen;
  IMG* target = s->image;
  s->image = nullptr;
  scroll_draw(s);
  s->image = target;
  CURSOR* cursor = s->cursor;
  s->cursor = nullptr;
  scroll_step(s);
  scroll_draw(s);
  s->cursor = cursor;
  EXPECT_EQ(s->offset, 0);
  EXPECT_EQ(row_text(img), "........");
  scroll_free(&s);
  font_free(&f);
  img_free(&img);
}

}  // namespace
