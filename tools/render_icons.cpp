// Renders the program icon from the embedded logo picture: the pastel letters across a
// black square, the demo's screen. The build runs it:
//   render_icons DIR
// writes DIR/hicolor/NxN/apps/zelt4027.png for N = 16, 32, 48, 64, 128 and 256, and
// DIR/zelt4027.ico for the Windows program: the 16, 32 and 48 pixel pictures as DIBs, the
// 256 pixel one as its PNG file (a DIB of that size would add 260 kB).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/files/png_file.h"
#include "hosts/icon/icon.h"

namespace {

const int png_sizes[] = {16, 32, 48, 64, 128, 256};
const int ico_sizes[] = {16, 32, 48};

void put16(std::vector<unsigned char>& out, uint32_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// One directory entry of an icon file, for a picture of `bytes` bytes at `offset`.
void ico_entry(std::vector<unsigned char>& header, int size, size_t bytes, size_t offset) {
  header.push_back(static_cast<unsigned char>(size & 0xFF));  // 256 is written as 0
  header.push_back(static_cast<unsigned char>(size & 0xFF));
  header.push_back(0);  // no palette
  header.push_back(0);
  put16(header, 1);   // planes
  put16(header, 32);  // bits per pixel
  put32(header, static_cast<uint32_t>(bytes));
  put32(header, static_cast<uint32_t>(offset));
}

// A Windows icon file: one opaque 32-bit DIB per classic size (bottom-up, then an all-clear
// AND mask), then the 256 pixel picture as the PNG file `png256`.
std::vector<unsigned char> ico_file(const std::vector<unsigned char>& png256) {
  const int count = static_cast<int>(std::size(ico_sizes)) + 1;
  const size_t first = 6 + 16 * static_cast<size_t>(count);
  std::vector<unsigned char> header, images;
  put16(header, 0);
  put16(header, 1);  // icon
  put16(header, static_cast<uint32_t>(count));
  for (int size : ico_sizes) {
    const std::vector<uint32_t> pixels = icon_render(size);
    const uint32_t mask_row = (static_cast<uint32_t>(size) + 31) / 32 * 4;
    ico_entry(header, size, 40 + static_cast<size_t>(size) * size * 4 + mask_row * size, first + images.size());
    put32(images, 40);
    put32(images, static_cast<uint32_t>(size));
    put32(images, static_cast<uint32_t>(size) * 2);  // the colour picture and the mask
    put16(images, 1);
    put16(images, 32);
    for (int i = 0; i < 6; ++i) put32(images, 0);  // no compression; sizes and palette unused
    for (int y = size - 1; y >= 0; --y)
      for (int x = 0; x < size; ++x) put32(images, 0xFF000000u | pixels[x + y * size]);
    images.insert(images.end(), mask_row * size, 0);
  }
  ico_entry(header, 256, png256.size(), first + images.size());
  images.insert(images.end(), png256.begin(), png256.end());
  header.insert(header.end(), images.begin(), images.end());
  return header;
}

// The whole file at `path` (empty when it cannot be read).
std::vector<unsigned char> read_file(const std::string& path) {
  std::vector<unsigned char> bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  unsigned char block[4096];
  size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + n);
  std::fclose(f);
  return bytes;
}

bool write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: render_icons DIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  if (icon_render(16).empty()) {
    std::fputs("render_icons: cannot read the logo picture\n", stderr);
    return 1;
  }
  bool ok = true;
  for (int size : png_sizes) {
    const std::string folder = dir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::vector<uint32_t> pixels = icon_render(size);
    if (ec || !png_file_write(folder + "/zelt4027.png", pixels.data(), size, size)) {
      std::fprintf(stderr, "render_icons: cannot write %s/zelt4027.png\n", folder.c_str());
      ok = false;
    }
  }
  const std::vector<unsigned char> png256 = read_file(dir + "/hicolor/256x256/apps/zelt4027.png");
  if (png256.empty() || !write_file(dir + "/zelt4027.ico", ico_file(png256))) {
    std::fprintf(stderr, "render_icons: cannot write %s/zelt4027.ico\n", dir.c_str());
    ok = false;
  }
  return ok ? 0 : 1;
}
