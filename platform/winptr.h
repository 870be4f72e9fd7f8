// Pointer: the cursor position relative to the demo's client area.
#pragma once
#include <cstdint>

#include "core/info.h"

struct WINPTR {
  int32_t screen_x;  // cursor position in screen coordinates
  int32_t screen_y;
  int32_t reserved0;
  int32_t window_x;  // relative to the client area's top-left corner
  int32_t window_y;
  int32_t reserved1;
  int32_t buttons;  // bit 0 left, bit 1 right, bit 2 middle
};

extern const INFO winptr_info;
extern const unsigned char winptr_debug;

WINPTR* winptr_new();  // needs the display; hides the system cursor
void winptr_read(WINPTR* pointer);
void winptr_free(WINPTR** owner);  // shows the system cursor again
void winptr_error();
