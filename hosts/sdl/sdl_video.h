// zelt4027's window: the 256 x 256 client area scaled by a whole number, nearest neighbour,
// through an SDL renderer or the window surface; fullscreen; the pointer mapped back.
#pragma once
#include <cstdint>
#include <string>

#include "hosts/sdl/sdlhost.h"

// A window was shown, hidden or resized: opens the window (and picks how frames reach it) the
// first time; one that cannot be made or drawn into says so and asks the demo to end (exit 2).
void sdl_video_window(SDLHOST* host, const char* title, int width, int height, bool visible);
// Shows the client area's pixels (0x00RRGGBB, top row first); a jump's progress title goes.
void sdl_video_present(SDLHOST* host, const uint32_t* pixels, int width, int height);
// Follows host->fullscreen.
void sdl_video_fullscreen(SDLHOST* host);
// While a jump runs, how far it got (done of target frames): the title, and in fullscreen,
// where no title is seen, a bar across the middle of the window.
void sdl_video_progress(SDLHOST* host, const std::string& title, int done, int target);
// The pointer in client pixels, from where it is in the window now.
void sdl_video_pointer(SDLHOST* host, int* x, int* y);
// Whether the event says another program destroyed the window.
bool sdl_video_destroys(const SDL_Event& event);
// Blocks until the X server may have sent events or ms pass, and sets *woken to whether it
// woke before that (for events, or a signal); false at once where the window is not on X11.
bool sdl_video_wait_x(double ms, int* woken);
// Closes the window.
void sdl_video_close(SDLHOST* host);
