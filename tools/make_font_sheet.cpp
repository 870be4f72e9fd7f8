// Draws assets/font_sheet.pgm, the 256 x 256 grey bitmap font: 16 x 16 cells of
// 16 x 16 pixels, character code c in column c mod 16, row c div 16, every
// glyph in the greys 96, 160, 204 and 255 with a bevel on black. The printable
// glyphs come from tools/glyphs/font_sheet.txt; symbols, stars and hearts are
// drawn from formulas here.
//   make_font_sheet tools/glyphs/font_sheet.txt assets/font_sheet.pgm
// The build embeds the committed file; after a change, rerun this and the other generators:
//   cmake --build --preset linux --target regenerate_assets
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/asset_pnm.h"

using assetgen::Mask;

namespace {

constexpr int kDesign = 7;  // design pixels per glyph side
constexpr int kCell = 16;
constexpr unsigned char kLight = 255, kFace = 204, kDark = 160, kShadow = 96;

using Design = std::vector<std::string>;  // kDesign rows of '#' and '.'

bool read_glyphs(const char* path, std::map<int, Design>& glyphs) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return false;
  }
  std::string line;
  int code = -1, line_no = 0;
  Design rows;
  while (std::getline(in, line)) {
    ++line_no;
    if (line.rfind("glyph ", 0) == 0) {
      code = std::stoi(line.substr(6));
      rows.clear();
      continue;
    }
    if (code < 0 || line.empty()) continue;  // comments and blank lines between glyphs
    if (line.size() != kDesign || line.find_first_not_of("#.") != std::string::npos) {
      std::fprintf(stderr, "%s:%d: a glyph row is %d characters of '#' and '.'\n", path, line_no, kDesign);
      return false;
    }
    rows.push_back(line);
    if (rows.size() == kDesign) {
      glyphs[code] = rows;
      code = -1;
    }
  }
  return true;
}

// The design scaled by s into a cell mask at (ox, oy), centred horizontally on
// the columns it uses when ox < 0.
void stamp_design(Mask& m, const Design& d, int ox, int oy, int s) {
  int first = kDesign, last = -1;
  for (const std::string& row : d)
    for (int x = 0; x < kDesign; ++x)
      if (row[x] == '#') first = std::min(first, x), last = std::max(last, x);
  if (last < 0) return;
  if (ox < 0) ox = (kCell - 1 - (last - first + 1) * s) / 2 - first * s;
  for (int y = 0; y < kDesign; ++y)
    for (int x = 0; x < kDesign; ++x)
      if (d[y][x] == '#')
        for (int dy = 0; dy < s; ++dy)
          for (int dx = 0; dx < s; ++dx) m.set(ox + x * s + dx, oy + y * s + dy);
}

// Bevelled shading of a mask: light top edges, dark bottom edges, the face in
// between, and a shadow one pixel down and right.
void shade(const Mask& m, std::vector<unsigned char>& sheet, int cx, int cy) {
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      unsigned char v = 0;
      if (m.get(x, y)) {
        if (!m.get(x, y - 1) || (!m.get(x - 1, y) && !m.get(x, y + 1)))
          v = kLight;
        else if (!m.get(x, y + 1) || !m.get(x + 1, y))
          v = kDark;
        else
          v = kFace;
      } else if (m.get(x - 1, y - 1) || (m.get(x, y - 1) && m.get(x - 1, y))) {
        v = kShadow;
      }
      if (v) sheet[static_cast<size_t>(cy + y) * 256 + cx + x] = v;
    }
  }
}

// Decorative shading: bevelled edges around a face of diagonal stripes.
void shade_striped(const Mask& m, std::vector<unsigned char>& sheet, int cx, int cy) {
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      unsigned char v = 0;
      if (m.get(x, y)) {
        if (!m.get(x, y - 1) || !m.get(x - 1, y))
          v = kLight;
        else if (!m.get(x, y + 1) || !m.get(x + 1, y))
          v = kDark;
        else
          v = (x + 16 - y) % 4 < 2 ? kLight : kShadow;
      } else if (m.get(x - 1, y - 1)) {
        v = kShadow;
      }
      if (v) sheet[static_cast<size_t>(cy + y) * 256 + cx + x] = v;
    }
  }
}

// Pixels whose centres lie farther than hole and at most r from (cx, cy).
Mask disc(double cx, double cy, double r, double hole) {
  Mask m(kCell, kCell);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= r && d > hole) m.set(x, y);
    }
  return m;
}

Mask box(int x0, int y0, int x1, int y1, int border) {
  Mask m(kCell, kCell);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (border == 0 || x < x0 + border || x > x1 - border || y < y0 + border || y > y1 - border) m.set(x, y);
  return m;
}

bool inside_polygon(const std::vector<double>& px, const std::vector<double>& py, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = px.size() - 1; i < px.size(); j = i++)
    if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) in = !in;
  return in;
}

Mask star(int points, double outer, double inner, double turn) {
  std::vector<double> px, py;
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < 2 * points; ++i) {
    double a = turn + pi * i / points - pi / 2;
    double r = i % 2 ? inner : outer;
    px.push_back(7.5 + r * std::cos(a));
    py.push_back(7.5 + r * std::sin(a));
  }
  Mask m(kCell, kCell);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x)
      if (inside_polygon(px, py, x + 0.5, y + 0.5)) m.set(x, y);
  return m;
}

