/*
 * Registers the window class and feeds its window procedure from the message queue, one message at
 * a time. The procedure leaves its results in the globals winmain_last_key and winmain_quit for
 * others to read. winmain_register must run before a window of the class is created.
 */
#include "platform/winmain.h"

#include <cstdio>

#include "platform/win32.h"

const INFO winmain_info = {{"WINMAIN ", "20150119", "WINDOWS ", info_author, "CODE    "}};
const unsigned char winmain_debug = 0;

unsigned char winmain_last_key = 0;
unsigned char winmain_quit = 0;

namespace {
HINSTANCE entry_instance = nullptr;
}

LRESULT CALLBACK winmain_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

void winmain_error() {
  if (winmain_debug) std::fputs("WINMAIN error\n", stdout);
}

void* winmain_instance() { return entry_instance; }

LRESULT CALLBACK winmain_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      winmain_quit = 1;
      break;
    case WM_KEYDOWN: winmain_last_key = static_cast<unsigned char>(wparam & 0xFF); break;
    default: break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

intptr_t winmain_pump() {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return 0;
  // WM_QUIT belongs to no window, so dispatching it would not reach the window procedure; it is
  // handled here.
  if (msg.message == WM_QUIT) {
    winmain_quit = 1;
    return 0;
  }
  TranslateMessage(&msg);
  return DispatchMessageA(&msg);
}

void winmain_wait() {
  // Without this test an unread key could lie waiting for up to 250 ms.
  if (winmain_last_key || winmain_quit) return;
  // Wakes for input already queued as well as new input; the timeout keeps a lost wake-up short.
  MsgWaitForMultipleObjectsEx(0, nullptr, 250, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void winmain_register(void* instance_handle) {
  HINSTANCE instance = static_cast<HINSTANCE>(instance_handle);
  entry_instance = instance;
  WNDCLASSA wc = {};
  wc.style = CS_VREDRAW | CS_HREDRAW;
  wc.lpfnWndProc = winmain_window_proc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, "ZELT4027");
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A class brush may be a system colour index plus 1, cast to a handle.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1));
  wc.lpszMenuName = "ZELT4027";
  wc.lpszClassName = "ZELT4027";
  RegisterClassA(&wc);
}
