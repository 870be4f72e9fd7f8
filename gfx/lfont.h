// Line-font pen: writes characters with the line objects of a glyph list.
#pragma once
#include <cstdint>

#include "core/info.h"
#include "gfx/vec2d.h"

struct IMG;
struct LIST;

struct LFONT {
  VEC2D* position;    // origin of the next glyph
  VEC2D* advance;     // x: step per character; y: line step
  int32_t character;  // code of the next glyph, index into glyphs
  VEC2D* scale;       // given to each glyph; also multiplies the advance
  int32_t angle;      // rotation of each glyph about its origin
  LIST* glyphs;       // OBJ2D*, item n is the glyph of code n; shared
  IMG* target;        // image drawn into; not owned
};

extern const INFO lfont_info;
extern const unsigned char lfont_debug;

// New pen: position (0, 0), advance (16, 16), scale (1, 1); null when memory runs out.
LFONT* lfont_new();
// Frees the pen and its three vectors; the glyph list is shared and stays.
void lfont_free(LFONT** owner);
// Draws the glyph of character with the pen's scale, angle and position, then
// moves position.x by advance.x * scale.x.
void lfont_put_char(LFONT* p);
// As lfont_put_char, after giving the glyph a random light colour.
void lfont_put_char_random_colour(LFONT* p);
void lfont_set_colour(LFONT* p, uint32_t colour);
// Only the glyph of the pen's character.
void lfont_set_char_colour(LFONT* p, uint32_t colour);
void lfont_put_hex8(LFONT* p, unsigned value);
void lfont_put_hex16(LFONT* p, int value);
void lfont_put_hex32(LFONT* p, int value);
void lfont_error();
