#include "hosts/sdl/sdl_options.h"

#include <cstdlib>

#include "demo/parts.h"
#include "version.h"

namespace {

const char usage[] =
    "usage: zelt4027 [--scale N] [--fullscreen] [--no-sound] [--start AT] [--renderer HOW] [--help]\n"
    "                [--version]\n"
    "  --scale N      show each pixel as N x N pixels, 1 to 32 (default: the largest that fits\n"
    "                 comfortably, at least 2; a larger N than the display holds is reduced)\n"
    "  --fullscreen   start in fullscreen (F11 or Alt+Enter toggles)\n"
    "  --no-sound     run silent\n"
    "  --start AT     begin at shown frame AT (from 1) or at a part: A to E, or B2, C3, ... for a\n"
    "                 part of a later cycle; what comes before is computed unseen, so the picture\n"
    "                 and the music are those of a run from the start; meanwhile the title says\n"
    "                 how far it got, and ESC or closing the window ends it\n"
    "  --renderer HOW auto (default), software or accelerated: how the picture reaches the\n"
    "                 window; auto draws it with the CPU where OpenGL would (Mesa's llvmpipe,\n"
    "                 softpipe, swrast) and through OpenGL on a graphics card\n"
    "  --version      print the version and end\n"
    "Keys go to the demo; F11 and Alt+Enter (fullscreen) and F12 (save the picture as PNG in\n"
    "$XDG_PICTURES_DIR or the current directory) are the window's own.\n";

int bad_usage(const std::string& what) {
  std::fprintf(stderr, "zelt4027: %s\n%s", what.c_str(), usage);
  return 2;
}

}  // namespace

int sdl_options_parse(SDLHOST* host, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return 0;
    } else if (a == "--version") {
      std::puts("zelt4027 " ZELT_VERSION);
      return 0;
    } else if (a == "--fullscreen") {
      host->fullscreen = true;
    } else if (a == "--no-sound") {
      host->sound_wanted = false;
    } else if (a == "--scale") {
      char* end = nullptr;
      const long v = i + 1 < argc ? std::strtol(argv[++i], &end, 10) : 0;
      if (!end || *end || v < 1 || v > 32) return bad_usage("--scale needs a whole number from 1 to 32");
      host->scale = static_cast<int>(v);
    } else if (a == "--renderer") {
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
      host->first_frame = i + 1 < argc ? parts_named_frame(argv[++i]) : 0;
      if (!host->first_frame)
        return bad_usage(
            "--start needs a frame number from 1, or a part A to E with its cycle's number for a later "
            "cycle (B2)");
    } else {
      return bad_usage("unknown argument " + a);
    }
  }
  return -1;
}
