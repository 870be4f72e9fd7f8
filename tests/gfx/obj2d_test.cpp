/*
 * Checks the text parser for line drawings and the operations on the objects it yields. The parser
 * tests run a text through Parsed, which owns the resulting list, and compare it as the string
 * made by describe or field by field. The object tests build shapes with make, then draw,
 * transform, copy or recolour them and look at points and pixels. The points of an object are the
 * very ends of its segments, so a change made through one list shows in the other. The minus sign
 * state of the parser outlives a call, which makes the order of some parses matter.
 */
#include "gfx/obj2d.h"

#include <gtest/gtest.h>

#include <string>

#include "core/list.h"
#include "gfx/img.h"

namespace {

// Parsed result, freed with its texts.
struct Parsed {
  LIST* list;
  // obj2d_parse returns null for a null text, hence the test in the destructor.
  explicit Parsed(const char* text) : list(obj2d_parse(text)) {}
  explicit Parsed(const std::string& text) : Parsed(text.c_str()) {}
  ~Parsed() {
    if (list) obj2d_list_free(&list);
  }
  // The pointers given out by obj and seg belong to the list and end with this Parsed.
  OBJ2D* obj(int i) const { return static_cast<OBJ2D*>(list_get(list, i)); }
  SEG2D* seg(int i, int s) const { return static_cast<SEG2D*>(list_get(obj(i)->segments, s)); }
};

// One line per item: "null", or "{name|x1,y1,x2,y2 ...}" with the segments in
// the order added.
std::string describe(const LIST* list) {
  std::string out;
  for (int i = 0; i < list->count; ++i) {
    const OBJ2D* o = static_cast<const OBJ2D*>(list_get(list, i));
    if (!out.empty()) out += ' ';
    // A closing brace without an open object leaves a null item in the list, so it has to be
    // handled before any field is read.
    if (!o) {
      out += "null";
      continue;
    }
    out += "{";
    if (o->name) out += o->name;
    out += "|";
    for (int s = 0; s < o->segments->count; ++s) {
      const SEG2D* g = static_cast<const SEG2D*>(list_get(o->segments, s));
      if (s) out += ' ';
      out += std::to_string(g->a->x) + "," + std::to_string(g->a->y) + "," + std::to_string(g->b->x) + "," +
             std::to_string(g->b->y);
    }
    out += "}";
  }
  return out;
}

TEST(Obj2dParse, WordsAndActions) {
  const std::string q254(254, 'q');
  const std::string zeros254(254, '0');
  // A pending segment outlives the closing brace: in "{ s 1, 2, 3 } { 4 }" the 4 completes it, and
  // it goes to the second object. For the long words, 254 q and "sx" are cut after the s, and
  // reading resumes at that s, so "sx" starts a segment. 254 zeros and "78" likewise give 7 and
  // then 78, which leaves the final 4 as a stray number.
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"{ }", "{|}"},
      {"}", "null"},
      {"{ { s 1 2 3 4 } }", "{|1,2,3,4} null"},
      {"{ s 1, 2, 3 } { 4 }", "{|} {|1,2,3,4}"},
      {"{ s -3, 4, 5, -6 }", "{|-3,4,5,-6}"},
      {"{ s 3-4 5 6 7 }", "{|3,5,6,7}"},
      {"{ s 0x10 2 3 4 }", "{|0,2,3,4}"},
      {"{ segment 1;2;3;4\n}", "{|1,2,3,4}"},
      {"{ s 1 2 s 3 4 }", "{|1,2,3,4}"},          // a second "s" while pending does nothing
      {"{ s 1 2 3 4 5 6 }", "{|1,2,3,4}"},        // stray numbers are ignored
      {"s 1 2 3 4 { s 5 6 7 8 }", "{|5,6,7,8}"},  // completed outside an object: dropped
      {"{ s 1 2 3 4 ", ""},                       // never closed
      {"{ s 1 2 3 4 }{ s", "{|1,2,3,4}"},
      {"{ # s 1 2 3 4 }\ns 5 6 7 8 }", "{|5,6,7,8}"},  // comment to the line end
      {"{ s 1 2 # 3 4 }\n 5 6 }", "{|1,2,5,6}"},
      {"{ = \" s \"1 2 3 4 }", "{|1,2,3,4}"},  // a quote is a word of its own
      {"{ lips1 s 1 2 3 4 }", "{|1,2,3,4}"},
      {"{\xC3s\xA0"
       "1\x80"
       "2\xFF"
       "3\x7F"
       "4\t\r}",
       "{|1,2,3,4}"},
      {"{ s $10 x20 2 3 4 5 }", "{|2,3,4,5}"},  // hex values never give coordinates
      // A word is cut after 255 characters; the cut run continues from its 255th.
      {"{ " + q254 + "sx 1 2 3 4 }", "{|1,2,3,4}"},
      {"{ " + q254 + "s 1 2 3 4 }", "{|}"},
      {"{ s " + zeros254 + "78 2 3 4 }", "{|7,78,2,3}"},
  };
  for (const auto& c : cases) {
    Parsed p(c.text);
    // A text without a complete object still gives a list, an empty one; describe would fail on
    // null.
    ASSERT_NE(p.list, nullptr);
    EXPECT_EQ(describe(p.list), c.expected) << "text: " << c.text;
  }
}

