// zelt4027's command line.
#pragma once

#include "hosts/sdl/sdlhost.h"

// Reads the command line into `host`: -1 to go on, otherwise the exit code (after --help,
// --version, or a usage message on bad arguments).
int sdl_options_parse(SDLHOST* host, int argc, char** argv);
