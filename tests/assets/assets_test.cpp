// Checks on the compiled-in data as the program embeds it: the line-drawing
// texts read with the real reader, the pictures decoded with the real PNM
// reader, the scroll text and the note table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "core/list.h"
#include "gfx/img.h"
#include "gfx/obj2d.h"
#include "gfx/pnm.h"

namespace {

const char* text_of(const unsigned char* data) { return reinterpret_cast<const char*>(data); }

// Owns the list that obj2d_parse returns and frees it at the end of the scope. Pass it by
// reference: a copy would free the same list twice. The accessors go straight through the list, so
// they need a successful parse and an index below the count.
struct Parsed {
  LIST* list;
  explicit Parsed(const unsigned char* data) : list(obj2d_parse(text_of(data))) {}
  ~Parsed() {
    if (list) obj2d_list_free(&list);
  }
  int count() const { return list->count; }
  const OBJ2D* obj(int i) const { return static_cast<const OBJ2D*>(list_get(list, i)); }
  int segs(int i) const { return obj(i)->segments->count; }
  const SEG2D* seg(int i, int s) const { return static_cast<const SEG2D*>(list_get(obj(i)->segments, s)); }
};

// Owns its decoded image in the same way, so it must not be copied either. The tests assert that
// img is not null before they call at().
struct Picture {
  IMG* img;
  Picture(const unsigned char* data, unsigned size) : img(img_from_pnm(data, size)) {}
  ~Picture() {
    if (img) img_free(&img);
  }
  uint32_t at(int x, int y) const { return img_get_pixel(img, x, y); }
};

using Row = std::vector<int>;  // x1, y1, x2, y2

// Keeps list order and the direction of each line, so two equal results mean the same strokes in
// the same order, not merely the same shape.
std::vector<Row> rows_of(const Parsed& p, int i) {
  std::vector<Row> rows;
  for (int s = 0; s < p.segs(i); ++s) {
    const SEG2D* g = p.seg(i, s);
    rows.push_back({g->a->x, g->a->y, g->b->x, g->b->y});
  }
  return rows;
}

// Every point lies on the grid 0..limit and carries the colour.
void expect_grid_and_colour(const Parsed& p, int limit, uint32_t colour) {
  for (int i = 0; i < p.count(); ++i) {
    const OBJ2D* o = p.obj(i);
    // A null object ends this helper only, not the calling test: ASSERT returns from the function
    // it stands in.
    ASSERT_NE(o, nullptr) << "object " << i;
    for (int k = 0; k < o->points->count; ++k) {
      const VEC2D* v = static_cast<const VEC2D*>(list_get(o->points, k));
      EXPECT_TRUE(v->x >= 0 && v->x <= limit && v->y >= 0 && v->y <= limit)
          << "object " << i << " point " << k << " at " << v->x << "," << v->y;
      EXPECT_EQ(v->colour, colour) << "object " << i << " point " << k;
    }
  }
}

int total_segments(const Parsed& p) {
  int total = 0;
  for (int i = 0; i < p.count(); ++i) total += p.segs(i);
  return total;
}

// Index of the object (counting the lines that open one) that holds the
// first line equal to `line`; -1 if there is none.
int object_holding(const char* text, const std::string& line) {
  std::istringstream in(text);
  // Starting at -1 makes the first opening line object 0, in step with the list index. A line
  // found ahead of the first brace also yields -1, the same as a line not found.
  int opened = -1;
  for (std::string l; std::getline(in, l);) {
    // The brace is counted before the comparison, so a search for an opening line gives the index
    // of the object it opens, not of the one before.
    if (!l.empty() && l[0] == '{') ++opened;
    if (l == line) return opened;
  }
  return -1;
}

// The layout both fonts share: 0-32 empty (32 named "space"), 33-126 glyphs,
// 97-122 with the shapes of 65-90 (named in lower case or as the capitals),
// 127 "esc", 128-255 empty.
void expect_font_layout(const Parsed& p, bool lower_case_names) {
  // The count must hold before the loops below, which index all 256 objects.
  ASSERT_EQ(p.count(), 256);
  for (int i = 0; i < 256; ++i) {
    ASSERT_NE(p.obj(i), nullptr) << i;
    // Takes in 127, because esc has lines, and leaves out 32, because the space has none. The
    // comparison below works both ways: a glyph without lines fails, and so does a blank with
    // some.
    bool glyph = i >= 33 && i <= 127;
    EXPECT_EQ(p.segs(i) > 0, glyph) << "object " << i;
    if (i < 32 || i > 127) {
      EXPECT_EQ(p.obj(i)->name, nullptr) << i;
    }
  }
  ASSERT_NE(p.obj(32)->name, nullptr);
  EXPECT_STREQ(p.obj(32)->name, "space");
  ASSERT_NE(p.obj(127)->name, nullptr);
  EXPECT_STREQ(p.obj(127)->name, "esc");
  for (int c = 'A'; c <= 'Z'; ++c) {
    // The two cases lie 32 codes apart: 'A' is 65 and 'a' is 97. Equal rows mean that text in
    // either case is drawn with the same lines.
    EXPECT_EQ(rows_of(p, c + 32), rows_of(p, c)) << static_cast<char>(c);
    ASSERT_NE(p.obj(c)->name, nullptr);
    EXPECT_EQ(std::string(p.obj(c)->name), std::string(1, static_cast<char>(c)));
    ASSERT_NE(p.obj(c + 32)->name, nullptr);
    // Object 97 is named "a" in the font with lower-case names and "A" in the other, though its
    // lines are the same in both cases.
    EXPECT_EQ(std::string(p.obj(c + 32)->name), std::string(1, static_cast<char>(lower_case_names ? c + 32 : c)));
  }
}

TEST(Assets, FontsFollowTheirTable) {
  struct Case {
    const char* name;
    const unsigned char* data;
    bool lower_case_names;
    int grid;
    uint32_t colour;
    int segments;
    const char* colour_line;
    int colour_object;
  } cases[] = {
      {"line_font_8", asset_line_font_8_2d, false, 7, 0xAACCEE, 396, "color $AACCEE", 32},
      {"wire_font_16", asset_wire_font_16_2d, true, 15, 0xFFFFFF, 447, "color $00ffffff", 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parsed p(c.data);
    expect_font_layout(p, c.lower_case_names);
    expect_grid_and_colour(p, c.grid, c.colour);
    // The total shows a segment lost or added in any glyph, even one whose rows no test lists.
    EXPECT_EQ(total_segments(p), c.segments);
    // The first colour line must stand in object 32 or 33, at or before the first object that has
    // segments. Whether the colour reached the points of later objects is what
    // expect_grid_and_colour has checked above.
    EXPECT_EQ(object_holding(text_of(c.data), c.colour_line), c.colour_object);
  }
}

TEST(Assets, FontTellingRows) {
  Parsed line8(asset_line_font_8_2d);
  EXPECT_STREQ(line8.obj(126)->name, "smile");
  // A glyph sits at its own character code, so a character literal serves as the index: '1' is
  // object 49 and '-' is object 45.
  EXPECT_EQ(rows_of(line8, '1'), (std::vector<Row>{{1, 2, 3, 0}, {3, 0, 3, 6}}));
  EXPECT_EQ(rows_of(line8, '-'), (std::vector<Row>{{1, 3, 5, 3}}));
  const std::vector<Row> a = {{6, 6, 3, 0}, {0, 6, 3, 0}, {1, 4, 5, 4}};
  EXPECT_EQ(rows_of(line8, 'A'), a);
  EXPECT_EQ(rows_of(line8, 'a'), a);
  Parsed wire16(asset_wire_font_16_2d);
  EXPECT_EQ(rows_of(wire16, '!'), (std::vector<Row>{{8, 0, 8, 9}, {8, 12, 8, 13}}));
}

TEST(Assets, IconSet) {
  // Null marks the five objects that open without the name key.
  const std::vector<const char*> names = {
      "apple1",   "apple2",      "ball1",       "ball2",      "ball3",      "ball4",      "bird1",     "bird2",
      "birds1",   "birds2",      "brick1",      "brick2",     "cadeau1",    "candle1",    "candle2",   "candle3",
      nullptr,    "car1",        "car2",        "car3",       "circle1",    "circle2",    "circle3",   "clobber",
      "cloud1",   "cloud2",      "clouds1",     "clouds2",    nullptr,      "cubeClear1", "droplet1",  "droplet2",
      "droplet3", nullptr,       "female1",     "flower1",    "flower2",    "flower3",    "flower4",   "fruit1",
      "fruit2",   "heart",       "house1",      "house2",     "kiss1",      nullptr,      "lips2",     nullptr,
      "lolipop2", "lolipopBig1", "lolipopBig2", "male1",      "maple",      "maple2",     "mug1",      "mug2",
      "mug3",     "paquet1",     "paquet2",     "pear1",      "pentagon",   "polo1",      "polo2",     "smile1",
      "smile2",   "smileFace1",  "smileFace2",  "smileFace3", "smileFace4", "smileFace5", "square1",   "star2",
      "star",     "star3",       "star4",       "star5",      "sun1",       "sun2",       "sunSmile1", "sweet1",
      "sweet2",   "sweet3",      "tree1",       "triangle1",  "wheel1",     "wheel2",     "wheel3"};
  // Guards the table itself: a name left out would shift the later ones against the parsed
  // objects, and the loop below would read past the end.
  ASSERT_EQ(names.size(), 87u);
  Parsed p(asset_icon_set_2d);
  ASSERT_EQ(p.count(), 87);
  expect_grid_and_colour(p, 15, 0xFFFFFF);
  EXPECT_EQ(total_segments(p), 1273);
  for (int i = 0; i < 87; ++i) {
    if (names[i])
      EXPECT_STREQ(p.obj(i)->name, names[i]) << "icon " << i;
    else
      EXPECT_EQ(p.obj(i)->name, nullptr) << "icon " << i;
    // For an unnamed object names[i] is null here; gtest prints a null pointer as (null), so the
    // message still works.
    EXPECT_TRUE(p.segs(i) >= 3 && p.segs(i) <= 28) << names[i] << " has " << p.segs(i);
  }
  // The unnamed objects open exactly so.
  const char* text = text_of(asset_icon_set_2d);
  // The five indexes checked here, 16, 28, 33, 45 and 47, are the null places in the table. Text
  // that follows the brace without the name key must not become the object's name.
  EXPECT_EQ(object_holding(text, "{ candyStick1"), 16);
  EXPECT_EQ(object_holding(text, "{ cube1"), 28);
  EXPECT_EQ(object_holding(text, "{"), 33);
  EXPECT_EQ(object_holding(text, "{ lips1"), 45);
  EXPECT_EQ(object_holding(text, "{ demo lolipop1"), 47);
  // Index 83 is triangle1 and index 70 below is square1. In both, each line starts where the one
  // before ended, and the last returns to the first point.
  EXPECT_EQ(rows_of(p, 83), (std::vector<Row>{{7, 1, 0, 12}, {0, 12, 14, 12}, {14, 12, 7, 1}}));
  EXPECT_EQ(rows_of(p, 70), (std::vector<Row>{{0, 0, 0, 14}, {0, 14, 14, 14}, {14, 14, 14, 0}, {14, 0, 0, 0}}));
}

TEST(Assets, TextsEndWithALineFeedAfterTheLastBrace) {
  for (const unsigned char* data : {asset_line_font_8_2d, asset_wire_font_16_2d, asset_icon_set_2d}) {
    // Built without a size, so it runs to the first NUL, which the data has to supply.
    std::string text = text_of(data);
    // Needs two characters at least: on a shorter text size() - 2 wraps round and substr throws.
    EXPECT_EQ(text.substr(text.size() - 2), "}\n");
  }
}

// Magic line, one comment line, "W H", for P5 and P6 "255", then exactly the raw data.
void expect_header(const unsigned char* data, unsigned size, const std::string& magic, int w, int h,
                   unsigned raw_bytes) {
  // Built with the size, because raw pixel bytes may be 0 and would otherwise cut the string
  // short.
  std::string s(text_of(data), size);
  size_t l1 = s.find('\n'), l2 = s.find('\n', l1 + 1), l3 = s.find('\n', l2 + 1);
  ASSERT_NE(l3, std::string::npos);
  EXPECT_EQ(s.substr(0, l1), magic);
  EXPECT_EQ(s[l1 + 1], '#');
  EXPECT_EQ(s.substr(l2 + 1, l3 - l2 - 1), std::to_string(w) + " " + std::to_string(h));
  size_t end = l3 + 1;
  // P4 pixels are single bits and have no maximum value line, so their data starts right after the
  // size line.
  if (magic != "P4") {
    size_t l4 = s.find('\n', end);
    EXPECT_EQ(s.substr(end, l4 - end), "255");
    end = l4 + 1;
  }
  // Exact equality catches missing pixel bytes and also a stray line feed after them.
  EXPECT_EQ(size - end, raw_bytes);
}

TEST(Assets, PicturesDecodeToTheirSizes) {
  // The raw sizes follow from the formats. P4 packs 8 pixels into a byte, so 128 * 64 / 8 = 1024;
  // P5 takes one byte a pixel, 256 * 256 = 65536; P6 takes three, 128 * 64 * 3 = 24576.
  struct Case {
    const char* name;
    const unsigned char* data;
    unsigned size;
    const char* magic;
    int width, height;
    unsigned raw;
  } cases[] = {
      {"startup_logo", asset_startup_logo_pbm, asset_startup_logo_pbm_size, "P4", 128, 64, 1024},
      {"font_sheet", asset_font_sheet_pgm, asset_font_sheet_pgm_size, "P5", 256, 256, 65536},
      {"logo_picture", asset_logo_picture_ppm, asset_logo_picture_ppm_size, "P6", 128, 64, 24576},
      {"big_logo", asset_big_logo_pbm, asset_big_logo_pbm_size, "P4", 256, 128, 4096},
      {"pointer_image", asset_pointer_image_ppm, asset_pointer_image_ppm_size, "P6", 16, 16, 768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_header(c.data, c.size, c.magic, c.width, c.height, c.raw);
    Picture p(c.data, c.size);
    ASSERT_NE(p.img, nullptr);
    EXPECT_EQ(p.img->width, c.width);
    EXPECT_EQ(p.img->height, c.height);
  }
}

// One-bit logos: set bits (white once read) are the background, so the
// border is set and the letters are clear bits inside.
TEST(Assets, OneBitLogosHaveClearLetterBitsOnASetBackground) {
  struct Case {
    const unsigned char* data;
    unsigned size;
  } cases[] = {{asset_startup_logo_pbm, asset_startup_logo_pbm_size}, {asset_big_logo_pbm, asset_big_logo_pbm_size}};
  for (const Case& c : cases) {
    Picture p(c.data, c.size);
    ASSERT_NE(p.img, nullptr);
    int w = p.img->width, h = p.img->height, letter = 0;
    // The border is sampled along the top row and the left column only.
    for (int x = 0; x < w; ++x) EXPECT_EQ(p.at(x, 0), 0xFFFFFFu);
    for (int y = 0; y < h; ++y) EXPECT_EQ(p.at(0, y), 0xFFFFFFu);
    // Each quarter holds one letter.
    for (int q = 0; q < 4; ++q) {
      int clear = 0;
      for (int y = 0; y < h; ++y)
        for (int x = q * w / 4; x < (q + 1) * w / 4; ++x) clear += p.at(x, y) == 0;
      // At 128 by 64 a quarter has 2048 pixels, so a letter needs more than 204 clear ones (2048 /
      // 10, rounded down).
      EXPECT_GT(clear, w * h / 4 / 10) << "letter " << q;
      letter += clear;
    }
    // Together the letters must cover less than half the picture, 4096 of 8192 pixels at the
    // smaller size, so one that is mostly clear fails.
    EXPECT_LT(letter, w * h / 2);
  }
}

TEST(Assets, PointerIsAnArrowOnTransparentBlack) {
  Picture p(asset_pointer_image_ppm, asset_pointer_image_ppm_size);
  ASSERT_NE(p.img, nullptr);
  // mouse_draw puts pixel 0,0 of the picture at the pointer's position, so the tip has to be drawn
  // there. The other three corners must be black.
  EXPECT_NE(p.at(0, 0), 0u);  // the tip is at the hot spot
  EXPECT_EQ(p.at(15, 0), 0u);
  EXPECT_EQ(p.at(0, 15), 0u);
  EXPECT_EQ(p.at(15, 15), 0u);
}

TEST(Assets, LogoPictureIsPastelOnBlack) {
  Picture p(asset_logo_picture_ppm, asset_logo_picture_ppm_size);
  ASSERT_NE(p.img, nullptr);
  EXPECT_EQ(p.at(0, 0), 0u);
  std::set<uint32_t> colours;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) colours.insert(p.at(x, y));
  // Black is in the set too, so at least eight other colours are needed.
  EXPECT_GT(colours.size(), 8u);
}

// The sheet holds 16 by 16 cells of 16 by 16 pixels in code order. For 'A', 65, the column is 65 %
// 16 = 1 and the row 65 / 16 = 4, so its top-left pixel is at 16, 64.
bool cell_is_empty(const Picture& sheet, int code) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (sheet.at(code % 16 * 16 + x, code / 16 * 16 + y)) return false;
  return true;
}

// Two empty cells count as equal, so a caller that wants a real shape must also test for
// emptiness.
bool cells_equal(const Picture& sheet, int a, int b) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (sheet.at(a % 16 * 16 + x, a / 16 * 16 + y) != sheet.at(b % 16 * 16 + x, b / 16 * 16 + y)) return false;
  return true;
}

