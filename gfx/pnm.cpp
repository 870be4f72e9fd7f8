#include "gfx/pnm.h"

#include <cstdio>

namespace {

// A cursor over [p, end); every read is bounds-checked.
struct Reader {
  const unsigned char* p;
  const unsigned char* end;
  bool more() const { return p < end; }
};

inline bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool is_blank(unsigned char c) { return c <= 0x20 || c >= 0x7F; }

// Reads a run of digits at r.p. The value saturates at `cap` + 1 so that callers
// can refuse numbers above cap without overflow.
uint32_t read_number(Reader& r, uint32_t cap) {
  uint32_t v = 0;
  while (r.more() && is_digit(*r.p)) {
    const uint32_t digit = *r.p++ - '0';
    if (v <= cap) v = v * 10 + digit;  // cap < UINT32_MAX / 10 keeps this exact
    if (v > cap) v = cap + 1;
  }
  return v;
}

// Pixel-data readers of the text forms: skip non-digits, then read.
bool next_digit(Reader& r, unsigned char& c) {
  while (r.more() && !is_digit(*r.p)) r.p++;
  if (!r.more()) return false;
  c = *r.p++;
  return true;
}

bool next_value(Reader& r, uint32_t& v) {
  while (r.more() && !is_digit(*r.p)) r.p++;
  if (!r.more()) return false;
  // Samples are taken as they stand; digits beyond any sensible sample wrap harmlessly.
  v = 0;
  while (r.more() && is_digit(*r.p)) v = v * 10u + static_cast<uint32_t>(*r.p++ - '0');
  return true;
}

constexpr uint32_t number_cap = 0x7FFFFFFF;

// What the header says: the form (1 to 6 for P1 to P6) and the size as written.
struct Header {
  int magic;
  int64_t width;
  int64_t height;
};

// Reads the header and the one byte that separates it from the data, leaving r at the
// data. False when it is cut short, breaks the grammar, or gives a zero or oversized side.
bool read_header(Reader& r, Header& h) {
  int magic = 0;
  int64_t numbers[3] = {0, 0, 0};
  int seen = 0;
  int needed = 3;  // magic, then width, height and (except P1 and P4) the maximum value
  for (;;) {
    if (!r.more()) return false;
    const unsigned char c = *r.p;
    if (is_blank(c)) {
      r.p++;
    } else if (c == '#') {
      while (r.more() && *r.p != 0x0A) r.p++;
      if (!r.more()) return false;
      r.p++;
    } else if (c == 'P' && magic == 0) {
      r.p++;
      if (!r.more() || *r.p < '1' || *r.p > '6') return false;
      magic = *r.p++ - '0';
      needed = (magic == 1 || magic == 4) ? 2 : 3;
    } else if (is_digit(c) && magic != 0) {
      const uint32_t v = read_number(r, number_cap);
      if (v > number_cap && seen < 2) return false;  // a width or height beyond any picture
      numbers[seen++] = v;
      if (seen == needed) break;
    } else {
      return false;  // not part of the header grammar
    }
  }
  if (!r.more()) return false;
  r.p++;
  h = {magic, numbers[0], numbers[1]};
  return h.width != 0 && h.height != 0;
}

// The fewest data bytes that n pixels can take in the given form.
int64_t least_data(int magic, int64_t n) {
  switch (magic) {
    case 1: return n;
    case 2: return 2 * n - 1;
    case 3: return 6 * n - 1;
    case 4: return n / 8;
    case 5: return n;
    case 6: return 3 * n;
  }
  return 0;
}

// The decoders fill n pixels from r. The text forms (P1 to P3) skip what is not a digit
// and return false when the data runs out; the binary forms have been checked to hold
// at least least_data bytes.
bool decode_text_bits(Reader& r, uint32_t* out, int64_t n) {
  for (int64_t i = 0; i < n; i++) {
    unsigned char c = 0;
    if (!next_digit(r, c)) return false;
    out[i] = c == '0' ? 0 : 0xFFFFFF;
  }
  return true;
}

bool decode_text_grey(Reader& r, uint32_t* out, int64_t n) {
  for (int64_t i = 0; i < n; i++) {
    uint32_t v = 0;
    if (!next_value(r, v)) return false;
    out[i] = v * 0x010101u;
  }
  return true;
}

bool decode_text_rgb(Reader& r, uint32_t* out, int64_t n) {
  for (int64_t i = 0; i < n; i++) {
    uint32_t red = 0, green = 0, blue = 0;
    if (!next_value(r, red) || !next_value(r, green) || !next_value(r, blue)) return false;
    out[i] = (red << 16) | (green << 8) | blue;
  }
  return true;
}

void decode_bits(Reader& r, uint32_t* out, int64_t n) {
  for (int64_t i = 0; i < n; i += 8) {
    const unsigned char byte = *r.p++;
    for (int bit = 0; bit < 8; bit++) out[i + bit] = (byte & (0x80 >> bit)) ? 0xFFFFFF : 0;
  }
}

void decode_grey(Reader& r, uint32_t* out, int64_t n) {
  for (int64_t i = 0; i < n; i++) out[i] = *r.p++ * 0x010101u;
}

void decode_rgb(Reader& r, uint32_t* out, int64_t n) {
  for (int64_t i = 0; i < n; i++, r.p += 3)
    out[i] = (static_cast<uint32_t>(r.p[0]) << 16) | (static_cast<uint32_t>(r.p[1]) << 8) | r.p[2];
}

bool decode(int magic, Reader& r, uint32_t* out, int64_t n) {
  switch (magic) {
    case 1: return decode_text_bits(r, out, n);
    case 2: return decode_text_grey(r, out, n);
    case 3: return decode_text_rgb(r, out, n);
    case 4: decode_bits(r, out, n); break;
    case 5: decode_grey(r, out, n); break;
    case 6: decode_rgb(r, out, n); break;
  }
  return true;
}

bool ppm_writable(const IMG* img) { return img && img->pixels && img->width > 0 && img->height > 0; }

}  // namespace

