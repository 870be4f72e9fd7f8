// The capture tool's outputs of a run, fed by the headless back end's events: the frames and
// sounds as files, the soundtrack, the event log, the video and the progress line. The first
// output that fails ends the run; the whole-run outputs are then not written.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/capture/capture_options.h"
#include "hosts/capture/video.h"
#include "hosts/files/wavfile.h"
#include "hosts/headless/headless.h"
#include "hosts/headless/mixdown.h"

struct CAPTURE_OUTPUTS {
  const CAPTURE_OPTIONS* options;
  OUTFILE log;
  WAVFILE wav;      // the --wav soundtrack
  bool soundtrack;  // wav is open
  MIXDOWN track;
  VIDEO video;
  bool video_on;
  bool progress;                                                       // a progress line is shown
  std::chrono::steady_clock::time_point forward_began, forward_shown;  // the fast-forward's line
  // The outputs begin at the first frame recorded: the soundtrack there, the video at its time 0.
  bool begun;
  bool deferred;  // the files are made again as the outputs begin
  uint64_t origin_ms;
  bool failed;                     // an output failed: the run stops and nothing more is written
  std::vector<std::string> made;   // the folders the run created, the deepest last
  std::string folder;              // the output directory's absolute name, once entered
  int frames_saved, sounds_saved;  // files written into it
};

// Whether the options name any output: without one the run writes nothing.
bool capture_outputs_any(const CAPTURE_OPTIONS* options);

// Creates the output directory and works in it from here on, when frames or sounds go there:
// false (with the message said) when it cannot be used.
bool capture_outputs_enter(CAPTURE_OUTPUTS* outputs, const CAPTURE_OPTIONS* options);
// Removes the folders capture_outputs_enter created, those that are still empty: after a run
// that failed or left nothing.
void capture_outputs_remove_folders(CAPTURE_OUTPUTS* outputs);
// Opens the outputs that last the whole run: false (with the message said) when one cannot be made.
bool capture_outputs_open(CAPTURE_OUTPUTS* outputs, const CAPTURE_OPTIONS* options);
// Closes the files just opened that have a temporary, to make them again as the outputs begin:
// a long fast-forward, even one killed, leaves no temporaries behind.
void capture_outputs_defer(CAPTURE_OUTPUTS* outputs);
// The progress line of a fast-forward to --from: `done` of the `target` frames before it run.
void capture_outputs_forward(CAPTURE_OUTPUTS* outputs, int done, int target);
// The outputs begin at virtual time ms, unless they have begun already; deferred files are made
// again (one that cannot be made ends the run as a failed output).
void capture_outputs_begin(CAPTURE_OUTPUTS* outputs, uint64_t ms);
void capture_outputs_frame(CAPTURE_OUTPUTS* outputs, int number, const uint32_t* pixels, int width, int height,
                           uint64_t ms);
void capture_outputs_play(CAPTURE_OUTPUTS* outputs, int number, const HEADLESS_SOUND& sound);
void capture_outputs_stop(CAPTURE_OUTPUTS* outputs, uint64_t ms);
// One line of the event log: the virtual time, then format with value.
void capture_outputs_log(CAPTURE_OUTPUTS* outputs, const char* format, uint64_t ms, long long value = 0);
// Ends the progress line, so that a message starts on a line of its own.
void capture_outputs_end_progress(CAPTURE_OUTPUTS* outputs);
// Puts the whole-run outputs in place up to the end of the run: false when one failed.
bool capture_outputs_finish(CAPTURE_OUTPUTS* outputs);
// Says on stderr what the run wrote, with the frames recorded and their virtual time, unless
// --quiet: after capture_outputs_finish put them in place.
void capture_outputs_report(const CAPTURE_OUTPUTS* outputs);
// Drops the whole-run outputs unwritten (their temporaries and ffmpeg's folder go).
void capture_outputs_discard(CAPTURE_OUTPUTS* outputs);
