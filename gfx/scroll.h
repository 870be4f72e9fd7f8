// Pixel-precise sideways text scroller drawing with a bitmap-font pen.
#pragma once
#include <cstdint>

#include "core/info.h"
#include "gfx/cursor.h"

struct FONT;
struct IMG;

struct SCROLL {
  int32_t x;  // target column of the first glyph before the fine offset
  int32_t y;  // target row of the glyphs' top
  int32_t reserved0;
  int32_t width;      // target width, decides how many glyphs are drawn
  int32_t reserved1;  // pen cell height
  int32_t reserved2;  // pen cell depth
  int32_t speed;      // pixels per scroll_step; may be negative
  int32_t offset;     // pixels of the first glyph already gone, 0 .. cell width - 1
  const char* text;   // not owned; null until scroll_set
  CURSOR* cursor;     // owned; index of the first glyph drawn
  FONT* font;         // not owned
  IMG* image;         // target, not owned
};

extern const INFO scroll_info;
extern const char scroll_default_text[];  // "A scroll's default text. "
extern const unsigned char scroll_debug;

SCROLL* scroll_new();
void scroll_free(SCROLL** owner);
// Attaches text, pen and target image and restarts at the beginning of the text.
void scroll_set(SCROLL* scroll, const char* text, FONT* font, IMG* image);
void scroll_step(SCROLL* scroll);
// Draws the visible glyphs into the target; the text position is left unchanged.
void scroll_draw(SCROLL* scroll);
void scroll_error();
