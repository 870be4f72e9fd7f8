/*
 * Checks a pen that copies character cells from a picture to a target and moves right by one cell
 * width. The sheet encodes the character code in the pixel colour, so a single target pixel tells
 * which cell was drawn. Strings and hex numbers are tested through the same pixels and the pen's
 * final position.
 */
#include "gfx/font.h"

#include <gtest/gtest.h>

#include "gfx/img.h"

namespace {

// A 256 x 256 sheet of 16 x 16 cells: every pixel of the cell of code c holds
// c + 1, except the cell's top-left pixel, which is 0 (transparent).
IMG* sheet() {
  IMG* img = img_new();
  img_resize(img, 256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      // Cells are numbered row by row, 16 to a row. Storing c + 1 keeps code 0 distinct from a
      // transparent pixel.
      const int c = (y / 16) * 16 + x / 16;
      img_set_pixel(img, x, y, (x % 16 == 0 && y % 16 == 0) ? 0u : static_cast<uint32_t>(c + 1));
    }
  }
  return img;
}

// The test framework builds a new fixture for each test, so pen and target start fresh and changes
// to them do not carry over.
struct Font : testing::Test {
  FONT* pen = font_new();
  IMG* target = img_new();
  void SetUp() override {
    pen->picture = sheet();
    pen->cell.width = 16;
    pen->cell.height = 16;
    img_resize(target, 128, 64);
    // No cell of the sheet holds this colour, as its values end at 256, so it marks pixels that
    // were left alone.
    img_clear(target, 0xEEEEEE);
    pen->target = target;
  }
  void TearDown() override {
    font_free(&pen);
    img_free(&target);
  }
  uint32_t at(int x, int y) { return img_get_pixel(target, x, y); }
};

TEST_F(Font, NewHasSixBySixCells) {
  FONT* f = font_new();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->cell.width, 6);
  EXPECT_EQ(f->cell.height, 6);
  EXPECT_EQ(f->position.x, 0);
  EXPECT_EQ(f->picture, nullptr);
  font_free(&f);
  EXPECT_EQ(f, nullptr);
}

TEST_F(Font, CopiesTheCellWithBlackTransparent) {
  pen->character = 'A';  // from (16, 64)
  pen->position.x = 10;
  pen->position.y = 20;
  font_put_char(pen);
  EXPECT_EQ(at(10, 20), 0xEEEEEEu);  // the cell's black corner leaves the target
  EXPECT_EQ(at(11, 20), 66u);
  EXPECT_EQ(at(25, 35), 66u);
  EXPECT_EQ(at(26, 35), 0xEEEEEEu);
  EXPECT_EQ(pen->position.x, 26);
  EXPECT_EQ(pen->position.y, 20);
  pen->character = 0;
  font_put_char(pen);
  EXPECT_EQ(at(27, 20), 1u);
}

TEST_F(Font, AddressingFollowsCellWidthAcrossThePicture) {
  pen->cell.width = 6;
  pen->cell.height = 6;
  // The cell starts at 50 * 6 = 300 along an endless strip: 300 % 256 = 44 is the column, and 300
  // / 256 = 1 is the cell row, which starts at pixel row 6.
  pen->character = 50;  // a = 300: (44, 6)
  font_put_char(pen);
  EXPECT_EQ(at(0, 0), img_get_pixel(pen->picture, 44, 6));
  EXPECT_EQ(at(5, 5), img_get_pixel(pen->picture, 49, 11));
  EXPECT_EQ(pen->position.x, 6);
}

TEST_F(Font, StringsStopAtLineFeedAndHexPrintsTwoDigits) {
  // The line feed ends the string without moving the pen, so two cells of 16 leave it at 32 and B
  // is not drawn.
  font_put_string(pen, "A\xC1\nB");
  EXPECT_EQ(at(1, 1), 66u);
  EXPECT_EQ(at(17, 1), 0xC1u + 1);  // bytes read as 0..255
  EXPECT_EQ(pen->position.x, 32);
  EXPECT_EQ(at(33, 1), 0xEEEEEEu);

  pen->position.x = 0;
  pen->position.y = 32;
  // Only the low eight bits count, so 0x1FF prints as FF.
  font_put_hex8(pen, 0x1FF);
  EXPECT_EQ(at(1, 33), 'F' + 1u);
  EXPECT_EQ(at(17, 33), 'F' + 1u);
  EXPECT_EQ(pen->position.x, 32);
  pen->position.x = 0;
  font_put_hex8(pen, 0x0A);
  EXPECT_EQ(at(1, 33), '0' + 1u);
  EXPECT_EQ(at(17, 33), 'A' + 1u);
}

TEST_F(Font, CellsOutsideThePictureDrawNothingButAdvance) {
  // Code 256 is the first past the sheet: 256 * 16 / 256 = 16 cell rows put it at pixel row 256,
  // just below the last one. The pen still advances.
  for (int code : {256, 4000, -1}) {
    img_clear(target, 0xEEEEEE);
    pen->position.x = 0;
    pen->character = code;
    font_put_char(pen);
    EXPECT_EQ(pen->position.x, 16) << code;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) ASSERT_EQ(at(x, y), 0xEEEEEEu) << code;
    }
  }
}

TEST_F(Font, FailuresDoNothing) {
  // The picture's width is the divisor in the cell address, so at 0 the call must give up before
  // it moves the pen.
  pen->picture->width = 0;  // no cells to address
  font_put_char(pen);
  EXPECT_EQ(pen->position.x, 0);
  pen->picture->width = 256;
  font_put_string(pen, nullptr);
  EXPECT_EQ(pen->position.x, 0);
  font_put_char(nullptr);
  font_put_hex8(nullptr, 1);
  FONT* bare = font_new();
  font_put_char(bare);  // no picture
  EXPECT_EQ(bare->position.x, 0);
  font_free(&bare);
  pen->target = nullptr;  // reported by the image module; the pen still moves
  font_put_char(pen);
  EXPECT_EQ(pen->position.x, 16);
}

}  // namespace
