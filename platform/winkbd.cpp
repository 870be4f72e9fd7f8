/*
 * Turns the virtual-key code that the window procedure leaves in winmain_last_key into a
 * character. winkbd_read clears that code, so a recorded key is returned at most once, and a newer
 * key replaces one not yet read. Callers of winkbd_new share a single record.
 */
#include "platform/winkbd.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win32.h"
#include "platform/winmain.h"

const INFO winkbd_info = {{"WINKBD  ", "20140328", info_author, "WINDOWS ", "CODE    "}};
const unsigned char winkbd_debug = 0;

namespace {
WINKBD* keyboard_record = nullptr;
}

void winkbd_error() {
  if (winkbd_debug) std::fputs("WINKBD error\n", stdout);
}

WINKBD* winkbd_new() {
  if (keyboard_record) return keyboard_record;
  WINKBD* keyboard = static_cast<WINKBD*>(std::calloc(1, sizeof(WINKBD)));
  if (!keyboard) return nullptr;
  keyboard->keys = static_cast<unsigned char*>(std::calloc(8, 1));
  if (!keyboard->keys) {
    std::free(keyboard);
    return nullptr;
  }
  keyboard_record = keyboard;
  return keyboard;
}

int winkbd_read(WINKBD* keyboard) {
  if (!keyboard || !keyboard->keys) {
    winkbd_error();
    return 0;
  }
  if (!winmain_last_key) return 0;
  // The mapping ignores Shift, so letters come as capitals; the mask drops the dead-key flag in
  // the top bit.
  const int c = static_cast<int>(MapVirtualKeyA(winmain_last_key, MAPVK_VK_TO_CHAR) & 0xFF);
  keyboard->keys[0] = static_cast<unsigned char>(c);
  winmain_last_key = 0;
  return c;
}

void winkbd_free(WINKBD** owner) {
  if (!owner || !*owner || !(*owner)->keys) {
    winkbd_error();
    return;
  }
  if (*owner == keyboard_record) keyboard_record = nullptr;
  std::free((*owner)->keys);
  std::free(*owner);
  *owner = nullptr;
}
