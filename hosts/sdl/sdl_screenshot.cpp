/*
 * Finds the pictures folder, makes a file name that is not taken and hands the window's client
 * pixels to the PNG writer. The folder comes from the first of three sources that gives one, and
 * the name of that source travels along for the error message. Picture and folder are checked
 * before the name is built, so each failure has its own message on stderr; the caller gets no
 * result. Built without ZELT_PNG, saving just prints a note.
 */
#include "hosts/sdl/sdl_screenshot.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "hosts/sdl/sdl_settings.h"
#include "winapi/host.h"
#if ZELT_PNG
#include "hosts/files/png_file.h"
#endif

namespace {

// The Pictures entry of user-dirs.dirs: its last XDG_PICTURES_DIR="$HOME/..." or "/..." line,
// unquoted and unescaped as the shell reads it; empty when there is none.
std::string user_dirs_pictures(const std::string& file) {
  // A file that cannot be opened makes the first getline fail, so the result is empty and the
  // caller goes on to the home folder.
  std::ifstream in(file);
  std::string line, found;
  while (std::getline(in, line)) {
    const size_t start = line.find_first_not_of(" \t");
    const std::string key = "XDG_PICTURES_DIR=";
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value;
    bool quoted = false;
    // For "$HOME/My Pics" # mine, the quotes switch `quoted` and are dropped, the blank between
    // them is kept, and the blank after them ends the value: $HOME/My Pics.
    for (size_t i = start + key.size(); i < line.size(); ++i) {
      const char c = line[i];
      if (c == '"') {
        quoted = !quoted;
      } else if (c == '\\' && i + 1 < line.size()) {
        // Takes the next character as it is, so an escaped quote does not switch `quoted`.
        value += line[++i];
      } else if (!quoted && (c == ' ' || c == '\t' || c == '#')) {
        break;
      } else {
        value += c;
      }
    }
    for (const char* home : {"$HOME", "${HOME}"}) {
      const size_t n = std::strlen(home);
      // The name must end the value or be followed by a slash: $HOMEPAGE/x is not expanded, and
      // the test for a leading slash below then drops it.
      if (value.compare(0, n, home) == 0 && (value.size() == n || value[n] == '/')) {
        value = sdl_settings_home() + value.substr(n);
        break;
      }
    }
    // A later line with a relative path leaves the earlier find in place.
    if (!value.empty() && value[0] == '/') found = value;
  }
  return found;
}

}  // namespace

std::string sdl_screenshot_folder(std::string* source) {
  if (const char* folder = std::getenv("XDG_PICTURES_DIR"); folder && folder[0] == '/') {
    *source = "XDG_PICTURES_DIR";
    return folder;
  }
  const std::string dirs = sdl_settings_config_home() + "/user-dirs.dirs";
  if (std::string folder = user_dirs_pictures(dirs); !folder.empty()) {
    *source = "the Pictures entry of " + dirs;
    return folder;
  }
  *source = "the home folder";
  return sdl_settings_home();
}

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
  std::string source;
  const std::string folder = sdl_screenshot_folder(&source);
  struct stat st;
  if (folder.empty()) {
    std::fputs("zelt4027: cannot save the picture: no pictures folder and no home folder\n", stderr);
    return;
  }
  // stat follows links, so a link to a folder will do.
  const bool there = stat(folder.c_str(), &st) == 0;
  if (!there || !S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "zelt4027: cannot save the picture in %s (%s): %s\n", folder.c_str(), source.c_str(),
                 there             ? "it is not a folder"
                 : errno == ENOENT ? "there is no such folder"
                                   : std::strerror(errno));
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  char name[64], stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::snprintf(name, sizeof name, "zelt4027-%s-frame-%05d", stamp, host->frames_shown);
  // A second picture of the same frame and second gets a name of its own.
  std::string path = folder + "/" + name + ".png";
  // lstat sees the link itself, so even a link that leads nowhere counts as a taken name. Any
  // lstat error ends the search, and the writer then meets the problem.
  for (int n = 2; lstat(path.c_str(), &st) == 0; ++n) path = folder + "/" + name + "-" + std::to_string(n) + ".png";
  // Cleared so that the messages below do not blame an older error.
  errno = 0;
  if (png_file_write(path, pixels, width, height)) {
    std::fprintf(stderr, "zelt4027: saved %s\n", path.c_str());
  } else if (errno == EACCES || errno == EROFS) {
    std::fprintf(stderr, "zelt4027: cannot save %s: the folder cannot be written (%s)\n", path.c_str(),
                 std::strerror(errno));
  } else {
    std::fprintf(stderr, "zelt4027: cannot save %s: %s\n", path.c_str(), errno ? std::strerror(errno) : "write error");
  }
#endif
}
