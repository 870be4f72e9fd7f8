// The demo's own mouse pointer: a copy of the pointer state and the picture drawn at it.
#pragma once
#include <cstdint>

#include "core/info.h"

struct IMG;
struct WINPTR;

struct MOUSE {
  int32_t screen_x;
  int32_t screen_y;
  int32_t reserved0;
  int32_t window_x;
  int32_t window_y;
  int32_t reserved1;
  int32_t buttons;
  WINPTR* pointer;  // the state it copies
  IMG* image;       // the pointer picture; its top-left pixel is the hot spot
  IMG* target;      // the image it draws into
};

extern const INFO mouse_info;
extern const unsigned char mouse_debug;

MOUSE* mouse_new();              // needs the display
void mouse_free(MOUSE** owner);  // not the pointer record nor the picture
void mouse_update(MOUSE* mouse);
void mouse_draw(MOUSE* mouse);
void mouse_error();
