// The window surface's scaler against SDL's own nearest-neighbour blit.
#include "hosts/sdl/sdl_scale.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A picture of pseudo-random pixels.
std::vector<uint32_t> picture(int width, int height, uint32_t seed) {
  std::vector<uint32_t> p(static_cast<size_t>(width) * height);
  for (uint32_t& x : p) x = (seed = seed * 1664525u + 1013904223u) & 0xFFFFFF;
  return p;
}

// A 32-bit surface of the picture's format, w x h, filled with bytes that show what was written.
SDL_Surface* surface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  if (s) std::memset(s->pixels, 0xA5, static_cast<size_t>(s->pitch) * h);
  return s;
}

// SDL's blit of the picture into the view of a fresh surface, the whole surface compared.
void expect_blit(const std::vector<uint32_t>& pixels, int width, int height, const SDL_Rect& view,
                 const SDL_Surface* got, const char* what) {
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* want = surface(got->w, got->h);
  ASSERT_TRUE(source && want) << SDL_GetError();
  SDL_Rect place = view;
  ASSERT_EQ(SDL_BlitScaled(source, nullptr, want, &place), 0) << SDL_GetError();
  EXPECT_EQ(std::memcmp(want->pixels, got->pixels, static_cast<size_t>(want->pitch) * want->h), 0)
      << what << ": " << width << " x " << height << " at " << view.w / width << " from x " << view.x;
  SDL_FreeSurface(want);
  SDL_FreeSurface(source);
}

TEST(SdlScale, DrawsThePixelsOfSdlsBlitAtEveryFactor) {
  // Table: picture sizes and where the view lies in a larger surface (its left margin, and how
  // much wider the surface is: rows of whole 16-byte lines or not). Each is drawn at every
  // factor the window uses (--scale 1 to 32 and any fullscreen factor up to there): first
  // whole, then a picture that differs from it here and there over it.
  const struct {
    int width, height, left, wider;
  } cases[] = {{256, 256, 5, 13}, {256, 256, 8, 16}, {7, 3, 5, 13}, {7, 3, 4, 20}, {1, 1, 5, 13}, {1, 1, 4, 12}};
  for (const auto& size : cases) {
    const std::vector<uint32_t> before = picture(size.width, size.height, 7);
    std::vector<uint32_t> after = before;
    for (size_t i = 0; i < after.size(); i += 5) after[i] ^= 0x010203;
    for (int x = 0; x < size.width; ++x) after[static_cast<size_t>(size.height / 2) * size.width + x] = 0xFFFFFF;
    after.back() = 0x000001;
    for (int factor = 1; factor <= 32; ++factor) {
      if (size.width * factor > 4096) break;
      SDL_Surface* got = surface(size.width * factor + size.wider, size.height * factor + 6);
      ASSERT_NE(got, nullptr) << SDL_GetError();
      const SDL_Rect view = {size.left, 2, size.width * factor, size.height * factor};
      auto* at = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(got->pixels) + 2 * got->pitch) + size.left;
      const auto pitch = static_cast<size_t>(got->pitch);
      sdl_scale(before.data(), nullptr, size.width, size.height, factor, at, pitch);
      expect_blit(before, size.width, size.height, view, got, "whole");
      std::vector<uint32_t> shown = before;
      sdl_scale(after.data(), shown.data(), size.width, size.height, factor, at, pitch);
      expect_blit(after, size.width, size.height, view, got, "changes");
      EXPECT_EQ(shown, after);
      SDL_FreeSurface(got);
    }
  }
}

}  // namespace
