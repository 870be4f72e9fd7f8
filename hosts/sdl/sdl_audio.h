// zelt4027's sound: an SDL audio device at 44 100 Hz, mono, signed 16-bit, looping the current
// image at the listener's volume; no device, and the demo runs silent.
#pragma once

#include "hosts/sdl/sdlhost.h"
#include "winapi/host.h"

// Opens the device unless --no-sound; says once on stderr when there is none.
void sdl_audio_open(SDLHOST* host);
void sdl_audio_close(SDLHOST* host);
// The listener's controls, on the output only, at once: sound off or on, and the volume up or
// down by step percent (which also turns the sound on); each says on stderr what is heard now.
void sdl_audio_mute(SDLHOST* host);
void sdl_audio_volume(SDLHOST* host, int step);
// Replaces what plays by this sound (from its start frame); nothing starts once the demo is
// asked to end.
void sdl_audio_play(SDLHOST* host, const WINAPI_SOUND& sound);
void sdl_audio_stop(SDLHOST* host);
