// Keyboard: the key the window procedure recorded, turned into a character once per frame.
#pragma once
#include <cstdint>

#include "core/info.h"

struct WINKBD {
  unsigned char* keys;  // 8 bytes; keys[0] = character to handle this frame, 0 = none
  int32_t aux;          // cleared by the key handler together with keys[0]
  int32_t reserved0;
  int32_t reserved1;
};

extern const INFO winkbd_info;
extern const unsigned char winkbd_debug;

WINKBD* winkbd_new();               // the program's one keyboard record, made on the first call
int winkbd_read(WINKBD* keyboard);  // the waiting key's character (0..255), or 0
void winkbd_free(WINKBD** owner);
void winkbd_error();
