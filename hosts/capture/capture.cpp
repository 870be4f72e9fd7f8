// zelt4027-capture: the demo on a virtual clock, written out as frames, sounds, soundtrack,
// an event log and a video. The command line is read by capture_options, the files are
// written by capture_outputs; here the back end's events are handed over and interrupts end
// the run at the next frame.
#include <csignal>
#include <cstdio>
#include <string>

#include "demo/demo.h"
#include "demo/parts.h"
#include "hosts/capture/capture_options.h"
#include "hosts/capture/capture_outputs.h"
#include "hosts/headless/headless.h"
#include "platform/winmain.h"

namespace {

CAPTURE_OPTIONS options;
CAPTURE_OUTPUTS outputs;
volatile std::sig_atomic_t interrupt_signal = 0;

void on_frame(int number, const uint32_t* pixels, int width, int height, uint32_t ms) {
  capture_outputs_frame(&outputs, number, pixels, width, height, ms);
  if (interrupt_signal) headless_stop_after(number);
}

void on_play(int number, const HEADLESS_SOUND& sound) { capture_outputs_play(&outputs, number, sound); }
void on_stop(uint32_t ms) { capture_outputs_stop(&outputs, ms); }
void on_key(UINT vk, uint32_t ms) { capture_outputs_log(&outputs, "key %lld", ms, vk); }
void on_sleep(uint32_t ms, DWORD length) { capture_outputs_log(&outputs, "sleep %lld", ms, length); }

void on_stalled(int frames_shown, uint32_t) {
  capture_outputs_end_progress(&outputs);
  std::fprintf(stderr, "zelt4027-capture: the demo is paused after frame %d and no scripted key is left to resume it\n",
               frames_shown);
}

const HEADLESS_LISTENER listener = {on_frame, on_play, on_stop, on_key, on_sleep, on_stalled};

void on_signal(int signal) { interrupt_signal = signal; }

}  // namespace

bool capture_interrupted() { return interrupt_signal != 0; }

namespace {

void install_signals() {
  struct sigaction action = {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A full pipe or file shows as a failed write, reported as such.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

// Refuses a video that cannot be made before the run: the exit code, or -1 to go on.
int check_video() {
  if (options.video.empty()) return -1;
  std::string why;
  switch (video_check(options.video, options.video_scale, options.video_quality, capture_interrupted, &why)) {
    case VIDEO_CHECK::ok: return -1;
    case VIDEO_CHECK::no_ffmpeg:
      std::fprintf(stderr, "zelt4027-capture: --video needs ffmpeg and ffprobe (Debian's ffmpeg package): %s\n",
                   why.c_str());
      return 1;
    case VIDEO_CHECK::failed:
      std::fprintf(stderr, "zelt4027-capture: --video: a trial of ffmpeg failed: %s\n", why.c_str());
      return 1;
    case VIDEO_CHECK::interrupted:
      std::fputs("zelt4027-capture: interrupted during the trial of ffmpeg, before the run\n", stderr);
      return 128 + interrupt_signal;
    case VIDEO_CHECK::no_container:
      return capture_options_refuse("--video: ffmpeg cannot write a video named " + options.video +
                                    ": the container its extension names does not hold H.264/AAC (--video-quality " +
                                    video_quality_name(options.video_quality) +
                                    ") at a variable frame rate, as .mp4, .mkv or .mov do: " + why);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int code = capture_options_parse(&options, argc, argv); code >= 0) return code;
  if (const int code = capture_options_resolve(&options); code >= 0) return code;
  install_signals();
  if (const int code = check_video(); code >= 0) return code;
  // The files may go into the output directory, which exists from here on.
  if (!capture_outputs_enter(&options) || !capture_outputs_open(&outputs, &options)) return 1;

  headless_start(&listener);
  for (const auto& [frame, vk] : options.keys) headless_key_after(frame, vk);
  if (options.mouse) headless_set_pointer(options.mouse_x, options.mouse_y);
  headless_keep_sounds(false);  // the listener takes each sound as it plays
  headless_fast_forward(options.from, [](int done, int target) {
    // frames nobody sees are drawn only where a later one shows their pixels
    parts_hide_unseen(done + 1, done + forward_progress_frames, target + 1);
    return true;
  });
  if (options.from == 1) capture_outputs_begin(&outputs, 0);  // else at the first frame, as the fast-forward hands over
  headless_feed_pauses(true);
  headless_stop_after(options.frames);
  winmain_register(GetModuleHandleA(nullptr));
  demo_main();
  const bool written = capture_outputs_finish(&outputs);
  if (interrupt_signal) {
    std::fprintf(stderr, "zelt4027-capture: interrupted after frame %d (%u ms of virtual time); %s\n",
                 headless_frames_shown(), headless_now(),
                 written ? "the outputs end there" : "the soundtrack, log and video were not written");
    return 128 + interrupt_signal;
  }
  if (!written) return 1;
  return headless_stalled() ? 1 : 0;
}
