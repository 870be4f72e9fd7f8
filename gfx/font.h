// Bitmap-font pen: copies cells of a font picture, colour 0 transparent.
#pragma once
#include <cstdint>

#include "core/info.h"

struct IMG;

struct FONT_POSITION {
  int32_t x, y, z;  // z is not used
};

struct FONT_CELL {
  int32_t width, height, depth;  // depth is not used
};

struct FONT {
  FONT_POSITION position;  // top-left corner of the next cell in the target
  FONT_CELL cell;          // cell size, 6 x 6 at creation
  int32_t character;       // code of the next character
  IMG* picture;            // font picture; owned by the pen
  IMG* target;             // image written into; not owned
};

extern const INFO font_info;
extern const unsigned char font_debug;

FONT* font_new();
// Frees the pen together with its picture.
void font_free(FONT** owner);
// Copies the cell of character to position (0 transparent), then moves
// position.x by cell.width.
void font_put_char(FONT* f);
void font_put_hex8(FONT* f, unsigned value);
// Each byte up to the first NUL or line feed.
void font_put_string(FONT* f, const char* text);
void font_error();
