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

bool ppm_writable(const IMG* img) { return img && img->pixels && img->width > 0 && img->height > 0; }

}  // namespace

IMG* img_from_pnm(const unsigned char* data, size_t size) {
  if (!data) {
    img_error();
    return nullptr;
  }
  Reader r{data, data + size};
  int magic = 0;
  int64_t numbers[3] = {0, 0, 0};
  int seen = 0;
  int needed = 3;  // magic, then width, height and (except P1 and P4) the maximum value
  for (;;) {
    if (!r.more()) {
      img_error();  // header cut short
      return nullptr;
    }
    const unsigned char c = *r.p;
    if (is_blank(c)) {
      r.p++;
    } else if (c == '#') {
      while (r.more() && *r.p != 0x0A) r.p++;
      if (!r.more()) {
        img_error();
        return nullptr;
      }
      r.p++;
    } else if (c == 'P' && magic == 0) {
      r.p++;
      if (!r.more() || *r.p < '1' || *r.p > '6') {
        img_error();
        return nullptr;
      }
      magic = *r.p++ - '0';
      needed = (magic == 1 || magic == 4) ? 2 : 3;
    } else if (is_digit(c) && magic != 0) {
      const uint32_t v = read_number(r, number_cap);
      if (v > number_cap && seen < 2) {
        img_error();  // a width or height beyond any picture
        return nullptr;
      }
      numbers[seen++] = v;
      if (seen == needed) break;
    } else {
      img_error();  // not part of the header grammar
      return nullptr;
    }
  }
  // Exactly one byte separates the header from the data.
  if (!r.more()) {
    img_error();
    return nullptr;
  }
  r.p++;

  int64_t width = numbers[0];
  const int64_t height = numbers[1];
  if (width == 0 || height == 0) {
    img_error();
    return nullptr;
  }
  if (magic == 4) width = (width + 7) & ~int64_t{7};
  const int64_t n = width * height;  // both below 2^32: exact
  if (n > pnm_max_pixels) {
    img_error();
    return nullptr;
  }
  // The fewest data bytes that n pixels can take in each form; refuse shorter data
  // before allocating anything.
  const int64_t left = r.end - r.p;
  int64_t least = 0;
  switch (magic) {
    case 1: least = n; break;
    case 2: least = 2 * n - 1; break;
    case 3: least = 6 * n - 1; break;
    case 4: least = n / 8; break;
    case 5: least = n; break;
    case 6: least = 3 * n; break;
  }
  if (left < least) {
    img_error();
    return nullptr;
  }

  IMG* img = img_new();
  if (!img) return nullptr;
  img_resize(img, static_cast<int>(width), static_cast<int>(height));
  if (!img->pixels) {
    img_free(&img);
    return nullptr;
  }
  uint32_t* out = img->pixels;
  bool ok = true;
  switch (magic) {
    case 1:
      for (int64_t i = 0; i < n && ok; i++) {
        unsigned char c = 0;
        ok = next_digit(r, c);
        out[i] = c == '0' ? 0 : 0xFFFFFF;
      }
      break;
    case 2:
      for (int64_t i = 0; i < n && ok; i++) {
        uint32_t v = 0;
        ok = next_value(r, v);
        out[i] = v * 0x010101u;
      }
      break;
    case 3:
      for (int64_t i = 0; i < n && ok; i++) {
        uint32_t red = 0, green = 0, blue = 0;
        ok = next_value(r, red) && next_value(r, green) && next_value(r, blue);
        out[i] = (red << 16) | (green << 8) | blue;
      }
      break;
    case 4:
      for (int64_t i = 0; i < n; i += 8) {
        const unsigned char byte = *r.p++;
        for (int bit = 0; bit < 8; bit++) out[i + bit] = (byte & (0x80 >> bit)) ? 0xFFFFFF : 0;
      }
      break;
    case 5:
      for (int64_t i = 0; i < n; i++) out[i] = *r.p++ * 0x010101u;
      break;
    case 6:
      for (int64_t i = 0; i < n; i++, r.p += 3)
        out[i] = (static_cast<uint32_t>(r.p[0]) << 16) | (static_cast<uint32_t>(r.p[1]) << 8) | r.p[2];
      break;
  }
  if (!ok) {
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