IMG* img_from_pnm(const unsigned char* data, size_t size) {
  if (!data) {
    img_error();
    return nullptr;
  }
  Reader r{data, data + size};
  Header h;
  if (!read_header(r, h)) {
    img_error();
    return nullptr;
  }
  // P4 packs each row into whole bytes: the picture keeps the padding bits as pixels.
  const int64_t width = h.magic == 4 ? (h.width + 7) & ~int64_t{7} : h.width;
  const int64_t n = width * h.height;  // both below 2^32: exact
  // Refuse an oversized picture, or data too short for it, before allocating anything.
  if (n > pnm_max_pixels || r.end - r.p < least_data(h.magic, n)) {
    img_error();
    return nullptr;
  }
  IMG* img = img_new();
  if (!img) return nullptr;
  img_resize(img, static_cast<int>(width), static_cast<int>(h.height));
  if (!img->pixels) {
    img_free(&img);
    return nullptr;
  }
  if (!decode(h.magic, r, img->pixels, n)) {
    img_free(&img);
    img_error();  // text data cut short
    return nullptr;
  }
  return img;
}

bool img_write_ppm(const IMG* img, const char* path) {
  if (!ppm_writable(img) || !path) {
    img_error();
    return false;
  }
  std::FILE* f = std::fopen(path, "wb");
  if (!f) {
    img_error();
    return false;
  }
  const bool ok = img_write_ppm_to(img, f);
  if (std::fclose(f) != 0) {
    img_error();
    return false;
  }
  return ok;
}

bool img_write_ppm_to(const IMG* img, std::FILE* f) {
  if (!ppm_writable(img) || !f) {
    img_error();
    return false;
  }
  bool ok = std::fprintf(f, "P6\n# ZELT4027\n%d %d\n255\n", img->width, img->height) > 0;
  unsigned char buf[3 * 1024];
  const int64_t n = static_cast<int64_t>(img->width) * img->height;
  for (int64_t i = 0; i < n && ok;) {
    size_t k = 0;
    for (; k < sizeof buf && i < n; i++, k += 3) {
      const uint32_t p = img->pixels[i];
      buf[k] = static_cast<unsigned char>(p >> 16);
      buf[k + 1] = static_cast<unsigned char>(p >> 8);
      buf[k + 2] = static_cast<unsigned char>(p);
    }
    ok = std::fwrite(buf, 1, k, f) == k;
  }
  if (!ok) img_error();
  return ok;
}
