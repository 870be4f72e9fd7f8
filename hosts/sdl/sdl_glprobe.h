// What draws OpenGL here, asked in a child process, so that this one loads no GL stack it
// does not use (Mesa's, with its threads, is several times the program's memory). The child
// opens a GL context on a hidden window and writes glGetString(GL_RENDERER) to a pipe.
#pragma once

#include "hosts/sdl/sdlhost.h"

void sdl_glprobe_start(SDLHOST* host);
// Ends the probe, whether it has answered or not.
void sdl_glprobe_end(SDLHOST* host);
// True unless the probe names a GL renderer that is not drawn by the CPU (llvmpipe, softpipe,
// swrast); a probe that fails, or says nothing within 5 s, counts as none. Ends the probe.
bool sdl_glprobe_software(SDLHOST* host);
