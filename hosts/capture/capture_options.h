// The capture tool's command line: its options, their checks and the usage message.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "hosts/capture/video.h"
#include "winapi/winapi.h"

struct CAPTURE_OPTIONS {
  int from = 1;
  int frames = 0;  // the last frame recorded; after parsing, the end of the cycle `from` is in when not given
  std::string out = "capture";
  bool save_frames = false;
  bool png_frames = false;
  bool save_sounds = false;
  std::string wav, video, log;
  int video_scale = 0;  // after parsing, the quality's default when not given
  VIDEO_QUALITY video_quality = VIDEO_QUALITY::sharp;
  bool quiet = false;
  bool mouse = false;
  int mouse_x = 0, mouse_y = 0;
  std::vector<std::pair<int, UINT>> keys;  // after shown frame, press vk
};

// Reads the command line into options: -1 to go on, otherwise the exit code (0 after --help,
// --list-parts or --version, the usage exit code after a bad argument).
int capture_options_parse(CAPTURE_OPTIONS* options, int argc, char** argv);
// Makes the output file names absolute, so that they stay right once the tool works in the
// output directory, and refuses two that name the same file: as capture_options_parse.
int capture_options_resolve(CAPTURE_OPTIONS* options);
// Says what is wrong on stderr, and that --help lists the options: the usage exit code, 2.
int capture_options_refuse(const std::string& what);
