#include "gfx/pnm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Bytes = std::vector<unsigned char>;
using Pixels = std::vector<uint32_t>;

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

IMG* read(const Bytes& b) { return img_from_pnm(b.data(), b.size()); }

// Reads, checks the size and returns the pixels; frees the image.
Pixels decode(const Bytes& b, int w, int h) {
  IMG* img = read(b);
  if (!img) {
    ADD_FAILURE() << "refused";
    return {};
  }
  EXPECT_EQ(img->width, w);
  EXPECT_EQ(img->height, h);
  Pixels p(img->pixels, img->pixels + int64_t{img->width} * img->height);
  img_free(&img);
  return p;
}

TEST(PnmRead, EveryForm) {
  struct Case {
    std::string data;
    int w, h;
    Pixels want;
  } cases[] = {
      {"P5\n# made by hand\n2 1\n255\n\x00\x80"s, 2, 1, {0, 0x808080}},
      {"P4\n3 2\n\xA0\x40", 8, 2, {0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0}},
      {"P6\n1 2\n15\n\xFF\x10\x01\x0F\x0E\x0D", 1, 2, {0xFF1001, 0x0F0E0D}},  // unscaled
      {"P1\n3 2\n1 0 1\n0 2 0\n", 3, 2, {0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0}},
      {"P1 3 1 011", 3, 1, {0, 0xFFFFFF, 0xFFFFFF}},  // no separators needed
      {"P2\n2 2\n15\n0 15\n255\t7", 2, 2, {0, 0x0F0F0F, 0xFFFFFF, 0x070707}},
      {"P3\n2 1\n255\n255 0 1 10,11,12\n", 2, 1, {0xFF0001, 0x0A0B0C}},
      // Comments anywhere between tokens; blanks include control and high bytes.
      {"P5#c\n\x01"
       "1#c\n\xFF"
       "1 # c\n255\nA",
       1,
       1,
       {0x414141}},
      // The byte after the last header number is skipped whatever it is.
      {"P5 1 1 255#\x41", 1, 1, {0x414141}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(bytes(c.data), c.w, c.h), c.want) << c.data;
}

TEST(PnmRead, RefusesWhatIsNotAPicture) {
  const std::string bad[] = {
      "P7\n1 1\n255\nA",
      "Px\n1 1\n255\nA",
      "P",
      "",
      "1 1 255 P5 A",         // numbers before the magic
      "P5 P5 1 1 255 A",      // a second magic
      "P5\n1 x 1\n255\nA",    // a stray byte
      "P5\n0 1\n255\n",       // zero width
      "P5\n1 0\n255\n",       // zero height
      "P5\n1 1\n255",         // no separator byte
      "P5\n1 1\n255\n",       // no pixel data
      "P6\n2 1\n255\nABCDE",  // one byte short
      "P4\n9 1\n\xFF",        // 16 columns need two bytes
      "P5\n# comment without end",
      "P2\n2 1\n255\n7",
      "P3\n1 1\n255\n1 2",
      "P1\n2 2\n1 1 1",
      "P5\n99999999999 1\n255\nA",  // width beyond 32 bits
      "P5\n65536 65536\n255\nA",    // absurd pixel count
      "P5\n4294967295 4294967295\n255\nA",
  };
  for (const std::string& s : bad) EXPECT_EQ(read(bytes(s)), nullptr) << s;
  EXPECT_EQ(img_from_pnm(nullptr, 10), nullptr);
}

TEST(PnmRead, EveryPrefixOfAValidPictureIsRefused) {
  const std::string whole[] = {
      "P6\n# tag\n2 2\n255\nABCDEFGHIJKL",
      "P3\n2 1\n255\n1 2 3 4 5 6\n",
      "P4\n12 2\n\xF0\x0F\xAA\x55",
  };
  for (const std::string& s : whole) {
    const Bytes all = bytes(s);
    IMG* img = read(all);
    ASSERT_NE(img, nullptr) << s;
    img_free(&img);
    // P3's last number may end at the end of the data, so stop one digit earlier there.
    const size_t last = s[1] == '3' ? all.size() - 1 : all.size();
    for (size_t n = 0; n < last; n++) {
      // A copy of exactly n bytes, so that a read past it is caught by the sanitizers.
      std::vector<unsigned char> cut(all.begin(), all.begin() + n);
      EXPECT_EQ(img_from_pnm(cut.empty() ? reinterpret_cast<const unsigned char*>("") : cut.data(), n), nullptr)
          << s << " cut at " << n;
    }
  }
}

TEST(PnmRead, ArbitraryBytesNeverCrash) {
  // A cheap generator: every outcome must be null or a consistent image.
  uint32_t state = 12345;
  auto next = [&] { return (state = state * 1103515245u + 12345u) >> 16; };
  const char alphabet[] = "P123456# \n0123456789\xFF";
  for (int round = 0; round < 20000; round++) {
    std::vector<unsigned char> data(next() % 24);
    for (auto& b : data)
      b = static_cast<unsigned char>(next() % 3 == 0 ? next() : alphabet[next() % (sizeof alphabet - 1)]);
    IMG* img = img_from_pnm(data.data(), data.size());
    if (img) {
      ASSERT_NE(img->pixels, nullptr);
      ASSERT_GT(img->width, 0);
      ASSERT_GT(img->height, 0);
      img_free(&img);
    }
  }
}

std::string temp_path(const char* name) { return ::testing::TempDir() + name; }

Bytes file_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(PnmWrite, RawPpmByteForByte) {
  IMG* img = img_new();
  img_resize(img, 2, 1);
  img->pixels[0] = 0xFFFF0000;  // top byte dropped
  img->pixels[1] = 0x000A0B0C;
  const std::string path = temp_path("pnm_write.ppm");
  ASSERT_TRUE(img_write_ppm(img, path.c_str()));
  const Bytes got = file_bytes(path);
  const Bytes want = bytes("P6\n# ZELT4027\n2 1\n255\n\xFF\x00\x00\x0A\x0B\x0C"s);
  EXPECT_EQ(got, want);

  // What is written reads back unchanged.
  IMG* back = read(got);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->pixels[0], 0xFF0000u);
  EXPECT_EQ(back->pixels[1], 0x0A0B0Cu);
  img_free(&back);

  EXPECT_FALSE(img_write_ppm(img, nullptr));
  EXPECT_FALSE(img_write_ppm(nullptr, path.c_str()));
  EXPECT_FALSE(img_write_ppm(img, (temp_path("no-such-dir") + "/x.ppm").c_str()));
  img_resize(img, -1, 1);
  EXPECT_FALSE(img_write_ppm(img, path.c_str()));
  img_free(&img);
  std::remove(path.c_str());
}

TEST(PnmWrite, LargeImageRoundTrip) {
  IMG* img = img_new();
  img_resize(img, 300, 7);
  for (int i = 0; i < 2100; i++) img->pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  const std::string path = temp_path("pnm_big.ppm");
  ASSERT_TRUE(img_write_ppm(img, path.c_str()));
  const Bytes got = file_bytes(path);
  IMG* back = read(got);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->width, 300);
  for (int i = 0; i < 2100; i++) ASSERT_EQ(back->pixels[i], img->pixels[i]) << i;
  img_free(&back);
  img_free(&img);
  std::remove(path.c_str());
}

}  // namespace
