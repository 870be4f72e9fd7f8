// ZELT4027.exe: the entry point on the real Win32 API.
#include <windows.h>

#include "demo/demo.h"
#include "platform/winmain.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  winmain_register(instance);
  demo_main();
  return 0;
}
