// The video output: ffmpeg encodes picture and sound in one pass as they come, reading a
// Matroska stream on a pipe: each shown frame at its virtual time for as long as it stays on
// screen (a frame replaced within the same millisecond was never seen and is left out), the
// soundtrack in blocks of 10 ms. The name's extension chooses the container from a fixed
// list; a GIF is made from a lossless pass afterwards, with one palette for the clip. ffmpeg
// writes into a private folder next to the video (in the temporary folder when the video is a
// device or pipe); the result is read back with ffprobe and put in place only when it holds
// every frame for its time and the sound to its end, as far as its container keeps them. A
// device or pipe gets the finished file's bytes and is never replaced. Every wait for ffmpeg
// or ffprobe hears an interrupt.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/files/outfile.h"

// The picture's encoding: H.264, or VP9 in WebM (a GIF has its palette).
enum class VIDEO_QUALITY {
  exact,       // lossless RGB: decodes to the shown frames, byte for byte
  sharp,       // 4:4:4 at CRF 12: coloured pixel edges stay sharp
  compatible,  // 4:2:0 at an even scale, index first: plays on phones and hardware players
};

struct VIDEO_CONTAINER;

struct VIDEO {
  std::string path;                    // the final file
  std::string name;                    // what messages call it
  const VIDEO_CONTAINER* container;    // chosen by the extension
  OUTFILE stream;                      // the device or pipe at path, open from the start; else no file
  std::string dir;                     // private folder for ffmpeg's files
  std::string place;                   // the folder it is made in, as messages name it
  int scale;                           // whole-pixel enlargement, 1..8
  VIDEO_QUALITY quality;               //
  bool (*interrupted)();               // whether the run is asked to end (null: never)
  bool trial;                          // a trial gives up waiting at once when interrupted, a run after a grace
  pid_t encoder;                       // ffmpeg reading the stream, 0 before the first frame
  int pipe;                            // its input, -1 when closed
  std::vector<unsigned char> picture;  // the frame on screen, RGB, not yet handed over
  int width, height;                   // of the frames, 0 before the first
  uint64_t shown_ms;                   // when it was shown
  uint64_t pictures;                   // frames handed over
  std::vector<int16_t> sound;          // samples not yet handed over
  uint64_t sound_ms;                   // where the next block of sound begins
  int64_t give_up_ms;                  // when waits for ffmpeg end after an interrupt (monotonic), 0 before
  bool failed;                         // ffmpeg could not be started, gave up, or its video is wrong
  std::string error;                   // why it failed, for the message after the video's name
};

inline constexpr int video_max_scale = 8;
// How long the last frame lasts when the run ends on the millisecond it was shown: the frame
// loop's pace.
inline constexpr uint64_t video_last_frame_ms = 19;

const char* video_quality_name(VIDEO_QUALITY quality);
// The scale a quality takes when none is given: compatible needs an even one.
int video_default_scale(VIDEO_QUALITY quality);

// The extensions of the containers a video is made in, for messages: ".mp4, .m4v, ... or .gif".
std::string video_extensions();

enum class VIDEO_CHECK { ok, no_ffmpeg, refused, failed, interrupted };
// Decides whether a video of this name and quality can be made: refused (with *error saying
// why) when its extension names no container of the list (a device or pipe without one is
// Matroska) or the container cannot keep the quality. Then runs the real pipeline (the same
// encoding, container and read-back) on a few frames and sounds timed as the demo's, in a
// folder of its own under the system's temporary folder, so that a video that cannot be made
// is known before the run: failed, with the end of ffmpeg's message in *error.
VIDEO_CHECK video_check(const std::string& path, int scale, VIDEO_QUALITY quality, bool (*interrupted)(),
                        std::string* error);
// Opens path when it is a device or pipe, makes the private folder and starts ffmpeg: false
// when one fails (with errno, or the reason in video->error). video_check has accepted path.
bool video_open(VIDEO* video, const std::string& path, int scale, VIDEO_QUALITY quality, bool (*interrupted)());
// A shown frame of 0x00RRGGBB pixels at ms from the video's start: false once ffmpeg cannot
// take frames.
bool video_frame(VIDEO* video, const uint32_t* pixels, int width, int height, uint64_t ms);
// The soundtrack's next samples (44 100 Hz mono, from the video's start): false as video_frame.
bool video_sound(VIDEO* video, const int16_t* samples, size_t count);
// How long the video lasts when the run ends at end_ms: to the end, and the last frame 19 ms
// when it was shown at the end. The sound is to be handed over up to there.
uint64_t video_length(const VIDEO* video, uint64_t end_ms);
// Hands over the last frame and sound, lets ffmpeg finish and reads its video back: false
// (with the reason in error) unless it holds every frame and the sound for `length` ms.
bool video_finish(VIDEO* video, uint64_t length);
// Renames the finished video into place, or copies it into the device or pipe, and removes the
// private folder: false when it failed.
bool video_commit(VIDEO* video);
// Ends ffmpeg and removes the private folder; closes the device or pipe unless keep_stream,
// for video_open to write into it again.
void video_discard(VIDEO* video, bool keep_stream = false);
