/*
 * Writes a picture as an RGB PNG that appears under its name only when complete. png_file_write
 * unpacks the pixels, encode sends them through libpng into a temporary file, and a rename then
 * replaces path. On failure the temporary file is removed and an existing file at path stays as it
 * was.
 */
#include "hosts/png/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {

// libpng does not allow an error handler to return; the jump lands at the setjmp in encode, which
// then returns false.
[[noreturn]] void on_error(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }
void on_warning(png_structp, png_const_charp) {}

// The libpng part: no object with a destructor lives here, as an error jumps out of it.
bool encode(std::FILE* file, const unsigned char* rgb, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 at first and 1 after an error. png and info are not changed after it, so both
  // still hold when they are destroyed here.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rgb + static_cast<size_t>(y) * width * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Creates a file of our own next to path; its name is left in temp.
int create_temporary(const std::string& path, std::string* temp) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // O_EXCL refuses an existing file, and only that refusal leads to the next name. For out/a.png
  // and process 42 the first is out/.a.png.42-0.tmp, in the same folder because rename cannot
  // cross file systems.
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temp = folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    const int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool png_file_write(const std::string& path, const uint32_t* pixels, int width, int height) {
  if (path.empty() || path.back() == '/' || width <= 0 || height <= 0 || width > (1 << 16) || height > (1 << 16))
    return false;
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  // The top byte is dropped: 0x00FF8040 becomes 255, 128, 64.
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    rgb[3 * i] = static_cast<unsigned char>(pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(pixels[i]);
  }
  std::string temp;
  const int fd = create_temporary(path, &temp);
  if (fd < 0) return false;
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  bool ok = encode(file, rgb.data(), width, height);
  // ok stands last in these lines so that the flush and the close run even after a failure.
  ok = std::fflush(file) == 0 && ok;
  ok = std::ferror(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}
