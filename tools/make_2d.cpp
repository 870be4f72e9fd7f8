// Writes the line-drawing texts of the demo from readable shape definitions:
//   make_2d font8  tools/glyphs/line_font_8.txt  assets/line_font_8.2d
//   make_2d font16 tools/glyphs/wire_font_16.txt assets/wire_font_16.2d
//   make_2d icons  tools/glyphs/icon_set.txt     assets/icon_set.2d
// The build embeds the committed files; after a change, rerun this and the other generators:
//   cmake --build --preset linux --target regenerate_assets
//
// Definitions: '#' lines and blank lines are skipped. "glyph <code> [name]"
// starts a font glyph (the name defaults to the character), "icon <name>" a
// named icon, "unnamed [words]" an icon whose opening line is "{ words". Each
// further line adds segments to the current shape:
//   x,y x,y ...               a polyline
//   loop x,y x,y ...          a closed polyline
//   rect x0,y0 x1,y1          a rectangle outline, clockwise from (x0, y0)
//   ellipse cx,cy rx,ry n     a closed ellipse of n segments
//   arc cx,cy rx,ry n a0 a1   n segments of an ellipse from angle a0 to a1
//                             (degrees, 0 to the right, 90 downwards)
//   star cx,cy ro,ri n [turn] a closed star of n points (2n segments), outer
//                             radius ro, inner ri, the first point straight up
//                             unless turned by turn degrees
// Points of ellipses, arcs and stars are rounded to whole pixels.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Seg {
  int x1, y1, x2, y2;
};

struct Shape {
  int code = -1;      // fonts: character code
  std::string name;   // glyph or icon name
  bool named = true;  // icons: false for the ones opened by "{ words"
  std::vector<Seg> segs;
};

struct Reader {
  const char* path;
  int line_no = 0;
  bool fail(const std::string& what) const {
    std::fprintf(stderr, "%s:%d: %s\n", path, line_no, what.c_str());
    return false;
  }
};

bool parse_point(const std::string& word, double& x, double& y) {
  size_t comma = word.find(',');
  if (comma == std::string::npos) return false;
  try {
    size_t used = 0;
    x = std::stod(word.substr(0, comma), &used);
    if (used != comma) return false;
    std::string rest = word.substr(comma + 1);
    y = std::stod(rest, &used);
    return used == rest.size();
  } catch (...) {
    return false;
  }
}

int round_pixel(double v) { return static_cast<int>(std::floor(v + 0.5)); }

bool add_polyline(const std::vector<std::pair<int, int>>& pts, bool closed, Shape& shape, Reader& r) {
  if (pts.size() < 2) return r.fail("a line needs two points or more");
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    shape.segs.push_back({pts[i].first, pts[i].second, pts[i + 1].first, pts[i + 1].second});
  if (closed) shape.segs.push_back({pts.back().first, pts.back().second, pts[0].first, pts[0].second});
  return true;
}

bool add_shape_line(const std::string& line, Shape& shape, Reader& r) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  std::string kind = words[0];
  std::vector<std::pair<int, int>> pts;
  double x, y;
  if (kind == "loop" || (kind != "rect" && kind != "ellipse" && kind != "arc" && kind != "star")) {
    size_t first = kind == "loop" ? 1 : 0;
    for (size_t i = first; i < words.size(); ++i) {
      if (!parse_point(words[i], x, y)) return r.fail("not a point: " + words[i]);
      pts.push_back({round_pixel(x), round_pixel(y)});
    }
    return add_polyline(pts, kind == "loop", shape, r);
  }
  if (kind == "rect") {
    double x1, y1;
    if (words.size() != 3 || !parse_point(words[1], x, y) || !parse_point(words[2], x1, y1))
      return r.fail("rect x0,y0 x1,y1");
    int a = round_pixel(x), b = round_pixel(y), c = round_pixel(x1), d = round_pixel(y1);
    return add_polyline({{a, b}, {c, b}, {c, d}, {a, d}}, true, shape, r);
  }
  double cx, cy, rx, ry;
  const double pi = 3.14159265358979323846;
  if (kind == "star") {
    if ((words.size() != 4 && words.size() != 5) || !parse_point(words[1], cx, cy) || !parse_point(words[2], rx, ry))
      return r.fail("star cx,cy ro,ri n [turn]");
    int n = std::stoi(words[3]);
    double turn = words.size() == 5 ? std::stod(words[4]) : 0;
    if (n < 2) return r.fail("a star needs two points or more");
    for (int i = 0; i < 2 * n; ++i) {
      double a = (turn - 90 + 180.0 * i / n) * pi / 180;
      double radius = i % 2 ? ry : rx;
      pts.push_back({round_pixel(cx + radius * std::cos(a)), round_pixel(cy + radius * std::sin(a))});
    }
    return add_polyline(pts, true, shape, r);
  }
  bool is_arc = kind == "arc";
  if (words.size() != (is_arc ? 6u : 4u) || !parse_point(words[1], cx, cy) || !parse_point(words[2], rx, ry))
    return r.fail(is_arc ? "arc cx,cy rx,ry n a0 a1" : "ellipse cx,cy rx,ry n");
  int n = std::stoi(words[3]);
  double a0 = is_arc ? std::stod(words[4]) : 0, a1 = is_arc ? std::stod(words[5]) : 360;
  if (n < 1) return r.fail("an ellipse needs one segment or more");
  for (int i = 0; i <= n; ++i) {
    if (!is_arc && i == n) break;
    double a = (a0 + (a1 - a0) * i / n) * pi / 180;
    pts.push_back({round_pixel(cx + rx * std::cos(a)), round_pixel(cy + ry * std::sin(a))});
  }
  return add_polyline(pts, !is_arc, shape, r);
}

