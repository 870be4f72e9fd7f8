// zelt4027's settings: the volume, the scale and fullscreen, remembered between runs in
// $XDG_CONFIG_HOME/zelt4027/settings (~/.config by default).
#pragma once
#include <string>

#include "hosts/sdl/sdlhost.h"

// The user's home folder: $HOME, or the password database's entry; empty when neither says.
std::string sdl_settings_home();
// $XDG_CONFIG_HOME when it is an absolute path, otherwise ~/.config; empty without a home.
std::string sdl_settings_config_home();
// Reads the settings into host->remembered and takes what the command line did not give. A
// missing file gives the defaults; one that cannot be read or is damaged is ignored with a note.
void sdl_settings_load(SDLHOST* host);
// Writes the settings the program ends with, when they differ from what was read: under a
// temporary name, then renamed into place. A failure is noted, never fatal.
void sdl_settings_save(const SDLHOST* host);
