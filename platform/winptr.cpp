/*
 * Polls the cursor and the buttons straight from the system, not from window messages, and turns
 * the screen position into one relative to the client area. All users share one record, and
 * winptr_new needs a current display.
 */
#include "platform/winptr.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win32.h"
#include "platform/windpy.h"

const INFO winptr_info = {{"WINPTR  ", "20150523", info_author, "WINDOWS ", "CODE    "}};
const unsigned char winptr_debug = 0;

namespace {
WINPTR* pointer_record = nullptr;
}

void winptr_error() {
  if (winptr_debug) std::fputs("WINPTR error\n", stdout);
}

WINPTR* winptr_new() {
  if (!windpy_current()) {
    winptr_error();
    return nullptr;
  }
  if (!pointer_record) pointer_record = static_cast<WINPTR*>(std::calloc(1, sizeof(WINPTR)));
  ShowCursor(FALSE);
  return pointer_record;
}

void winptr_read(WINPTR* pointer) {
  if (!pointer) {
    winptr_error();
    return;
  }
  // The top bit means the button is down now; left and middle together give 1 | 4 = 5.
  pointer->buttons = ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) ? 1 : 0) |
                     ((GetAsyncKeyState(VK_RBUTTON) & 0x8000) ? 2 : 0) |
                     ((GetAsyncKeyState(VK_MBUTTON) & 0x8000) ? 4 : 0);
  POINT at;
  if (!GetCursorPos(&at)) return;
  pointer->screen_x = at.x;
  pointer->screen_y = at.y;
  const int fx = GetSystemMetrics(SM_CXFRAME);
  const int fy = GetSystemMetrics(SM_CYFRAME);
  HWND window = static_cast<HWND>(windpy_window());
  RECT outer = {}, client = {};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  pointer->window_x = pointer->screen_x - (outer.left + fx);
  // Worked up from the bottom edge, so the title bar height is not needed: bottom 400, fy 4 and
  // client height 256 put the client top at 140.
  pointer->window_y = pointer->screen_y - (outer.bottom - fy - client.bottom);
}

void winptr_free(WINPTR** owner) {
  if (!owner || !*owner) {
    winptr_error();
    return;
  }
  if (*owner == pointer_record) pointer_record = nullptr;
  std::free(*owner);
  *owner = nullptr;
  ShowCursor(TRUE);
}
