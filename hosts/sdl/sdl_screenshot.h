// F12: the demo's picture on screen saved as PNG.
#pragma once
#include <string>

#include "hosts/sdl/sdlhost.h"

// The folder pictures go into, as the desktop keeps it: $XDG_PICTURES_DIR, then the Pictures
// entry of $XDG_CONFIG_HOME/user-dirs.dirs (as xdg-user-dir reads it), then the home folder.
// *source says which, for messages.
std::string sdl_screenshot_folder(std::string* source);
// Saves the demo's picture on screen (its own pixels, not the scaled window) as
// zelt4027-DATE-TIME-frame-NUMBER.png in that folder (-2.png, -3.png, ... for another of the
// same name), and says on stderr where, or why not.
void sdl_screenshot_save(const SDLHOST* host);
