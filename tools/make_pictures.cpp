// Draws the logo pictures and the pointer picture of the demo:
//   assets/startup_logo.pbm  128 x 64, bold letters (clear bits) on set bits
//   assets/big_logo.pbm      256 x 128, large rounded letters, 64 pixels each
//   assets/logo_picture.ppm  128 x 64, pastel letters on black
//   assets/pointer_image.ppm 16 x 16, arrow on black
//   make_pictures assets
// The build embeds the committed files; after a change, rerun this and the other generators:
//   cmake --build --preset linux --target regenerate_assets
#include <cstdio>
#include <string>
#include <vector>

#include "tools/asset_pnm.h"

using assetgen::Mask;

namespace {

const char* const credit = "ZELT 4027 logo drawn by Kelmaran, 2015; free to share";

// Draws the word into m: letter i in the box (i * pitch + left, top) of size w x h.
void draw_word(Mask& m, int pitch, double left, double top, double w, double h, double pen, bool round) {
  for (int i = 0; i < 4; ++i) assetgen::stroke_logo_letter(m, i, i * pitch + left, top, w, h, pen, round);
}

Mask inverted(const Mask& m) {
  Mask r(m.width, m.height);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) r.set(x, y, !m.get(x, y));
  return r;
}

unsigned mix(unsigned a, unsigned b, double t) {
  unsigned r = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    r |= static_cast<unsigned>(ca + (cb - ca) * t + 0.5) << shift;
  }
  return r;
}

bool startup_logo(const std::string& dir) {
  Mask letters_mask(128, 64);
  draw_word(letters_mask, 32, 7, 14, 18, 36, 3.5, false);
  return assetgen::write_pbm(dir + "/startup_logo.pbm", credit, inverted(letters_mask));
}

bool big_logo(const std::string& dir) {
  Mask letters_mask(256, 128);
  draw_word(letters_mask, 64, 13, 16, 38, 96, 8.5, true);
  return assetgen::write_pbm(dir + "/big_logo.pbm", credit, inverted(letters_mask));
}

bool logo_picture(const std::string& dir) {
  Mask body(128, 64), edge(128, 64);
  draw_word(body, 32, 7, 14, 18, 36, 3.0, true);
  draw_word(edge, 32, 7, 14, 18, 36, 4.2, true);
  // One pastel tint per letter, lighter at the top; a darker rim around each letter.
  const unsigned tints[4] = {0xF4A6C8, 0xA6D8F4, 0xB8F0B0, 0xF8E0A0};
  std::vector<unsigned> rgb(128 * 64, 0);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 128; ++x) {
      unsigned tint = tints[x / 32];
      double t = (y - 10) / 44.0;
      t = t < 0 ? 0 : (t > 1 ? 1 : t);
      if (body.get(x, y))
        rgb[y * 128 + x] = mix(0xFFFFFF, tint, 0.35 + 0.65 * t);
      else if (edge.get(x, y))
        rgb[y * 128 + x] = mix(tint, 0x000000, 0.45);
    }
  }
  return assetgen::write_ppm(dir + "/logo_picture.ppm", credit, 128, 64, rgb);
}

bool pointer_image(const std::string& dir) {
  // 'o' rim, '#' body, '+' body shade; '.' is black, the transparent colour.
  const char* const rows[16] = {
      "o...............", "oo..............", "o#o.............", "o##o............",
      "o###o...........", "o####o..........", "o#####o.........", "o##+###o........",
      "o#++####o.......", "o#+#ooooo.......", "o##o##o.........", "o#o.o##o........",
      "oo..o##o........", "o....o##o.......", ".....o##o.......", "......oo........",
  };
  std::vector<unsigned> rgb(16 * 16, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      switch (rows[y][x]) {
        case 'o': rgb[y * 16 + x] = 0x303848; break;
        case '#': rgb[y * 16 + x] = 0xFFFFFF; break;
        case '+': rgb[y * 16 + x] = 0xC8D4E8; break;
        default: break;
      }
    }
  }
  return assetgen::write_ppm(dir + "/pointer_image.ppm", "ZELT 4027 pointer drawn by Kelmaran, 2015", 16, 16, rgb);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures <assets folder>\n");
    return 2;
  }
  std::string dir = argv[1];
  bool ok = startup_logo(dir) && big_logo(dir) && logo_picture(dir) && pointer_image(dir);
  return ok ? 0 : 1;
}
