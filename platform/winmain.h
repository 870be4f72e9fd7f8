// Window class, window procedure, the one-message pump and the wait for a message.
#pragma once
#include <cstdint>

#include "core/info.h"

extern const INFO winmain_info;
extern const unsigned char winmain_debug;

// Virtual-key code of the most recent WM_KEYDOWN, 0 when none is waiting.
extern unsigned char winmain_last_key;
// Set when the window is destroyed or a WM_QUIT is pumped: the demo ends.
extern unsigned char winmain_quit;

// Takes at most one message from the queue and dispatches it; the dispatch result, or 0
// at once when no message is waiting.
intptr_t winmain_pump();
// Waits until a window message is waiting; at once when one is or a key waits to be read.
void winmain_wait();
// Keeps the entry point's instance, fills the window class and registers it (the result is
// ignored); the entry point's first step.
void winmain_register(void* instance);
// The instance handle given to winmain_register (null before).
void* winmain_instance();
void winmain_error();

// winmain_window_proc, the window procedure of the class, is declared in winmain.cpp with
// its Win32 signature; it is reached through the class (DispatchMessageA).
