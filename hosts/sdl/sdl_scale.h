// The window surface's picture: the client pixels enlarged by a whole factor, nearest neighbour.
#pragma once
#include <cstddef>
#include <cstdint>

// Draws the width x height picture (0x00RRGGBB, top row first) with each pixel as a
// factor x factor block, from `out` on, whose rows are `pitch` bytes apart: the pixels that
// SDL_BlitScaled draws into a 32-bit surface of the same format. `shown` is the picture drawn
// there last, as many pixels (null: none); it becomes this picture, and where the enlarged rows
// are whole lines of 16 bytes, only the pixels that differ from it are drawn again, past the
// caches (the surface is read by the display, not by this program).
void sdl_scale(const uint32_t* pixels, uint32_t* shown, int width, int height, int factor, uint32_t* out, size_t pitch);