bool read_definitions(const char* path, bool font, std::vector<Shape>& shapes) {
  std::ifstream in(path);
  Reader r{path};
  if (!in) return r.fail("cannot read the file");
  std::string line;
  while (std::getline(in, line)) {
    ++r.line_no;
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    line = line.substr(start);
    if (font && line.rfind("glyph ", 0) == 0) {
      Shape s;
      std::istringstream words(line.substr(6));
      words >> s.code;
      if (!words || s.code < 0 || s.code > 255) return r.fail("glyph <code> [name]");
      std::getline(words >> std::ws, s.name);
      if (s.name.empty()) s.name = std::string(1, static_cast<char>(s.code));
      shapes.push_back(s);
    } else if (!font && line.rfind("icon ", 0) == 0) {
      Shape s;
      s.name = line.substr(5);
      shapes.push_back(s);
    } else if (!font && (line == "unnamed" || line.rfind("unnamed ", 0) == 0)) {
      Shape s;
      s.named = false;
      s.name = line.size() > 8 ? line.substr(8) : "";
      shapes.push_back(s);
    } else {
      if (shapes.empty()) return r.fail("segments before the first shape");
      if (!add_shape_line(line, shapes.back(), r)) return false;
    }
  }
  return true;
}

bool check_grid(const std::vector<Shape>& shapes, int limit) {
  bool ok = true;
  for (const Shape& s : shapes) {
    for (const Seg& g : s.segs) {
      for (int v : {g.x1, g.y1, g.x2, g.y2}) {
        if (v < 0 || v > limit) {
          std::fprintf(stderr, "%s: coordinate %d outside 0..%d\n", s.name.c_str(), v, limit);
          ok = false;
        }
      }
    }
  }
  return ok;
}

void write_segments(std::ostream& out, const Shape& s) {
  for (const Seg& g : s.segs) out << "s " << g.x1 << ", " << g.y1 << ", " << g.x2 << ", " << g.y2 << "\n";
}

const char* const kBanner =
    "# written with a plain text editor\n"
    "# drawn by Kelmaran for ZELT 4027, 2015\n"
    "# free to share and change; keep this notice\n";

// A font: codes 0-31 empty, 32 the named space, the printable glyphs, the
// lower-case codes repeating the capitals, and empty objects up to 255.
bool write_font(const std::vector<Shape>& defs, int grid, const char* title, int colour_code, const char* colour_line,
                bool lower_names, std::ostream& out) {
  std::map<int, const Shape*> by_code;
  for (const Shape& s : defs) by_code[s.code] = &s;
  out << kBanner << "name " << title << "\nversion 1.0\nauthor Kelmaran\ntype 2D\n"
      << "# one object per character code; empty objects fill the codes without a glyph\n";
  int total = 0;
  for (int c = 0; c < 256; ++c) {
    const Shape* s = nullptr;
    std::string name;
    if (c >= 'a' && c <= 'z') {
      s = by_code.count(c - 32) ? by_code[c - 32] : nullptr;
      name = lower_names ? std::string(1, static_cast<char>(c)) : (s ? s->name : "");
    } else if (by_code.count(c)) {
      s = by_code[c];
      name = s->name;
    }
    if (c == 32) name = "space";
    if (!s && c != 32) {
      if (c > 32 && c < 128) {
        std::fprintf(stderr, "no glyph for code %d\n", c);
        return false;
      }
      out << "{ }\n";
      continue;
    }
    out << "{ name " << name << "\n";
    if (c == colour_code) out << colour_line << "\n";
    if (s) {
      write_segments(out, *s);
      total += static_cast<int>(s->segs.size());
    }
    out << "}\n";
  }
  std::printf("%s: 256 objects, %d segments\n", title, total);
  (void)grid;
  return true;
}

bool write_icons(const std::vector<Shape>& defs, std::ostream& out) {
  out << kBanner << "color $00ffffff\n";
  int total = 0;
  for (size_t i = 0; i < defs.size(); ++i) {
    const Shape& s = defs[i];
    if (i > 0) out << kBanner;
    if (s.named)
      out << "{ name " << s.name << "\n";
    else
      out << (s.name.empty() ? "{" : "{ " + s.name) << "\n";
    write_segments(out, s);
    out << "}\n";
    total += static_cast<int>(s.segs.size());
    if (s.segs.size() < 3 || s.segs.size() > 28)
      std::printf("note: %s has %zu segments\n", s.name.c_str(), s.segs.size());
  }
  std::printf("icons: %zu objects, %d segments\n", defs.size(), total);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_2d font8|font16|icons <definitions> <output .2d>\n");
    return 2;
  }
  std::string mode = argv[1];
  if (mode != "font8" && mode != "font16" && mode != "icons") {
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 2;
  }
  bool font = mode != "icons";
  int grid = mode == "font8" ? 7 : 15;
  std::vector<Shape> defs;
  if (!read_definitions(argv[2], font, defs) || !check_grid(defs, grid)) return 1;
  std::ostringstream text;
  bool ok = mode == "font8"    ? write_font(defs, grid, "line font 8", 32, "color $AACCEE", false, text)
            : mode == "font16" ? write_font(defs, grid, "wire font 16", 33, "color $00ffffff", true, text)
                               : write_icons(defs, text);
  if (!ok) return 1;
  std::ofstream out(argv[3], std::ios::binary);
  out << text.str();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  std::printf("wrote %s\n", argv[3]);
  return 0;
}