TEST(Obj2dParse, KeysTakeTheRestOfTheLine) {
  // After a key the blanks are skipped, line ends included, so a bare "name" takes the following
  // line as its value and that line adds no segment. Braces, quotes and "#" inside the value are
  // plain text. "version" also skips leading punctuation, while "name" keeps it.
  struct Case {
    const char* text;
    const char* name;
    const char* version;
    int segments;
  } cases[] = {
      {"{ name a}b{ \"#,\n s 1 2 3 4 }", "a}b{ \"#,", nullptr, 1},
      {"{ name\n\ns 1, 2, 3, 4\n}", "s 1, 2, 3, 4", nullptr, 0},
      {"{ NAME  x y \r\n}", "x y \r", nullptr, 0},
      {"{ name , x\n version , ;1.0\n}", ", x", "1.0", 0},
      {"{ name first\n Name second\n}", "second", nullptr, 0},
      {"name header\n{ }", nullptr, nullptr, 0},
      {"{ names x\n}", nullptr, nullptr, 0},
  };
  for (const auto& c : cases) {
    Parsed p(c.text);
    ASSERT_EQ(p.list->count, 1) << c.text;
    const OBJ2D* o = p.obj(0);
    ASSERT_NE(o, nullptr);
    if (c.name) {
      ASSERT_NE(o->name, nullptr) << c.text;
      EXPECT_STREQ(o->name, c.name) << c.text;
    } else {
      EXPECT_EQ(o->name, nullptr) << c.text;
    }
    // Unlike the name, a version is checked only where the case expects one.
    if (c.version) {
      ASSERT_NE(o->version, nullptr);
      EXPECT_STREQ(o->version, c.version);
    }
    EXPECT_EQ(o->segments->count, c.segments) << c.text;
  }
  // Key values end at the line end and not at a blank, so the author keeps both words.
  Parsed other("{ author Kel maran\ntype 2D\n}");
  EXPECT_STREQ(other.obj(0)->author, "Kel maran");
  EXPECT_STREQ(other.obj(0)->type, "2D");
  Parsed last("{ s 1 2 3 4 }name");  // a key with only the end after it
  EXPECT_EQ(describe(last.list), "{|1,2,3,4}");
}

