/*
 * Copies position and buttons from a linked WINPTR record and blits a picture at the window
 * position. mouse_new leaves the pointer, image and target links null, so the caller sets them
 * before mouse_update and mouse_draw can do any work. winptr_read must have refreshed the linked
 * record before mouse_update, or the old position is copied again.
 */
#include "platform/mouse.h"

#include <cstdio>
#include <cstdlib>

#include "gfx/img.h"
#include "platform/windpy.h"
#include "platform/winptr.h"

const INFO mouse_info = {{"MOUSE   ", "20140722", info_author, "C       ", "CODE    "}};
const unsigned char mouse_debug = 0;

void mouse_error() {
  if (mouse_debug) std::fputs("MOUSE error\n", stdout);
}

MOUSE* mouse_new() {
  if (!windpy_current()) {
    mouse_error();
    return nullptr;
  }
  MOUSE* mouse = static_cast<MOUSE*>(std::calloc(1, sizeof(MOUSE)));
  if (!mouse) mouse_error();
  return mouse;
}

void mouse_free(MOUSE** owner) {
  if (!owner || !*owner) {
    mouse_error();
    return;
  }
  std::free(*owner);
  *owner = nullptr;
}

void mouse_update(MOUSE* mouse) {
  if (!mouse || !mouse->pointer) {
    mouse_error();
    return;
  }
  const WINPTR* p = mouse->pointer;
  mouse->screen_x = p->screen_x;
  mouse->screen_y = p->screen_y;
  mouse->window_x = p->window_x;
  mouse->window_y = p->window_y;
  mouse->buttons = p->buttons;
}

void mouse_draw(MOUSE* mouse) {
  if (!mouse || !mouse->image || !mouse->target) {
    mouse_error();
    return;
  }
  img_blit(mouse->image, mouse->target, 0, 0, mouse->window_x, mouse->window_y, mouse->image->width,
           mouse->image->height);
}
