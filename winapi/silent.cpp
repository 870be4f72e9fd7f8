/*
 * Every callback here ignores its request or reports no input, except the clock pair: sleep adds
 * to one counter that ticks reads back, so no real time is spent.
 */
#include "winapi/silent.h"

namespace {

DWORD now = 0;

void present(const uint32_t*, int, int) {}
void window(HWND, const char*, int, int, bool) {}
void pump() {}
DWORD ticks() { return now; }
void sleep(DWORD ms) { now += ms; }
void play(const WINAPI_SOUND&) {}
void stop() {}
bool pointer(int*, int*) { return false; }
int buttons() { return 0; }
void cursor(bool) {}
void wait(DWORD) {}

const WINAPI_HOST silent_host = {present, window, pump, ticks, sleep, play, stop, pointer, buttons, cursor, wait};

}  // namespace

const WINAPI_HOST* silent_host_start() {
  now = 0;
  return &silent_host;
}