TEST(Assets, FontSheetUsesFourGreysOnBlackInItsCells) {
  Picture sheet(asset_font_sheet_pgm, asset_font_sheet_pgm_size);
  ASSERT_NE(sheet.img, nullptr);
  std::set<uint32_t> greys;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) greys.insert(sheet.at(x, y));
  // Multiplying by 0x010101 puts the grey in all three colour bytes: 96 is 0x60 and gives
  // 0x606060. The sets must match exactly, so a grey that is never used fails just as a foreign
  // one does.
  EXPECT_EQ(greys, (std::set<uint32_t>{0, 96 * 0x010101u, 160 * 0x010101u, 204 * 0x010101u, 255 * 0x010101u}));
  EXPECT_TRUE(cell_is_empty(sheet, ' '));
  EXPECT_FALSE(cell_is_empty(sheet, 10));  // line feeds of the scroll text show as a dot
  // Stops before the last two rows of cells: codes 224 to 255 may be empty or drawn.
  for (int c = 0; c < 224; ++c) {
    if (c != ' ') {
      EXPECT_FALSE(cell_is_empty(sheet, c)) << c;
    }
  }
  for (int c = 'A'; c <= 'Z'; ++c) EXPECT_TRUE(cells_equal(sheet, c, c + 32)) << static_cast<char>(c);
  // Rows 8 to 11 are codes 128 to 191. Each cell must equal the first of its row, which the loop
  // above has tested for emptiness.
  for (int row = 8; row < 12; ++row)
    for (int i = 1; i < 16; ++i) EXPECT_TRUE(cells_equal(sheet, row * 16, row * 16 + i)) << row * 16 + i;
}