TEST(Obj2dParse, ColoursComeFromHexOnlyAndCarryOver) {
  // A word beginning with c arms a flag, and the next hex value, marked by $, x or H, becomes the
  // current colour and is given to the ends read after it. The colour lasts past the closing
  // brace: the fifth object still has the 0x654321 set in the fourth.
  Parsed p(
      "color $AACCEE\n"
      "{ s 1 2 3 4 }\n"
      "{ color 255 s 1 2 3 4 $00ff00 s 5 6 7 8 }\n"  // decimal sets nothing; the flag waits
      "{ COLOR $ff s 0 0 0 0 Color xff0 s 0 0 0 0 c Hf s 0 0 0 0 }\n"
      "{ candyStick1 $123456 s 1 2 color $654321 3 4 }\n"
      "{ s 0 0 0 0 $999999 s 0 0 0 0 }\n");
  ASSERT_EQ(p.list->count, 5);
  auto a = [&](int o, int s) { return p.seg(o, s)->a->colour; };
  auto b = [&](int o, int s) { return p.seg(o, s)->b->colour; };
  EXPECT_EQ(a(0, 0), 0xAACCEEu);
  EXPECT_EQ(a(1, 0), 0xAACCEEu);
  EXPECT_EQ(a(1, 1), 0x00FF00u);
  EXPECT_EQ(a(2, 0), 0xFFu);
  EXPECT_EQ(a(2, 1), 0xFF0u);
  EXPECT_EQ(a(2, 2), 0xFu);
  EXPECT_EQ(a(3, 0), 0x123456u);  // a stray word beginning with c sets the flag
  // The second "color" stands between the ends: 1 2 are complete under 0x123456, and 3 4 are read
  // under 0x654321. The pending segment is not disturbed by it.
  EXPECT_EQ(b(3, 0), 0x654321u);  // each end takes the colour current at its y
  EXPECT_EQ(a(4, 1), 0x654321u);  // a hex value without the flag is ignored
}

TEST(Obj2dParse, DollarTakesOnePunctuationOrARun) {
  // The 5 is left as a number of its own, but no segment is pending yet, so it is dropped and 1
  // remains the first coordinate.
  Parsed p("{ color $-5 s 1 2 3 4 } { color $ s 5 6 7 8 }");
  ASSERT_EQ(p.list->count, 2);
  EXPECT_EQ(describe(p.list), "{|1,2,3,4} {|5,6,7,8}");  // "$-" ate the minus
  EXPECT_EQ(p.seg(0, 0)->a->colour, 0u);
  EXPECT_EQ(p.seg(1, 0)->a->colour, 0u);
}

// A lone "-" sets a flag that negates the next number and is then cleared. The flag is not reset
// between parses, so the last three blocks depend on their order.
TEST(Obj2dParse, MinusFlagOutlivesATextAndStrayNumbersUseIt) {
  {
    // Two signs set the same flag twice and do not cancel out.
    Parsed p("{ s - - 1 2 3 4 }");
    EXPECT_EQ(describe(p.list), "{|-1,2,3,4}");
  }
  {
    // The stray 5 is dropped but still uses up the sign, so the 1 stays positive.
    Parsed p("- 5 { s 1 2 3 4 }");
    EXPECT_EQ(describe(p.list), "{|1,2,3,4}");
  }
  {
    // Leaves the flag set for the next block.
    Parsed p("{ }-");
    EXPECT_EQ(describe(p.list), "{|}");
  }
  {
    // The text has no sign of its own; the 1 turns negative through the "-" that ended the
    // previous text.
    Parsed p("{ s 1 2 3 4 }");
    EXPECT_EQ(describe(p.list), "{|-1,2,3,4}");
  }
  {
    // The same text again, now positive, because the flag was used up.
    Parsed p("{ s 1 2 3 4 }");
    EXPECT_EQ(describe(p.list), "{|1,2,3,4}");
  }
}

