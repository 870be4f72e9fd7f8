// zelt4027-capture: the demo on a virtual clock, written out as frames, sounds, soundtrack,
// an event log and a video. The command line is read by capture_options, the files are
// written by capture_outputs; here the back end's events are handed over and interrupts end
// the run at the next frame.
#include <csignal>
#include <cstdio>

#include "demo/demo.h"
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
  switch (video_check(options.video)) {
    case VIDEO_CHECK::ok: return -1;
    case VIDEO_CHECK::no_ffmpeg:
      std::fputs("zelt4027-capture: --video needs ffmpeg, which could not be started from the PATH\n", stderr);
      return 1;
    case VIDEO_CHECK::no_trial_folder:
      std::fputs("zelt4027-capture: --video: no folder for a trial of ffmpeg in the temporary folder\n", stderr);
      return 1;
    case VIDEO_CHECK::no_container:
      return capture_options_refuse("--video: ffmpeg cannot write an H.264/AAC video named " + options.video +
                                    " (the extension names the container, e.g. .mp4, .mkv or .mov)");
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
  headless_fast_forward(options.from);
  if (options.from == 1) capture_outputs_begin(&outputs, 0);  // else at the first frame, as the fast-forward hands over
  headless_feed_pauses(true);
  headless_stop_after(options.frames);
  winmain_register(GetModuleHandleA(nullptr));
  demo_main();
  if (!capture_outputs_finish(&outputs)) return 1;
  if (interrupt_signal) {
    std::fprintf(stderr,
                 "zelt4027-capture: interrupted after frame %d (%u ms of virtual time); the outputs end there\n",
                 headless_frames_shown(), headless_now());
    return 128 + interrupt_signal;
  }
  return headless_stalled() ? 1 : 0;
}