// Splits at the line feeds and drops them. Text after the last one would not be returned, which
// the check on start reports. An empty text gives no lines and passes that check.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
    lines.push_back(text.substr(start, lf - start));
  EXPECT_EQ(start, text.size()) << "the text ends with a line feed";
  return lines;
}

TEST(Assets, ScrollText) {
  std::string text(text_of(asset_scroll_text_txt), asset_scroll_text_txt_size);
  EXPECT_EQ(text.size(), 1582u);
  // The length up to the first NUL equals the stored size, so code that takes the text as a C
  // string sees all of it.
  EXPECT_EQ(std::string(text_of(asset_scroll_text_txt)).size(), 1582u) << "no NUL inside";
  const std::vector<std::string> first = {"",
                                          "",
                                          "        ",
                                          "ZELT 4027      ",
                                          "DATE: 20150406       ",
                                          "        ",
                                          "PRESS KEYS: ",
                                          "1: SCROLL ",
                                          "4: RASTERS ",
                                          "5: 25 F.P.S.  ",
                                          "6: 50 F.P.S.  ",
                                          "8: FRAMES PER SECOND (F.P.S.)  ",
                                          "ESC,Q: EXIT  ",
                                          "SPACE: NEXT PART  ",
                                          "F: FADE ON/OFF  ",
                                          "B: BLURR ON/OFF  ",
                                          "G: GLARE ON/OFF  ",
                                          "O: MUTE MUSIC  ",
                                          "P: PAUSE DEMO  ",
                                          "W: WHITE/BLACK BACKGROUND  ",
                                          "        "};
  std::vector<std::string> lines = lines_of(text);
  ASSERT_EQ(lines.size(), 21u + 63u + 2u);
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(lines[i], first[i]) << "line " << i + 1;
  EXPECT_EQ(lines[84], "!\"#$%&'()*+,-./0123456789 ");
  EXPECT_EQ(lines[85], std::string(22, ' '));
  bool blank_separator = false;
  for (size_t i = 21; i < 84; ++i) {
    for (char c : lines[i]) EXPECT_FALSE(c >= 'a' && c <= 'z') << "line " << i + 1;
    // An empty line does not count as the separator; it must hold at least one blank and nothing
    // else.
    if (!lines[i].empty() && lines[i].find_first_not_of(' ') == std::string::npos) blank_separator = true;
  }
  EXPECT_TRUE(blank_separator);
  // Every byte is 7-bit and drawn with a glyph of the font sheet.
  Picture sheet(asset_font_sheet_pgm, asset_font_sheet_pgm_size);
  ASSERT_NE(sheet.img, nullptr);
  // The unsigned type matters: where char is signed, a byte above 127 would turn negative, pass
  // the limit of 128 and give a negative cell position.
  for (unsigned char c : text) {
    EXPECT_LT(c, 128) << "byte " << static_cast<int>(c);
    if (c != ' ') {
      EXPECT_FALSE(cell_is_empty(sheet, c)) << "no glyph for " << static_cast<int>(c);
    }
  }
}