TEST(Obj2dParse, ExampleSquareAndNullText) {
  Parsed p(
      "name square demo\n"
      "color $FFFFFF\n"
      "{ name square1\n"
      "s 0, 0, 0, 14\n"
      "s 0, 14, 14, 14\n"
      "s 14, 14, 14, 0\n"
      "s 14, 0, 0, 0\n"
      "}\n");
  EXPECT_EQ(describe(p.list), "{square1|0,0,0,14 0,14,14,14 14,14,14,0 14,0,0,0}");
  const OBJ2D* o = p.obj(0);
  ASSERT_EQ(o->points->count, 8);
  for (int i = 0; i < 4; ++i) {
    const SEG2D* s = p.seg(0, i);
    // The pointers are compared, not the coordinates: points holds a and b of segment i themselves
    // at 2 * i and 2 * i + 1.
    EXPECT_EQ(list_get(o->points, 2 * i), s->a);
    EXPECT_EQ(list_get(o->points, 2 * i + 1), s->b);
    EXPECT_EQ(s->a->colour, 0xFFFFFFu);
    EXPECT_EQ(s->b->colour, 0xFFFFFFu);
  }
  // far is an index into points, and 3 is the b of the second segment.
  EXPECT_EQ(o->far, 3);  // (14, 14) is the farthest b
  EXPECT_EQ(obj2d_parse(nullptr), nullptr);
  Parsed empty("");
  ASSERT_NE(empty.list, nullptr);
  EXPECT_EQ(empty.list->count, 0);
}

// Object with the given segments (x1, y1, x2, y2 each).
OBJ2D* make(std::initializer_list<int> v) {
  OBJ2D* o = obj2d_new();
  for (auto it = v.begin(); it != v.end(); it += 4) {
    SEG2D* s = seg2d_new();
    s->a->x = it[0];
    s->a->y = it[1];
    s->b->x = it[2];
    s->b->y = it[3];
    obj2d_add_segment(o, s);
  }
  return o;
}

TEST(Obj2d, NewHasDefaults) {
  OBJ2D* o = obj2d_new();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->position->x, 0);
  EXPECT_EQ(o->size->x, 16);
  EXPECT_EQ(o->size->y, 16);
  EXPECT_EQ(o->scale->x, 1);
  EXPECT_EQ(o->scale->y, 1);
  // No point yet, so there is no index to give.
  EXPECT_EQ(o->far, -1);
  EXPECT_EQ(o->points->count, 0);
  EXPECT_EQ(o->segments->count, 0);
  obj2d_free(&o);
  EXPECT_EQ(o, nullptr);
}

TEST(Obj2d, FarFollowsOnlyTheSecondEnds) {
  // The b at (3, 4) has a squared distance of 25 and sits at index 1, since a takes index 0.
  OBJ2D* o = make({0, 0, 3, 4});
  EXPECT_EQ(o->far, 1);
  obj2d_add_segment(o, seg2d_new());  // b = (1, 1): nearer
  EXPECT_EQ(o->far, 1);
  SEG2D* s = seg2d_new();
  s->a->x = 100;  // a far a does not count
  obj2d_add_segment(o, s);
  EXPECT_EQ(o->far, 1);
  s = seg2d_new();
  // Now b is (6, 1) with a squared distance of 37, more than 25, so far moves to the fourth
  // segment's b at index 7.
  s->b->x = 6;
  obj2d_add_segment(o, s);
  EXPECT_EQ(o->far, 7);
  obj2d_free(&o);
}

