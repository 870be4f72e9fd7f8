// The video output: shown frames go to ffmpeg as they come, each at its virtual time for as
// long as it stays on screen (a frame replaced within the same millisecond was never seen and
// is left out); ffmpeg encodes H.264 into a private folder next to the video, and at the end
// muxes it with the soundtrack (AAC) and the result is renamed into place.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct VIDEO {
  std::string path;                    // the final file
  std::string dir;                     // private folder next to it for ffmpeg's files
  int scale;                           // whole-pixel enlargement, 1..8
  pid_t encoder;                       // ffmpeg reading the frames, 0 before the first
  int pipe;                            // its input, -1 when closed
  std::vector<unsigned char> picture;  // the frame on screen, RGB, not yet handed over
  int width, height;
  uint64_t shown_ms;  // when it was shown
  bool failed;        // ffmpeg could not be started or gave up
};

inline constexpr int video_max_scale = 8;
// How long the last frame lasts when the run ends on the millisecond it was shown: the frame
// loop's pace.
inline constexpr uint32_t video_last_frame_ms = 19;

enum class VIDEO_CHECK { ok, no_ffmpeg, no_container, no_trial_folder };
// Tries ffmpeg on a tiny video named with the extension of path, in a folder of its own under
// the system's temporary folder, so that a name it cannot write is known before the run.
VIDEO_CHECK video_check(const std::string& path);
// Makes the private folder next to path: false when it cannot be made.
bool video_open(VIDEO* video, const std::string& path, int scale);
// A shown frame of 0x00RRGGBB pixels: false once ffmpeg cannot take frames.
bool video_frame(VIDEO* video, const uint32_t* pixels, int width, int height, uint64_t ms);
// Hands over the last frame, finishes the encoding, muxes it with the WAV file `soundtrack`
// and renames the result into place: false when any step failed (then nothing is left).
bool video_finish(VIDEO* video, uint64_t end_ms, const std::string& soundtrack);
// Stops ffmpeg and removes the private folder.
void video_discard(VIDEO* video);
