/*
 * Keeps the volume, scale and fullscreen between runs as NAME=NUMBER lines in a small text file.
 * Loading fills a separate struct and copies it to host->remembered only when the whole text
 * parses, then lets the command line's choices win, so the options must be parsed first. Saving
 * compares the values at the end with host->remembered and writes only when they differ, so it
 * relies on loading having run. An unknown home gives an empty path all the way through, and then
 * no file is read or written.
 */
#include "hosts/sdl/sdl_settings.h"

#include <pwd.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "hosts/files/outfile.h"

namespace {

// Longer than any file this program writes: what is past it is no settings file of ours.
constexpr size_t largest_file = 4096;

std::string settings_folder() {
  // Emptiness is passed on, as a name appended to it would point into the root folder.
  const std::string config = sdl_settings_config_home();
  return config.empty() ? config : config + "/zelt4027";
}

std::string settings_path() {
  const std::string folder = settings_folder();
  return folder.empty() ? folder : folder + "/settings";
}

// The value of a NAME=NUMBER line when it is a whole number from low to high.
bool read_number(const std::string& text, int low, int high, int* value) {
  char* end = nullptr;
  // strtol sets errno when a number overflows but does not reset it on success.
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  // Empty text needs its own test: strtol gives 0 for it with *end at the terminator, which would
  // pass as volume 0.
  if (text.empty() || *end || errno || v < low || v > high) return false;
  *value = static_cast<int>(v);
  return true;
}

// Parses the file's text into settings; otherwise the reason it is damaged.
std::string parse(const std::string& text, SDLHOST_SETTINGS* settings) {
  size_t at = 0;
  for (int line = 1; at < text.size(); ++line) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string row = text.substr(at, end - at);
    // Steps over the newline; a last line without one puts `at` past the size, which ends the
    // loop.
    at = end + 1;
    if (row.empty() || row[0] == '#') continue;
    const size_t equals = row.find('=');
    // Without an equals sign the whole row is the name and the value is empty, which read_number
    // refuses.
    const std::string name = row.substr(0, equals), value = equals == std::string::npos ? "" : row.substr(equals + 1);
    int fullscreen = 0;
    // Stays false for an unknown name, so a single such line makes the whole file count as
    // damaged.
    bool ok = false;
    if (name == "volume") {
      ok = read_number(value, 0, 100, &settings->volume);
    } else if (name == "scale") {
      // 0 is allowed and means that no scale is remembered; choose_scale then picks one for the
      // display.
      ok = read_number(value, 0, 32, &settings->scale);
    } else if (name == "fullscreen") {
      ok = read_number(value, 0, 1, &fullscreen);
      settings->fullscreen = fullscreen != 0;
    }
    if (!ok) return "line " + std::to_string(line) + " is not volume=0..100, scale=0..32 or fullscreen=0|1";
  }
  return "";
}

// Makes the folder unless it is there (mode 0700, as the configuration folder's own).
bool make_folder(const std::string& folder) { return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST; }

// Whether path is something other than a file (a folder, a pipe, a device): nothing to read
// the settings from, nor to rename over.
bool not_a_file(const std::string& path) {
  // A path that does not exist gives false, so a first run can still create the file.
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

std::string sdl_settings_home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir && *entry->pw_dir ? entry->pw_dir : "";
}

std::string sdl_settings_config_home() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') return config;
  const std::string home = sdl_settings_home();
  return home.empty() ? home : home + "/.config";
}

void sdl_settings_load(SDLHOST* host) {
  const std::string path = settings_path();
  // Tested before fopen, which would wait on a pipe until something opens it for writing.
  if (!path.empty() && not_a_file(path)) {
    std::fprintf(stderr, "zelt4027: ignoring the settings in %s: it is not a file\n", path.c_str());
  } else if (std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb")) {
    // One byte more than the limit: a file of 4096 bytes passes, while a longer one fills all 4097
    // and is refused below.
    std::string text(largest_file + 1, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file));
    const bool failed = std::ferror(file) != 0;
    // Kept before fclose, which may change errno.
    const int error = errno;
    std::fclose(file);
    SDLHOST_SETTINGS read{};
    const std::string damage = failed                       ? std::string(std::strerror(error))
                               : text.size() > largest_file ? "it is longer than a settings file"
                                                            : parse(text, &read);
    if (damage.empty())
      host->remembered = read;
    else
      std::fprintf(stderr, "zelt4027: ignoring the settings in %s: %s\n", path.c_str(), damage.c_str());
  } else if (!path.empty() && errno != ENOENT) {
    std::fprintf(stderr, "zelt4027: ignoring the settings in %s: %s\n", path.c_str(), std::strerror(errno));
  }
  // With 3 asked and 5 remembered the scale is 3; with neither it stays 0 until the window is
  // made.
  host->scale = host->scale_asked ? host->scale_asked : host->remembered.scale;
  if (!host->fullscreen_given) host->fullscreen = host->remembered.fullscreen;
  host->volume = host->remembered.volume;
}

void sdl_settings_save(const SDLHOST* host) {
  // Starts from the remembered values, not host->scale, so that a scale chosen by default or
  // reduced to fit the display is not stored as the user's wish.
  SDLHOST_SETTINGS now = host->remembered;
  if (host->scale_asked) now.scale = host->scale_asked;
  now.fullscreen = host->fullscreen;
  now.volume = host->volume;
  const std::string folder = settings_folder();
  if (now == host->remembered || folder.empty()) return;
  char text[96];
  // With volume=100 and scale=32 this is 77 bytes. A longer text must still fit, because `size` is
  // the length snprintf wanted and is passed on as the length to write.
  const int size = std::snprintf(text, sizeof text,
                                 "# zelt4027's settings, written when it ends\nvolume=%d\nscale=%d\nfullscreen=%d\n",
                                 now.volume, now.scale, now.fullscreen ? 1 : 0);
  const std::string path = settings_path();
  if (not_a_file(path)) {
    std::fprintf(stderr, "zelt4027: cannot keep the settings in %s: it is not a file\n", path.c_str());
    return;
  }
  OUTFILE out;
  // mkdir makes one level, so the configuration folder comes before ours. The chain stops at the
  // first failure, which leaves that step's errno for the message; outfile_finish is called even
  // after a failed write and is given its result.
  if (!make_folder(sdl_settings_config_home()) || !make_folder(folder) || !outfile_open(&out, path) ||
      !outfile_finish(&out, outfile_write(&out, text, static_cast<size_t>(size))))
    std::fprintf(stderr, "zelt4027: cannot keep the settings in %s: %s\n", path.c_str(), std::strerror(errno));
}