TEST(Obj2d, DrawTransformsWithoutChangingTheObject) {
  OBJ2D* o = make({1, 3, 5, 3});
  // Only a gets a colour, yet the whole line is expected in it: the colour of b plays no part in
  // drawing.
  static_cast<SEG2D*>(list_get(o->segments, 0))->a->colour = 0x00FF00;
  o->scale->x = 2;
  o->scale->y = 2;
  o->position->x = 100;
  o->position->y = 50;
  IMG* img = img_new();
  img_resize(img, 256, 256);
  obj2d_draw(o, img);
  // Scaling gives (2, 6) to (10, 6) and the position moves that to columns 102 to 110 of row 56.
  // The loop takes in two columns on either side to catch a line that is too long.
  for (int x = 100; x <= 112; ++x) {
    EXPECT_EQ(img_get_pixel(img, x, 56), (x >= 102 && x <= 110) ? 0x00FF00u : 0u) << x;
  }
  const SEG2D* s = static_cast<SEG2D*>(list_get(o->segments, 0));
  EXPECT_EQ(s->a->x, 1);
  EXPECT_EQ(s->b->y, 3);

  img_clear(img, 0);
  // 256 is a quarter turn. The sine peak is 32766 and not 32768, so 2 becomes 1 and 10 becomes 9
  // after the shift by 15, while -6 stays because the shift rounds down.
  o->angle = 256;  // scale, then turn about the shape's origin, then move
  obj2d_draw(o, img);
  EXPECT_EQ(img_get_pixel(img, 100 - 6, 50 + 1), 0x00FF00u);  // (2, 6) -> (-6, 1)
  EXPECT_EQ(img_get_pixel(img, 100 - 6, 50 + 9), 0x00FF00u);  // (10, 6) -> (-6, 9)

  img_clear(img, 0);
  // The plain version ignores angle, scale and position, which are still set here.
  obj2d_draw_plain(o, img);
  EXPECT_EQ(img_get_pixel(img, 1, 3), 0x00FF00u);
  EXPECT_EQ(img_get_pixel(img, 5, 3), 0x00FF00u);
  obj2d_draw(o, nullptr);  // reported, nothing drawn
  img_free(&img);
  obj2d_free(&o);
}

TEST(Obj2d, SegmentsAreDrawnFromTheLastToTheFirst) {
  // Two crossing segments in different colours: the first one added is drawn
  // last, so it owns the shared pixel (2, 2).
  OBJ2D* o = make({0, 2, 4, 2, 2, 0, 2, 4});
  static_cast<SEG2D*>(list_get(o->segments, 0))->a->colour = 0xFF0000;
  static_cast<SEG2D*>(list_get(o->segments, 1))->a->colour = 0x0000FF;
  IMG* img = img_new();
  img_resize(img, 8, 8);
  // Both ways of drawing are run on an object with default attributes, so the same pixels are
  // expected from them.
  for (int transformed = 0; transformed < 2; ++transformed) {
    img_clear(img, 0);
    if (transformed) {
      obj2d_draw(o, img);
    } else {
      obj2d_draw_plain(o, img);
    }
    EXPECT_EQ(img_get_pixel(img, 2, 2), 0xFF0000u) << transformed;
    // The ends that do not overlap show that both segments were drawn, and not just the one that
    // owns the crossing.
    EXPECT_EQ(img_get_pixel(img, 2, 0), 0x0000FFu) << transformed;
    EXPECT_EQ(img_get_pixel(img, 0, 2), 0xFF0000u) << transformed;
  }
  img_free(&img);
  obj2d_free(&o);
}

