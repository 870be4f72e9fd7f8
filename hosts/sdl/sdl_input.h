// zelt4027's input: SDL's events turned into the stand-in's key messages, pointer buttons and
// close requests; F11, Alt+Enter, F12 and the sound keys (M, -, +) are the window's own.
#pragma once

#include "hosts/sdl/sdlhost.h"

// Reads every waiting event; a lost window asks the demo to end.
void sdl_input_pump(SDLHOST* host);
// Blocks until input may be waiting or ms pass (at most a tenth of a second, so that a signal
// that came just before is heard soon); false when the time passed and nothing came.
bool sdl_input_wait(double ms);
// While a jump runs: only requests to end (closing or losing the window, SIGINT, SIGTERM, ESC)
// and pointer motion are taken; other input waits in SDL's queue for the frame that hands over.
void sdl_input_during_jump(SDLHOST* host);
