/*
 * Goes through the arguments once, left to right, and stores each choice in the host. Parsing
 * stops at the first help, version or faulty argument and returns an exit code; options before it
 * are already stored by then. Help and version text goes to stdout and the success of that write
 * decides the code, while bad usage is told on stderr. sdl_settings_load merges the result with
 * the remembered settings, so it has to run after this.
 */
#include "hosts/sdl/sdl_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "demo/parts.h"
#include "version.h"

namespace {

const char synopsis[] =
    "usage: zelt4027 [--scale N] [--fullscreen] [--no-sound] [--start AT] [--renderer HOW]\n"
    "                [-h|--help] [--version]\n";

const char help[] =
    "  --scale N      show each pixel as N x N pixels, 1 to 32 (default: the largest that fits\n"
    "                 comfortably, at least 2; a larger N than the display holds is reduced)\n"
    "  --fullscreen   start in fullscreen\n"
    "  --no-sound     run silent\n"
    "  --start AT     begin at shown frame AT (from 1) or at a part: A to E, or B2, C3, ... for a\n"
    "                 part of a later cycle; what comes before is computed unseen, so the picture\n"
    "                 and the music are those of a run from the start; meanwhile the title (in\n"
    "                 fullscreen a bar) shows how far it got, and ESC or closing the window ends it\n"
    "  --renderer HOW auto (default), software or accelerated: how the picture reaches the\n"
    "                 window; auto draws it with the CPU where OpenGL would (Mesa's llvmpipe,\n"
    "                 softpipe, swrast) and through OpenGL on a graphics card\n"
    "  -h, --help     print this help and end\n"
    "  --version      print the version and end\n"
    "The demo's keys:\n"
    "  Esc quit   Space next part   P pause   O the demo's own mute (its last second of music\n"
    "  loops)   1 scroller   4 raster background   5 / 6 25 or 50 frames a second\n"
    "  8 frame-rate text   B blur   G glare   F fade   W white background\n"
    "The window's own keys (the demo never sees them):\n"
    "  F11, Alt+Enter  fullscreen on or off\n"
    "  F12             save the picture as PNG in the pictures folder ($XDG_PICTURES_DIR, the\n"
    "                  Pictures entry of user-dirs.dirs, or the home folder)\n"
    "  M               sound off or on          - and +  volume down or up, in tenths\n"
    "                  (the output only: the demo's pictures and music stay as they are)\n"
    "The volume, --scale and fullscreen are remembered in $XDG_CONFIG_HOME/zelt4027/settings\n"
    "(~/.config/zelt4027/settings by default).\n";

// Returns the exit code itself, so that the parser can report and leave in one statement; 2 keeps
// bad usage apart from print's 1.
int bad_usage(const std::string& what) {
  std::fprintf(stderr, "zelt4027: %s\nusage: zelt4027 [OPTION]... (zelt4027 --help lists the options and keys)\n",
               what.c_str());
  return 2;
}

// Prints text on stdout: 0, or 1 and why when it cannot be written (a full disk, a closed
// output).
int print(const std::string& text) {
  // Cleared so that an older error is not given as the reason; if it is still 0 after a failure,
  // the message says "write error".
  errno = 0;
  // fputs may only fill the buffer, so a full disk can first show when it is flushed.
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (written) return 0;
  std::fprintf(stderr, "zelt4027: cannot write to standard output: %s\n", errno ? std::strerror(errno) : "write error");
  return 1;
}

}  // namespace

int sdl_options_parse(SDLHOST* host, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      return print(std::string(synopsis) + help);
    } else if (a == "--version") {
      return print("zelt4027 " ZELT_VERSION "\n");
    } else if (a == "--fullscreen") {
      host->fullscreen = true;
      // Needed beside the flag above: sdl_settings_load replaces fullscreen by the remembered
      // value unless this is set.
      host->fullscreen_given = true;
    } else if (a == "--no-sound") {
      host->sound_wanted = false;
    } else if (a == "--scale") {
      char* end = nullptr;
      // Without a following argument `end` stays null, and the next line tests that before it
      // reads *end.
      const long v = i + 1 < argc ? std::strtol(argv[++i], &end, 10) : 0;
      // "3x" fails because `end` stops at the x, "" because it gives 0, and a number too large for
      // a long because strtol returns the largest or smallest long.
      if (!end || *end || v < 1 || v > 32) return bad_usage("--scale needs a whole number from 1 to 32");
      host->scale_asked = static_cast<int>(v);
    } else if (a == "--renderer") {
      // A missing value becomes "", which matches none of the names and so ends in the usage
      // message.
      const std::string how = i + 1 < argc ? argv[++i] : "";
      if (how == "auto")
        host->renderer_wanted = SDLHOST_RENDERER::automatic;
      else if (how == "software")
        host->renderer_wanted = SDLHOST_RENDERER::software;
      else if (how == "accelerated")
        host->renderer_wanted = SDLHOST_RENDERER::accelerated;
      else
        return bad_usage("--renderer needs auto, software or accelerated");
    } else if (a == "--start") {
      // 0 stands for no frame, whether the value is missing or names none; shown frames count from
      // 1.
      host->first_frame = i + 1 < argc ? parts_named_frame(argv[++i]) : 0;
      if (!host->first_frame)
        return bad_usage(
            "--start needs a frame number from 1, or a part A to E with its cycle's number for a later "
            "cycle (B2)");
    } else {
      // Arguments are compared whole, so --scale=3 ends here too.
      return bad_usage("unknown argument " + a);
    }
  }
  return -1;
}