TEST(Obj2d, ApplyDivideOffsetAndColour) {
  OBJ2D* o = make({1, 3, 5, -3});
  auto p = [&](int i) { return static_cast<VEC2D*>(list_get(o->points, i)); };
  o->scale->x = 64;
  o->scale->y = 32;
  o->position->x = 10;
  o->position->y = 20;
  // Scale first, then position: 1 * 64 + 10 = 74 and -3 * 32 + 20 = -76. The result is written
  // into the points themselves.
  obj2d_apply(o);
  EXPECT_EQ(p(0)->x, 74);
  EXPECT_EQ(p(0)->y, 116);
  EXPECT_EQ(p(1)->x, 330);
  EXPECT_EQ(p(1)->y, -76);
  EXPECT_EQ(o->scale->x, 64);  // attributes stay
  obj2d_divide(o, 32);
  EXPECT_EQ(p(0)->x, 2);
  EXPECT_EQ(p(0)->y, 3);
  EXPECT_EQ(p(1)->x, 10);
  EXPECT_EQ(p(1)->y, -2);  // toward zero
  // A zero divisor leaves the points as they are.
  obj2d_divide(o, 0);
  EXPECT_EQ(p(1)->x, 10);
  // Adds the position alone, without the scale of 64 and 32 that is still set.
  obj2d_offset(o);
  EXPECT_EQ(p(0)->x, 12);
  EXPECT_EQ(p(0)->y, 23);
  EXPECT_EQ(p(1)->x, 20);
  EXPECT_EQ(p(1)->y, 18);
  o->angle = 512;
  o->scale->x = 1;
  o->scale->y = 1;
  o->position->x = 0;
  o->position->y = 0;
  // Two half turns bring the signs back, but the rounding costs one unit: 12 ends as 11 and 23 as
  // 22.
  obj2d_apply(o);
  obj2d_apply(o);  // applying twice turns twice, shrinking by the table's peak each time
  EXPECT_EQ(p(0)->x, 11);
  EXPECT_EQ(p(0)->y, 22);
  obj2d_set_colour(o, 0x123456);
  EXPECT_EQ(o->colour, 0x123456u);
  EXPECT_EQ(p(0)->colour, 0x123456u);
  EXPECT_EQ(p(1)->colour, 0x123456u);
  obj2d_free(&o);
}

TEST(Obj2d, CopyNeedsEqualPointCountsAndCloneIsIndependent) {
  Parsed src("color $ABCDEF { name icon\n s 1 2 3 4 s 5 6 7 8 }");
  OBJ2D* icon = src.obj(0);
  icon->angle = 7;
  icon->position->x = -9;
  OBJ2D* small = make({0, 0, 0, 0});
  // icon has four points and small has two, so nothing may be written, not even the attributes.
  obj2d_copy(icon, small);
  EXPECT_EQ(small->name, nullptr);  // refused: nothing copied
  EXPECT_EQ(small->angle, 0);

  OBJ2D* clone = obj2d_clone(icon);
  ASSERT_NE(clone, nullptr);
  // A one-item list on the stack whose array is the variable clone itself, so describe can read
  // the clone. It owns nothing and must not be freed.
  LIST wrap{1, 1, reinterpret_cast<void**>(&clone)};
  EXPECT_EQ(describe(&wrap), "{icon|1,2,3,4 5,6,7,8}");
  EXPECT_EQ(clone->name, icon->name);  // texts are shared
  EXPECT_EQ(clone->angle, 7);
  EXPECT_EQ(clone->position->x, -9);
  EXPECT_EQ(clone->far, icon->far);
  const SEG2D* cs = static_cast<SEG2D*>(list_get(clone->segments, 1));
  EXPECT_EQ(cs->a->colour, 0xABCDEFu);
  EXPECT_NE(cs, src.seg(0, 1));
  // Moves and turns the clone; the source keeping x = 1 shows that the points were copied and not
  // shared.
  obj2d_apply(clone);
  EXPECT_EQ(src.seg(0, 0)->a->x, 1);
  obj2d_copy(icon, clone);  // the shape comes back
  EXPECT_EQ(describe(&wrap), "{icon|1,2,3,4 5,6,7,8}");
  EXPECT_EQ(obj2d_clone(nullptr), nullptr);
  obj2d_free(&clone);
  obj2d_free(&small);
}

TEST(Obj2d, NullRecordsDoNothing) {
  // Output is captured because the check is also that the null calls stay silent, not only that
  // they return.
  testing::internal::CaptureStdout();
  obj2d_free(nullptr);
  obj2d_add_segment(nullptr, nullptr);
  obj2d_copy(nullptr, nullptr);
  obj2d_draw(nullptr, nullptr);
  obj2d_draw_plain(nullptr, nullptr);
  obj2d_apply(nullptr);
  obj2d_divide(nullptr, 1);
  obj2d_offset(nullptr);
  obj2d_set_colour(nullptr, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // debug flag clear
}

}  // namespace
