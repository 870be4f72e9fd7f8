// Small helpers shared by the asset generators: a boolean mask, shape stamping
// and writing PNM files with one comment line after the magic line.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace assetgen {

struct Mask {
  int width = 0, height = 0;
  std::vector<unsigned char> bits;
  Mask(int w, int h) : width(w), height(h), bits(static_cast<size_t>(w) * h, 0) {}
  bool get(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && bits[static_cast<size_t>(y) * width + x];
  }
  void set(int x, int y, bool v = true) {
    if (x >= 0 && y >= 0 && x < width && y < height) bits[static_cast<size_t>(y) * width + x] = v;
  }
};

// Stamps a pen of radius r along the segment (x0, y0)-(x1, y1); a round pen
// gives rounded ends and joints, a square pen sharp ones.
inline void stroke(Mask& m, double x0, double y0, double x1, double y1, double r, bool round) {
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double dx = x1 - x0, dy = y1 - y0;
      double len2 = dx * dx + dy * dy;
      double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
      t = t < 0 ? 0 : (t > 1 ? 1 : t);
      double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
      double d = round ? std::sqrt(ex * ex + ey * ey) : std::fmax(std::fabs(ex), std::fabs(ey));
      if (d <= r) m.set(x, y);
    }
  }
}

// Letter i of the logo word ZELT, drawn with a pen of radius r into the box
// (x, y, w, h).
inline void stroke_logo_letter(Mask& m, int i, double x, double y, double w, double h, double r, bool round) {
  struct Line {
    double x0, y0, x1, y1;
  };
  // The strokes of Z, E, L and T in a unit box (x right, y down).
  static const std::vector<std::vector<Line>> letters = {
      {{0, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 1, 1}},
      {{0, 0, 0, 1}, {0, 0, 1, 0}, {0, 0.5, 0.8, 0.5}, {0, 1, 1, 1}},
      {{0, 0, 0, 1}, {0, 1, 1, 1}},
      {{0, 0, 1, 0}, {0.5, 0, 0.5, 1}},
  };
  for (const Line& l : letters[i]) stroke(m, x + l.x0 * w, y + l.y0 * h, x + l.x1 * w, y + l.y1 * h, r, round);
}

inline bool write_file(const std::string& path, const std::string& header, const std::vector<unsigned char>& data) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::fwrite(header.data(), 1, header.size(), f);
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  std::printf("wrote %s\n", path.c_str());
  return true;
}

// P4: set mask bits are written as set bits, rows padded to whole bytes.
inline bool write_pbm(const std::string& path, const std::string& comment, const Mask& m) {
  std::string header = "P4\n# " + comment + "\n" + std::to_string(m.width) + " " + std::to_string(m.height) + "\n";
  int row_bytes = (m.width + 7) / 8;
  std::vector<unsigned char> data(static_cast<size_t>(row_bytes) * m.height, 0);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.get(x, y)) data[static_cast<size_t>(y) * row_bytes + x / 8] |= 0x80 >> (x % 8);
  return write_file(path, header, data);
}

inline bool write_pgm(const std::string& path, const std::string& comment, int w, int h,
                      const std::vector<unsigned char>& grey) {
  std::string header = "P5\n# " + comment + "\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  return write_file(path, header, grey);
}

// rgb holds 0x00RRGGBB values, rows from the top.
inline bool write_ppm(const std::string& path, const std::string& comment, int w, int h,
                      const std::vector<unsigned>& rgb) {
  std::string header = "P6\n# " + comment + "\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  std::vector<unsigned char> data;
  data.reserve(rgb.size() * 3);
  for (unsigned c : rgb) {
    data.push_back(static_cast<unsigned char>(c >> 16));
    data.push_back(static_cast<unsigned char>(c >> 8));
    data.push_back(static_cast<unsigned char>(c));
  }
  return write_file(path, header, data);
}

}  // namespace assetgen
