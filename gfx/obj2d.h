// Line objects: named lists of coloured segments with position, scale and
// angle, and the reader of their "2D" text format.
#pragma once
#include <cstdint>

#include "core/info.h"
#include "gfx/seg2d.h"
#include "gfx/vec2d.h"

struct IMG;
struct LIST;

// <windows.h> defines far as an empty macro; keep the field's name intact.
#pragma push_macro("far")
#undef far
struct OBJ2D {
  char* name;  // texts set by the reader; copies share them
  char* version;
  char* author;
  char* reserved;
  char* type;
  VEC2D* position;  // added to every point when drawn or applied
  VEC2D* size;      // nominal grid size (16, 16)
  VEC2D* scale;     // per-axis factors applied before rotation
  int32_t angle;    // sine-table units, 1024 per turn
  uint32_t colour;  // last colour given by obj2d_set_colour
  int32_t far;      // index into points of the farthest end seen, -1 at first
  LIST* points;     // VEC2D*: segment i's a at 2i, its b at 2i + 1
  LIST* segments;   // SEG2D*, in the order added
};
#pragma pop_macro("far")

extern const INFO obj2d_info;
extern const unsigned char obj2d_debug;

OBJ2D* obj2d_new();
// Frees the attribute vectors, the segments with their points, both lists and
// the record; the texts are not released (copies share them).
void obj2d_free(OBJ2D** owner);
void obj2d_add_segment(OBJ2D* o, SEG2D* s);
// Requires equal point counts; copies points, attributes and text pointers.
void obj2d_copy(const OBJ2D* src, OBJ2D* dst);
OBJ2D* obj2d_clone(const OBJ2D* src);
// Reads a NUL-terminated 2D text into a list of OBJ2D* (items may be null).
// Null only for a null text. Not re-entrant: the reader keeps module state.
LIST* obj2d_parse(const char* text);
// Scale, rotate and translate each segment into a temporary and draw it.
void obj2d_draw(const OBJ2D* o, IMG* img);
void obj2d_draw_plain(const OBJ2D* o, IMG* img);
// Scale, rotate and translate the stored points themselves.
void obj2d_apply(OBJ2D* o);
void obj2d_divide(OBJ2D* o, int d);
void obj2d_offset(OBJ2D* o);
void obj2d_set_colour(OBJ2D* o, uint32_t colour);
void obj2d_error();

// For tools and tests that release what the reader made (the demo never does):
// frees every object of the list together with its texts (allocated with
// std::malloc), then the list. Objects sharing those texts must be gone first.
void obj2d_list_free(LIST** owner);
