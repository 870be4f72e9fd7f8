// F12: the demo's picture on screen saved as PNG.
#pragma once

#include "hosts/sdl/sdlhost.h"

// Saves the demo's picture on screen (its own pixels, not the scaled window) as
// zelt4027-DATE-TIME-frame-NUMBER.png in $XDG_PICTURES_DIR or the current directory, and says
// on stderr where, or why not.
void sdl_screenshot_save(const SDLHOST* host);
