#include "hosts/sdl/sdl_screenshot.h"

#include <cstdlib>
#include <ctime>

#include "winapi/host.h"
#if ZELT_PNG
#include "hosts/files/png_file.h"
#endif

void sdl_screenshot_save([[maybe_unused]] const SDLHOST* host) {
#if !ZELT_PNG
  std::fputs("zelt4027: cannot save the picture: this build has no PNG writer (libpng)\n", stderr);
#else
  int width = 0, height = 0;
  const uint32_t* pixels = winapi_client_pixels(winapi_main_window(), &width, &height);
  if (!pixels || !host->frames_shown) {
    std::fputs("zelt4027: no picture to save yet\n", stderr);
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  char name[64], stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::snprintf(name, sizeof name, "zelt4027-%s-frame-%05d.png", stamp, host->frames_shown);
  const char* folder = std::getenv("XDG_PICTURES_DIR");
  const std::string path = folder && *folder ? std::string(folder) + "/" + name : std::string(name);
  if (png_file_write(path, pixels, width, height)) {
    std::fprintf(stderr, "zelt4027: saved %s\n", path.c_str());
  } else {
    std::fprintf(stderr, "zelt4027: cannot save %s\n", path.c_str());
  }
#endif
}