Mask heart(double size) {
  Mask m(kCell, kCell);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      double u = (x + 0.5 - 7.5) / size, v = -(y + 0.5 - 7.0) / size;
      double a = u * u + v * v - 1;
      if (a * a * a - u * u * v * v * v <= 0) m.set(x, y);
    }
  return m;
}

// A smiling face: a disc with the eyes and the mouth cut out.
Mask face() {
  Mask m = disc(7.5, 7.5, 7.2, -1);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      bool eye = y >= 4 && y <= 6 && (x == 4 || x == 5 || x == 10 || x == 11);
      double d = std::hypot(x + 0.5 - 8.0, y + 0.5 - 6.5);
      bool mouth = y >= 9 && d >= 3.8 && d <= 5.4;
      if (eye || mouth) m.set(x, y, false);
    }
  return m;
}

void put(std::vector<unsigned char>& sheet, int code, const Mask& m) {
  shade(m, sheet, (code % 16) * kCell, (code / 16) * kCell);
}

Mask design_mask(const Design& d, int scale) {
  Mask m(kCell, kCell);
  stamp_design(m, d, -1, 1, scale);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_font_sheet <glyph file> <output .pgm>\n");
    return 2;
  }
  std::map<int, Design> glyphs;
  if (!read_glyphs(argv[1], glyphs)) return 1;
  for (int c = 33; c < 128; ++c) {
    if (c >= 97 && c <= 122) continue;
    if (!glyphs.count(c)) {
      std::fprintf(stderr, "no glyph for code %d\n", c);
      return 1;
    }
  }
  auto glyph = [&](int c) -> const Design& { return glyphs.at(c >= 'a' && c <= 'z' ? c - 32 : c); };

  std::vector<unsigned char> sheet(256 * 256, 0);

  // 0-15: symbols.
  put(sheet, 0, star(5, 7.4, 3.0, 0));
  put(sheet, 1, heart(5.6));
  put(sheet, 2, face());
  put(sheet, 3, disc(7.5, 7.5, 7.2, 4.8));
  put(sheet, 4, disc(7.5, 7.5, 5.2, 3.0));
  put(sheet, 5, disc(7.5, 7.5, 3.4, 1.5));
  put(sheet, 6, box(1, 1, 14, 14, 2));
  put(sheet, 7, box(3, 3, 12, 12, 2));
  put(sheet, 8, box(5, 5, 10, 10, 2));
  put(sheet, 9, disc(7.5, 7.5, 6.6, -1));
  put(sheet, 10, disc(7.5, 7.5, 4.0, -1));
  put(sheet, 11, disc(7.5, 7.5, 2.5, -1));
  put(sheet, 12, box(2, 2, 13, 13, 0));
  put(sheet, 13, box(4, 4, 11, 11, 0));
  put(sheet, 14, box(6, 6, 9, 9, 0));
  put(sheet, 15, disc(7.5, 7.5, 1.5, -1));

  // 16-31: a title line, the letters cut out of bevelled blocks.
  const std::string title = " ZELT 4027 FONT ";
  for (int i = 0; i < 16; ++i) {
    Mask m = box(0, 0, 14, 14, 0);
    Mask letter = design_mask(glyph(static_cast<unsigned char>(title[i])), 2);
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x)
        if (letter.get(x, y)) m.set(x, y, false);
    put(sheet, 16 + i, m);
  }

  // 32-127: the printable characters.
  for (int c = 32; c < 128; ++c) put(sheet, c, design_mask(glyph(c), 2));

  // 128-191: one decorative capital of the logo word per row, Z, E, L, T.
  for (int row = 0; row < 4; ++row) {
    Mask m(kCell, kCell);
    assetgen::stroke_logo_letter(m, row, 3, 2, 9, 10, 1.9, true);
    for (int i = 0; i < 16; ++i) {
      int code = 128 + row * 16 + i;
      shade_striped(m, sheet, (code % 16) * kCell, (code / 16) * kCell);
    }
  }

  // 192-207: stars with four, five, six and eight points in four sizes.
  const int star_points[4] = {4, 5, 6, 8};
  for (int i = 0; i < 16; ++i) {
    double outer = 7.4 - (i % 4) * 1.2;
    put(sheet, 192 + i, star(star_points[i / 4], outer, outer * 0.42, (i % 4) * 0.2));
  }

  // 208-223: hearts beating: growing, then shrinking.
  for (int i = 0; i < 16; ++i) {
    int step = i < 8 ? i : 15 - i;
    put(sheet, 208 + i, heart(3.0 + step * 0.5));
  }

  // 224-255: a small credit line across two rows, two glyphs per cell.
  const std::string credit[2] = {"FONT DRAWN FOR ZELT 4027 BY     ", "KELMARAN 2015 - SHARE AND ENJOY "};
  for (int row = 0; row < 2; ++row) {
    Mask m(256, kCell);
    for (int i = 0; i < 32; ++i) {
      Mask one(kCell, kCell);
      stamp_design(one, glyph(static_cast<unsigned char>(credit[row][i])), 0, 4, 1);
      for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < 8; ++x)
          if (one.get(x, y)) m.set(i * 8 + x, y);
    }
    shade(m, sheet, 0, (14 + row) * kCell);
  }

  return assetgen::write_pgm(argv[2], "ZELT 4027 font sheet drawn by Kelmaran, 2015; free to share", 256, 256, sheet)
             ? 0
             : 1;
}
