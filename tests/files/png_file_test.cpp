/*
 * Writes generated pixels with png_file_write and reads them back through libpng, so the writer is
 * checked against an independent decoder. Other tests make the write fail or put a link under the
 * final name, then list the folder to see that no partial or temporary file remains.
 */
#include "hosts/files/png_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh folder of this test's own.
fs::path scratch(const char* name) {
  // The process id keeps parallel runs apart, and the name keeps the tests of one run apart.
  const fs::path dir = fs::temp_directory_path() / ("png_file_test-" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Listing order is unspecified, so callers only compare sizes or folders with at most one entry.
// Hidden names are included, which makes leftover temporaries show up.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  return names;
}

// Pixels with every channel moving, and bits in the unused top byte that must not show.
std::vector<uint32_t> pattern(int width, int height, uint32_t seed) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  uint32_t x = seed;
  for (uint32_t& p : pixels) {
    // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same pixels each time.
    x = x * 1664525u + 1013904223u;
    p = x;
  }
  return pixels;
}

// Decodes with libpng; the pixels as 0x00RRGGBB, or nothing when it is not an 8-bit RGB PNG.
std::vector<uint32_t> decode(const fs::path& path, int* width, int* height) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // The file's own format must be noted before the next line requests RGB: libpng converts to the
  // requested format, and a grey or alpha file would otherwise pass unnoticed.
  const bool rgb8 = image.format == PNG_FORMAT_RGB;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) || !rgb8) return {};
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  std::vector<uint32_t> pixels(rgb.size() / 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
  return pixels;
}

TEST(PngFile, DecodesToTheSamePixelsAndLeavesOnlyTheFile) {
  const fs::path dir = scratch("roundtrip");
  // The 37 by 5 case would expose swapped dimensions or an assumed even width; the width also
  // gives each file its own name.
  for (const auto& [w, h] : {std::pair{256, 256}, {37, 5}, {1, 1}}) {
    const fs::path path = dir / (std::to_string(w) + "-wide.png");
    const std::vector<uint32_t> pixels = pattern(w, h, static_cast<uint32_t>(w));
    ASSERT_TRUE(png_file_write(path.string(), pixels.data(), w, h)) << w << "x" << h;
    int dw = 0, dh = 0;
    const std::vector<uint32_t> back = decode(path, &dw, &dh);
    ASSERT_EQ(dw, w);
    ASSERT_EQ(dh, h);
    for (size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(back[i], pixels[i] & 0xFFFFFF) << w << "x" << h << " at " << i;
  }
  EXPECT_EQ(names_in(dir).size(), 3u);
}

TEST(PngFile, ReplacesAnExistingNameWithoutWritingThroughIt) {
  const fs::path dir = scratch("replace");
  std::ofstream(dir / "victim") << "keep";
  fs::create_symlink(dir / "victim", dir / "shot.png");
  const std::vector<uint32_t> pixels = pattern(8, 8, 1);
  ASSERT_TRUE(png_file_write((dir / "shot.png").string(), pixels.data(), 8, 8));
  EXPECT_FALSE(fs::is_symlink(dir / "shot.png"));
  EXPECT_EQ(fs::file_size(dir / "victim"), 4u);
  int w = 0, h = 0;
  EXPECT_EQ(decode(dir / "shot.png", &w, &h).size(), 64u);
}

TEST(PngFile, FailuresLeaveNothingBehind) {
  const fs::path dir = scratch("fail");
  fs::create_directory(dir / "folder");
  const std::vector<uint32_t> pixels = pattern(4, 4, 2);
  // These are a missing parent, an existing folder as the target, and a path ending in a separator
  // with no file name.
  for (const fs::path& path : {dir / "missing" / "x.png", dir / "folder", dir / ""})
    EXPECT_FALSE(png_file_write(path.string(), pixels.data(), 4, 4)) << path;
  EXPECT_FALSE(png_file_write((dir / "empty.png").string(), pixels.data(), 0, 4));
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"folder"});
}

TEST(PngFile, AWriteThatFailsHalfwayLeavesNoFile) {
  const fs::path dir = scratch("full");
  const std::vector<uint32_t> pixels = pattern(512, 512, 3);  // about 768 kB of noise
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ ends the process by default; ignored, it lets the write return an error instead.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // The 512 * 512 * 3 = 786432 raw bytes far exceed this 65536 byte limit. Only the soft limit
  // drops, so it can be raised again.
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = png_file_write((dir / "big.png").string(), pixels.data(), 512, 512);
  // The limit covers the whole process, so it is lifted before the checks and later tests write
  // anything.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(written);
  EXPECT_TRUE(names_in(dir).empty());
}

}  // namespace