TEST(Assets, NoteTable) {
  // Twelve entries make an octave: counting from 0, entry 45 is 440, entry 57 is 880 and entry 69
  // is 1760. Whole numbers blur this lower down, where entry 2 is 36 but entry 14 is 73, so the
  // values are compared one by one.
  const int expected[96] = {32,   34,   36,   39,   41,   44,   46,   49,   52,   55,   58,   62,   65,   69,
                            73,   78,   82,   87,   93,   98,   104,  110,  117,  123,  131,  139,  147,  156,
                            165,  175,  185,  196,  208,  220,  233,  247,  262,  277,  294,  311,  330,  349,
                            370,  392,  415,  440,  466,  494,  523,  554,  587,  622,  659,  698,  740,  784,
                            831,  880,  932,  988,  1046, 1109, 1174, 1244, 1318, 1397, 1480, 1568, 1661, 1760,
                            1864, 1975, 2093, 2217, 2349, 2489, 2637, 2793, 2960, 3135, 3322, 3520, 3729, 3951,
                            4186, 4434, 4698, 4978, 5274, 5587, 5920, 6272, 6645, 7040, 7458, 7902};
  // The count, then that many decimal frequencies, separated by blanks and line feeds.
  std::istringstream in(std::string(text_of(asset_note_table_txt), asset_note_table_txt_size));
  int count = 0;
  ASSERT_TRUE(in >> count);
  // The count read from the text bounds the loop below, so it must be 96 before expected[k] is
  // indexed.
  ASSERT_EQ(count, 96);
  for (int k = 0; k < count; ++k) {
    int f = 0;
    ASSERT_TRUE(in >> f) << k;
    EXPECT_EQ(f, expected[k]) << "entry " << k;
  }
  std::string rest;
  // Reading a string skips white space first, so blanks and line feeds may follow the last number,
  // but any other character fails.
  EXPECT_FALSE(in >> rest) << "nothing after the table";
}

}  // namespace
