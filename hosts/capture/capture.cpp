// zelt4027-capture: the demo on a virtual clock, written out as frames, sounds, soundtrack,
// an event log and a video. The command line is read by capture_options, the files are
// written by capture_outputs; here the back end's events are handed over, and interrupts and
// a lack of memory end the run.
#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "demo/demo.h"
#include "hosts/capture/capture_options.h"
#include "hosts/capture/capture_outputs.h"
#include "hosts/capture/memory.h"
#include "hosts/capture/video.h"
#include "hosts/files/interrupt.h"
#include "hosts/headless/headless.h"
#include "hosts/jump/jump.h"
#include "platform/winmain.h"

namespace {

CAPTURE_OPTIONS options;
CAPTURE_OUTPUTS outputs;
// An interrupt came while the frames before --from ran: nothing of the run is recorded.
bool jump_cut = false;

void on_frame(int number, const uint32_t* pixels, int width, int height, uint64_t ms) {
  if (!jump_cut) capture_outputs_frame(&outputs, number, pixels, width, height, ms);
  if (jump_cut || interrupt_signal()) headless_stop_after(number);
}

void on_play(int number, const HEADLESS_SOUND& sound) {
  if (!jump_cut) capture_outputs_play(&outputs, number, sound);
}
void on_stop(uint64_t ms) {
  if (!jump_cut) capture_outputs_stop(&outputs, ms);
}
void on_key(UINT vk, uint64_t ms) { capture_outputs_log(&outputs, "key %lld", ms, vk); }
void on_sleep(uint64_t ms, DWORD length) { capture_outputs_log(&outputs, "sleep %lld", ms, length); }

void on_stalled(int frames_shown, uint64_t) {
  capture_outputs_end_progress(&outputs);
  std::fprintf(stderr, "zelt4027-capture: the demo is paused after frame %d and no scripted key is left to resume it\n",
               frames_shown);
}

const HEADLESS_LISTENER listener = {on_frame, on_play, on_stop, on_key, on_sleep, on_stalled};

bool on_jump(int done, int target) {
  capture_outputs_forward(&outputs, done, target);
  jump_cut = interrupt_signal() != 0;
  return jump_cut;
}

// Opens the standard descriptors that are closed on /dev/null, so that no output file takes
// one of them: stdin and stdout read-only (what is printed to a closed stdout fails as it
// would), stderr for writing (its messages go nowhere).
void open_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
  }
}

// Refuses a video that cannot be made before the run: the exit code, or -1 to go on.
int check_video() {
  if (options.video.empty()) return -1;
  std::string why;
  switch (video_check(options.video, options.video_scale, options.video_quality, interrupt_pending, &why)) {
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
      return 128 + interrupt_signal();
    case VIDEO_CHECK::refused: return capture_options_refuse("--video " + options.video + ": " + why);
  }
  return -1;
}

// A run that ends before anything is recorded: its outputs and the folders it made go.
int end_unrecorded(int code) {
  capture_outputs_end_progress(&outputs);
  capture_outputs_discard(&outputs);
  capture_outputs_remove_folders(&outputs);
  return code;
}

int interrupted_unrecorded() {
  end_unrecorded(0);
  std::fprintf(stderr, "zelt4027-capture: interrupted before frame %d; nothing is written\n", options.from);
  return 128 + interrupt_signal();
}

int run(int argc, char** argv) {
  if (const int code = capture_options_parse(&options, argc, argv); code >= 0) return code;
  if (const int code = capture_options_resolve(&options); code >= 0) return code;
  interrupt_install();
  if (!options.quiet && !capture_outputs_any(&options))
    std::fprintf(stderr,
                 "zelt4027-capture: no output is named (--video, --wav, --save-frames, ...: see --help), so frames "
                 "%d to %d are run and nothing is written\n",
                 options.from, options.frames);
  if (const int code = check_video(); code >= 0) return code;
  if (interrupt_signal()) return interrupted_unrecorded();
  // The files may go into the output directory, which exists from here on.
  if (!capture_outputs_enter(&outputs, &options)) return 1;
  if (!capture_outputs_open(&outputs, &options))
    return interrupt_signal() ? interrupted_unrecorded() : end_unrecorded(1);
  if (options.from > 1) capture_outputs_defer(&outputs);

  headless_start(&listener);
  for (const auto& [frame, vk] : options.keys) headless_key_after(frame, vk);
  if (options.mouse) headless_set_pointer(options.mouse_x, options.mouse_y);
  headless_keep_sounds(false);  // the listener takes each sound as it plays
  jump_start(options.from, {on_jump, nullptr});
  if (options.from == 1) capture_outputs_begin(&outputs, 0);  // else at the first frame, as the fast-forward hands over
  headless_feed_pauses(true);
  headless_stop_after(options.frames);
  winmain_register(GetModuleHandleA(nullptr));
  demo_main();
  if (jump_cut) return interrupted_unrecorded();
  const bool written = capture_outputs_finish(&outputs);
  if (!written) capture_outputs_remove_folders(&outputs);
  if (interrupt_signal())
    std::fprintf(stderr, "zelt4027-capture: interrupted after frame %d (%llu ms of virtual time); %s\n",
                 headless_frames_shown(), static_cast<unsigned long long>(headless_now()),
                 written ? "the outputs end there" : "the soundtrack, log and video are not written");
  if (written) capture_outputs_report(&outputs);
  if (interrupt_signal()) return 128 + interrupt_signal();
  return !written || headless_stalled() ? 1 : 0;
}

[[noreturn]] void out_of_memory() {
  end_unrecorded(0);
  std::fputs("zelt4027-capture: out of memory; the run's soundtrack, log and video are not written\n", stderr);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  open_standard_descriptors();
  memory_on_failure(out_of_memory);
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    out_of_memory();
  }
}
