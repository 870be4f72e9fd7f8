// zelt4027-capture: the demo on a virtual clock, written out as frames, sounds, soundtrack,
// an event log and a video.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "demo/parts.h"
#include "gfx/pnm.h"
#include "hosts/headless/headless.h"
#include "hosts/outfile/outfile.h"
#include "hosts/headless/soundtrack.h"
#include "hosts/headless/video.h"
#include "hosts/headless/wavfile.h"
#ifndef ZELT_PNG_FRAMES
// In such a build parse refuses --frame-format png, so save_frame is not asked for a PNG it has no
// code for.
#define ZELT_PNG_FRAMES 0  // a build without libpng (the web one)
#endif
#if ZELT_PNG_FRAMES
#include "hosts/png/png_file.h"
#endif
#include "platform/winmain.h"
#include "version.h"

namespace {

// Printed whole to standard output by --help and to standard error behind the message by
// bad_usage. The default end of 4408 is plain text here while cycle_end computes the real one, so
// a change to the length of the demo has to be carried into this text as well.
const char usage[] =
    "usage: zelt4027-capture [--from AT] [--frames N] [--out DIR] [--save-frames] [--save-sounds]\n"
    "                        [--frame-format png|ppm] [--wav FILE] [--video FILE]\n"
    "                        [--video-scale N] [--key FRAME:KEY]... [--mouse X,Y] [--log FILE]\n"
    "                        [--quiet] [--list-parts] [--version]\n"
    "  --from AT         begin at shown frame AT (1..1000000000) or at a part: A to E, or B2,\n"
    "                    C3, ... for a later cycle's; the frames before it are run unrecorded,\n"
    "                    and everything is numbered and timed as in a run from the start\n"
    "  --frames N        end after the N-th shown frame, from --from to 1000000000 (default:\n"
    "                    the end of the cycle --from is in, 4408 for the first)\n"
    "  --out DIR         where files go, created (default: capture)\n"
    "  --save-frames     every shown frame as DIR/frame-%05d.ppm (or .png)\n"
    "  --save-sounds     every sound played as DIR/sound-%03d.wav\n"
    "  --frame-format F  the saved frames as ppm (the default) or png\n"
    "  --wav FILE        the soundtrack as heard (RF64 past 4 GiB)\n"
    "  --video FILE      an H.264/AAC video of every frame on screen for a while, at its virtual\n"
    "                    time (variable frame rate; needs ffmpeg)\n"
    "  --video-scale N   the video's pixels enlarged N times, 1..8 (default 1)\n"
    "  --key FRAME:KEY   after shown frame FRAME (0..1000000000), press KEY (a character,\n"
    "                    SPACE, ESC or a virtual-key number 1..254); while the demo is paused,\n"
    "                    no frame is shown, and the next scripted key comes at once\n"
    "  --mouse X,Y       the pointer at client coordinates X,Y, each -100000..100000\n"
    "                    (default: outside the window)\n"
    "  --log FILE        one line per platform event, in virtual milliseconds\n"
    "  --quiet           no progress line\n"
    "  --list-parts      list the start-up and the parts of the first cycle: NAME FIRST SHOWN\n"
    "                    (the first shown frame and the number of frames shown)\n"
    "  --version         print the version and end\n"
    "Files appear under their names only when complete. Exit codes: 0 done, 1 an output\n"
    "failed or a pause was never ended, 2 bad arguments, 130/143 interrupted (SIGINT/SIGTERM:\n"
    "the outputs end at the last complete frame).\n";

// Fits an int, so the frame numbers that parse_int lets through can be cast to int without loss.
constexpr long long max_frame = 1000000000;
constexpr long long max_mouse = 100000;

// Filled by parse. main then makes wav, video and log absolute, because it changes into `out`
// before it opens them.
struct Options {
  int from = 1;
  int frames = 0;  // 0: to the end of the cycle `from` is in
  std::string out = "capture";
  bool save_frames = false;
  bool png_frames = false;
  bool save_sounds = false;
  // Empty when that output is not asked for; parse refuses an empty name, so the two cannot be
  // confused.
  std::string wav, video, log;
  int video_scale = 1;
  bool quiet = false;
  bool mouse = false;
  int mouse_x = 0, mouse_y = 0;
  // Shown frame and virtual-key code, in the order of the command line, which is also the order
  // main hands them over in.
  std::vector<std::pair<int, UINT>> keys;
};

// The listener's callbacks get no context argument, so the state of the run they share lives in
// these variables.
Options options;
// Its file is null when there is no log, which is what log_line goes by.
OUTFILE log_file = {};
WAVFILE wav_file = {};    // the --wav soundtrack, or the video's when only --video is asked for
bool soundtrack = false;  // wav_file is open
SOUNDTRACK track;
VIDEO video = {};
bool video_on = false;
// The progress line is being drawn: standard error is a terminal and --quiet was not given.
// Cleared once a line break has closed the line.
bool progress = false;
// The outputs begin at the first frame recorded: the soundtrack there, the video at its time 0.
bool begun = false;
// The virtual time the recording begins at. The video's times are counted from it, while the log
// keeps those of the whole run: with an origin of 5000, a frame at 5040 is logged at 5040 and goes
// to the video at 40.
uint32_t origin_ms = 0;
bool failed = false;  // an output failed: the run stops and nothing more is written
// The last SIGINT or SIGTERM received, 0 for none. The handler does nothing but store it; on_frame
// and main act on it.
volatile std::sig_atomic_t interrupt_signal = 0;

// Returns the exit code for bad arguments, so that a caller can report and leave in one statement.
int bad_usage(const std::string& what) {
  std::fprintf(stderr, "zelt4027-capture: %s\n%s", what.c_str(), usage);
  return 2;
}

// A part's count includes the fade frames, which demo_parts does not count among the part's own.
void list_parts() {
  std::printf("startup 1 %d\n", demo_startup_frames);
  for (int i = 0; i < demo_part_count; i++) {
    std::printf("%s %d %d\n", demo_parts[i].name, demo_part_first_frame(i), demo_fade_frames + demo_parts[i].frames);
  }
}

// Accepts what strtoll does, so leading blanks and a plus sign pass, but the whole text must be
// used up: "12x" stops at the x and is refused. *value is written only on success.
bool parse_int(const std::string& text, long long low, long long high, long long* value) {
  // strtoll turns an empty text into 0 with nothing left over, which would pass wherever 0 is in
  // range: ":A" would be read as a key after frame 0.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno when the number overflows but does not clear it on success, so an older
  // error would be taken for its own.
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno || *end || v < low || v > high) return false;
  *value = v;
  return true;
}

// "a whole number from LOW to HIGH", for the messages.
std::string range(long long low, long long high) {
  return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

// The last shown frame of the cycle that shown frame `frame` is in (the start-up counts to the first).
int cycle_end(int frame) {
  // The start-up runs once, so only the rest repeats. The division rounds up, which keeps a
  // cycle's last frame in that cycle: with a start-up of 100 and a cycle of 1000 frames, frame
  // 1100 gives 1999 / 1000 = 1 and ends at 1100, frame 1101 gives 2000 / 1000 = 2 and ends at
  // 2100.
  const long long cycle = demo_cycle_frames() - demo_startup_frames;
  // Frames of the start-up come out as 0 cycles and are raised to the first: frame 50 of the same
  // example gives 949 / 1000 = 0.
  const long long cycles = std::max(1LL, (frame - demo_startup_frames + cycle - 1) / cycle);
  return static_cast<int>(demo_startup_frames + cycles * cycle);
}

// Reads the command line into options: -1 to go on, otherwise the exit code.
int parse(int argc, char** argv) {
  // The default scale is a valid value too, so options alone cannot tell whether --video-scale was
  // given.
  bool scale_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    // Moves i on to the value, so each option may call it only once. The next argument is taken
    // whatever it looks like: "--wav --quiet" names a file "--quiet".
    auto value = [&]() -> std::string { return has_value ? argv[++i] : std::string(); };
    long long v = 0;
    // This and the next two end the parsing at once: a bad argument before them is still reported,
    // one after them is not looked at.
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return 0;
    } else if (a == "--list-parts") {
      list_parts();
      return 0;
    } else if (a == "--version") {
      std::puts("zelt4027-capture " ZELT_VERSION);
      return 0;
    } else if (!has_value &&
               (a == "--from" || a == "--frames" || a == "--out" || a == "--wav" || a == "--video" || a == "--log" ||
                a == "--key" || a == "--mouse" || a == "--video-scale" || a == "--frame-format")) {
      return bad_usage(a + " needs a value");
    } else if (a == "--from") {
      options.from = demo_part_frame(value().c_str());
      if (!options.from)
        return bad_usage("--from needs a frame number from 1 to " + std::to_string(max_frame) +
                         ", or a part A to E with its cycle's number for a later cycle (B2, C3, ...)");
    } else if (a == "--frames") {
      // The lower bound of 1 keeps 0 free as the mark for an end that was not given.
      if (!parse_int(value(), 1, max_frame, &v)) return bad_usage("--frames needs " + range(1, max_frame));
      options.frames = static_cast<int>(v);
    } else if (a == "--out") {
      options.out = value();
      if (options.out.empty()) return bad_usage("--out needs a directory");
    } else if (a == "--save-frames") {
      options.save_frames = true;
    } else if (a == "--save-sounds") {
      options.save_sounds = true;
    } else if (a == "--frame-format") {
      const std::string f = value();
      if (f != "png" && f != "ppm") return bad_usage("--frame-format is png or ppm");
      // Refused before the run: save_frame would otherwise count the first frame as a failed
      // output.
      if (f == "png" && !ZELT_PNG_FRAMES) return bad_usage("--frame-format png: this build has no PNG writer");
      options.png_frames = f == "png";
    } else if (a == "--wav") {
      options.wav = value();
      if (options.wav.empty()) return bad_usage("--wav needs a file name");
    } else if (a == "--video") {
      options.video = value();
      if (options.video.empty()) return bad_usage("--video needs a file name");
    } else if (a == "--video-scale") {
      if (!parse_int(value(), 1, video_max_scale, &v))
        return bad_usage("--video-scale needs " + range(1, video_max_scale));
      options.video_scale = static_cast<int>(v);
      scale_given = true;
    } else if (a == "--log") {
      options.log = value();
      if (options.log.empty()) return bad_usage("--log needs a file name");
    } else if (a == "--quiet") {
      options.quiet = true;
    } else if (a == "--key") {
      const std::string k = value();
      // The first colon splits, so a second one belongs to KEY: "10::" is frame 10 and the key
      // ":".
      const size_t colon = k.find(':');
      long long frame = 0;
      if (colon == std::string::npos) return bad_usage("--key needs FRAME:KEY");
      if (!parse_int(k.substr(0, colon), 0, max_frame, &frame))
        return bad_usage("--key: FRAME is " + range(0, max_frame));
      const UINT vk = headless_key_code(k.substr(colon + 1));
      if (!vk) return bad_usage("--key: KEY is a character, SPACE, ESC or a virtual-key number 1..254");
      options.keys.emplace_back(static_cast<int>(frame), vk);
    } else if (a == "--mouse") {
      const std::string m = value();
      // The first comma splits and parse_int refuses what is left over: "1,2,3" fails on a Y of
      // "2,3".
      const size_t comma = m.find(',');
      long long x = 0, y = 0;
      if (comma == std::string::npos) return bad_usage("--mouse needs X,Y");
      if (!parse_int(m.substr(0, comma), -max_mouse, max_mouse, &x) ||
          !parse_int(m.substr(comma + 1), -max_mouse, max_mouse, &y))
        return bad_usage("--mouse: X and Y are each " + range(-max_mouse, max_mouse));
      options.mouse = true;
      options.mouse_x = static_cast<int>(x);
      options.mouse_y = static_cast<int>(y);
    } else {
      return bad_usage("unknown argument " + a);
    }
  }
  // The checks between options wait until all are read, as they may come in any order.
  if (scale_given && options.video.empty()) return bad_usage("--video-scale goes with --video");
  const std::string from = " is before --from " + std::to_string(options.from);
  // Needs the final `from`. The result is not before it, so the refusal below can only meet a
  // --frames that was given.
  if (!options.frames) options.frames = cycle_end(options.from);
  if (options.frames < options.from)
    return bad_usage("--frames " + std::to_string(options.frames) + from + ": the capture would end before it begins");
  for (const auto& [frame, vk] : options.keys) {
    // Keys are not read while the frames before --from run: one there would change what is recorded.
    if (frame < options.from)
      return bad_usage("--key after frame " + std::to_string(frame) + from + ": no key is read before that frame");
  }
  return -1;
}

// Must run before main changes the working directory, or a relative name would land in the output
// directory. An empty path stays empty, as that means no output; when the path cannot be resolved
// it is used as given.
std::string absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const auto p = std::filesystem::absolute(path, ec);
  return ec ? path : p.string();
}

// Whether two output names are one file: the same path once resolved, or the same file.
bool same_file(const std::string& a, const std::string& b) {
  // The weak form resolves the part of a path that exists and tidies the rest, so outputs that are
  // not there yet can be compared: "a/../x.wav" and "x.wav" are found equal when the directory `a`
  // exists.
  std::error_code ec1, ec2;
  const auto ca = std::filesystem::weakly_canonical(a, ec1), cb = std::filesystem::weakly_canonical(b, ec2);
  if (!ec1 && !ec2 && ca == cb) return true;
  struct stat sa, sb;
  // Finds two hard links to one file, whose paths differ even when resolved. It applies only when
  // both files exist.
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Refuses two outputs that name the same file: the usage exit code, or -1 to go on.
int refuse_shared_outputs() {
  const std::pair<const char*, const std::string*> files[] = {
      {"--wav", &options.wav}, {"--video", &options.video}, {"--log", &options.log}};
  for (size_t i = 0; i < std::size(files); ++i) {
    // Starting after i compares each pair once and no name with itself.
    for (size_t j = i + 1; j < std::size(files); ++j) {
      if (!files[i].second->empty() && !files[j].second->empty() && same_file(*files[i].second, *files[j].second))
        return bad_usage(std::string(files[i].first) + " and " + files[j].first + " name the same file");
    }
  }
  return -1;
}

// Whether the final name refuses a file: a directory, or a file that is not to be written.
bool refuses_file(const std::string& path) {
  // Keeps is_directory from throwing: a path that cannot be examined counts as no directory. A
  // name that does not exist passes both tests, since the file is still to be made. The write
  // permission is asked for because a rename over a file needs only that of its directory, so a
  // read-only file would be replaced.
  std::error_code ec;
  return std::filesystem::is_directory(path, ec) ||
         (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0);
}

// Whether files can be made in the working directory (tried with a temporary of its own).
bool directory_takes_files() {
  // The name is relative, so main has to be in the output directory already.
  OUTFILE probe;
  if (!outfile_open(&probe, "zelt4027-capture-probe")) return false;
  outfile_discard(&probe);
  return true;
}

// Puts a message on a line of its own and stops the bar, so that it is not drawn again below.
// Calling it twice adds no second line break.
void end_progress_line() {
  if (progress) std::fputc('\n', stderr);
  progress = false;
}

// The first failed output: says which, and ends the run at once.
void fail(const std::string& what) {
  // Only the first failure is reported. The caller carries on after this returns, which is why the
  // callbacks test `failed` again before each further output.
  if (failed) return;
  failed = true;
  end_progress_line();
  std::fprintf(stderr, "zelt4027-capture: cannot write %s\n", what.c_str());
  // Moves the end of the run to the frames already shown, so that demo_main returns and main can
  // clean up.
  headless_stop_after(headless_frames_shown());
}

// For messages only: the files are opened by their bare names from inside the directory, which the
// user has to be told.
std::string in_out(const char* name) { return options.out + "/" + name; }

// `format` takes value as %lld or not at all, in which case printf ignores it. log_line("show
// %lld", 1234, 57) writes "1234 show 57".
void log_line(const char* format, uint32_t ms, long long value = 0) {
  if (!log_file.file || failed) return;
  std::fprintf(log_file.file, "%u ", ms);
  std::fprintf(log_file.file, format, value);
  std::fputc('\n', log_file.file);
  // The error mark of a stream stays set, so one test covers the three writes above. Output is
  // buffered, so a full disk may show only some lines later or when the log is committed.
  if (std::ferror(log_file.file)) fail(options.log);
}

void show_progress(int frame, uint32_t ms, bool last) {
  if (!progress) return;
  constexpr int bar = 30;
  // Widened first, as 30 times a frame number can exceed an int. Frame 1102 of 4408 fills 33060 /
  // 4408 = 7 of the 30 places.
  const int filled = static_cast<int>(static_cast<long long>(bar) * frame / options.frames);
  char line[128];
  // The precision cuts the row of signs to `filled` and the width pads it with blanks to `bar`, so
  // the row must be at least `bar` long. The carriage return draws over the previous line; 1234 ms
  // shows as 1.2 s.
  std::snprintf(line, sizeof line, "\rcapture [%-*.*s] frame %d/%d  %u.%01u s", bar, filled,
                "##############################", frame, options.frames, ms / 1000, (ms % 1000) / 100);
  std::fputs(line, stderr);
  if (last) std::fputc('\n', stderr);
  std::fflush(stderr);
}

// The name a failed soundtrack is reported by: the video's own soundtrack goes by the video's.
const std::string& soundtrack_name() { return options.wav.empty() ? options.video : options.wav; }

// Called by each event that can come first, and only the first call counts. Sound and picture
// share this one origin: if a sound begins the recording at 5000 and the first frame follows at
// 5010, the frame goes to the video at 10 and the two stay in step.
void begin_outputs(uint32_t ms) {
  if (begun) return;
  begun = true;
  origin_ms = ms;
  soundtrack_start(&track, ms);
}

// Takes the finished samples of the track. After a failure they are dropped, as the track may
// still deliver some.
const SOUNDTRACK_SINK to_wav = [](const int16_t* samples, size_t count) {
  if (!failed && !wavfile_write(&wav_file, samples, count)) fail(soundtrack_name());
};

void save_frame(int number, const uint32_t* pixels, int width, int height) {
  char name[32];
  // Five digits are a minimum: frame 100000 gets six, and the longest int still fits the buffer.
  std::snprintf(name, sizeof name, "frame-%05d.%s", number, options.png_frames ? "png" : "ppm");
  bool ok = false;
  if (options.png_frames) {
#if ZELT_PNG_FRAMES
    ok = png_file_write(name, pixels, width, height);
#endif
  } else {
    IMG img = {};
    img.width = width;
    img.height = height;
    // IMG wants writable pixels, so the const is cast away to lend it the frame as it is; the
    // writer must only read them.
    img.pixels = const_cast<uint32_t*>(pixels);
    OUTFILE out;
    // outfile_finish runs in either case and is told whether opening and writing both worked; a
    // failed opening skips the writing.
    ok = outfile_finish(&out, outfile_open(&out, name) && img_write_ppm_to(&img, out.file));
  }
  if (!ok) fail(in_out(name));
}

// begin_outputs has to come first, since the video's time is counted from the origin it sets. Each
// output then tests `failed` anew, because the one before it may just have ended the run.
void on_frame(int number, const uint32_t* pixels, int width, int height, uint32_t ms) {
  begin_outputs(ms);
  log_line("show %lld", ms, number);
  if (options.save_frames && !failed) save_frame(number, pixels, width, height);
  if (video_on && !failed && !video_frame(&video, pixels, width, height, ms - origin_ms)) {
    end_progress_line();
    std::fputs("zelt4027-capture: ffmpeg stopped taking the video's frames\n", stderr);
    fail(options.video);
  }
  if (number % 16 == 0) show_progress(number, ms, false);
  // Acted on only here, after the frame has gone to every output, so that an interrupted run ends
  // on a complete frame.
  if (interrupt_signal) headless_stop_after(number);
}

void on_play(int number, const HEADLESS_SOUND& sound) {
  begin_outputs(sound.ms);
  log_line("play %lld", sound.ms, number);
  // The track gets the samples to mix, while the saved file below is the sound's own image, byte
  // for byte.
  if (soundtrack && !failed) soundtrack_play(&track, sound.ms, sound.pcm, sound.loop, sound.start, to_wav);
  if (options.save_sounds && !failed) {
    char name[32];
    std::snprintf(name, sizeof name, "sound-%03d.wav", number);
    OUTFILE out;
    if (!outfile_finish(&out, outfile_open(&out, name) && outfile_write(&out, sound.image.data(), sound.image.size())))
      fail(in_out(name));
  }
}

void on_stop(uint32_t ms) {
  begin_outputs(ms);
  log_line("stop", ms);
  // A stop enters the track as a sound without samples that does not loop.
  if (soundtrack && !failed) soundtrack_play(&track, ms, {}, false, 0, to_wav);
}

void on_key(UINT vk, uint32_t ms) { log_line("key %lld", ms, vk); }
void on_sleep(uint32_t ms, DWORD length) { log_line("sleep %lld", ms, length); }

// Does not set `failed`: the outputs up to the pause are still put in place, and main returns 1
// because of headless_stalled.
void on_stalled(int frames_shown, uint32_t) {
  end_progress_line();
  std::fprintf(stderr, "zelt4027-capture: the demo is paused after frame %d and no scripted key is left to resume it\n",
               frames_shown);
}

// Matched by position, so the order must be that of HEADLESS_LISTENER's members.
const HEADLESS_LISTENER listener = {on_frame, on_play, on_stop, on_key, on_sleep, on_stalled};

void on_signal(int signal) { interrupt_signal = signal; }

void install_signals() {
  struct sigaction action = {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  // A system call cut short by the signal is resumed where the system allows it, so that an
  // interruption is not mistaken for a failed write.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A full pipe or file shows as a failed write, reported as such.
  std::signal(SIGPIPE, SIG_IGN);
  // By default either signal would end the process on the spot, before discard_outputs could
  // remove the unfinished files.
  std::signal(SIGXFSZ, SIG_IGN);
}

// The log goes without a flag, so outfile_discard must accept one that was not opened and one
// already committed. The soundtrack goes before the video, as it may lie in the video's private
// folder.
void discard_outputs() {
  outfile_discard(&log_file);
  if (soundtrack) wavfile_discard(&wav_file);
  if (video_on) video_discard(&video);
}

// Opens the outputs that last the whole run: false (with the message said) when one cannot be made.
bool open_outputs() {
  // All names are tested before the first is opened, so a refusal here has nothing to undo.
  for (const std::string* file : {&options.wav, &options.video, &options.log}) {
    if (!file->empty() && refuses_file(*file)) {
      std::fprintf(stderr, "zelt4027-capture: cannot write %s\n", file->c_str());
      return false;
    }
  }
  // Names the first output that could not be made; the steps after it are skipped, and
  // discard_outputs undoes those before it.
  const char* refused = nullptr;
  if (!options.log.empty() && !outfile_open(&log_file, options.log)) refused = options.log.c_str();
  if (!refused && !options.video.empty()) {
    video_on = video_open(&video, options.video, options.video_scale);
    if (!video_on) refused = options.video.c_str();
  }
  if (!refused && (!options.wav.empty() || video_on)) {
    // Without --wav the soundtrack is only an ingredient of the video and goes into its private
    // folder, so the video must be opened first. With both options one WAV file serves for both.
    const std::string path = options.wav.empty() ? video.dir + "/soundtrack.wav" : options.wav;
    soundtrack = wavfile_open(&wav_file, path);
    if (!soundtrack) refused = soundtrack_name().c_str();
  }
  if (!refused) return true;
  std::fprintf(stderr, "zelt4027-capture: cannot write %s\n", refused);
  discard_outputs();
  return false;
}

// Puts the whole-run outputs in place up to the end of the run: false when one failed.
bool finish_outputs() {
  const uint32_t end = headless_now();
  // Draws nothing after a failure, as fail has already closed the line.
  show_progress(headless_frames_shown(), end, true);
  if (failed) {
    discard_outputs();
    return false;
  }
  // Carries the track on to the end of the run. Without a recorded event it was not started and
  // has nothing to carry on.
  if (soundtrack && begun) soundtrack_until(&track, end, to_wav);
  if (log_file.file && !outfile_commit(&log_file)) fail(options.log);
  if (soundtrack && !failed && !wavfile_commit(&wav_file)) fail(soundtrack_name());
  soundtrack = false;
  // Comes after the soundtrack's commit, because ffmpeg reads that file and its header is true
  // only then.
  if (video_on && !failed && !video_finish(&video, end - origin_ms, wav_file.out.path)) fail(options.video);
  video_on = false;
  discard_outputs();
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
  // An exit code of 0 also ends here, as --help and its like have done their work; only -1 goes
  // on.
  if (const int code = parse(argc, argv); code >= 0) return code;
  options.wav = absolute(options.wav);
  options.video = absolute(options.video);
  options.log = absolute(options.log);
  if (const int code = refuse_shared_outputs(); code >= 0) return code;
  install_signals();
  if (!options.video.empty()) {
    // Tried before the output directory is made, so a refusal leaves nothing behind. A name ffmpeg
    // cannot write is a bad argument and returns 2, the other cases return 1.
    switch (video_check(options.video)) {
      case VIDEO_CHECK::ok: break;
      case VIDEO_CHECK::no_ffmpeg:
        std::fputs("zelt4027-capture: --video needs ffmpeg, which could not be started from the PATH\n", stderr);
        return 1;
      case VIDEO_CHECK::no_trial_folder:
        std::fputs("zelt4027-capture: --video: no folder for a trial of ffmpeg in the temporary folder\n", stderr);
        return 1;
      case VIDEO_CHECK::no_container:
        return bad_usage("--video: ffmpeg cannot write an H.264/AAC video named " + options.video +
                         " (the extension names the container, e.g. .mp4, .mkv or .mov)");
    }
  }
  std::error_code ec;
  // An existing directory is no error.
  std::filesystem::create_directories(options.out, ec);
  const bool files_here = options.save_frames || options.save_sounds;
  // From here on relative names mean the output directory, which save_frame and on_play rely on.
  // The probe is made only when such files are asked for, so a read-only directory will do for
  // outputs that go elsewhere.
  if (ec || chdir(options.out.c_str()) != 0 || (files_here && !directory_takes_files())) {
    std::fprintf(stderr, "zelt4027-capture: cannot use the directory %s\n", options.out.c_str());
    return 1;
  }
  // The files may go into the output directory, which exists from here on.
  if (!open_outputs()) return 1;
  progress = !options.quiet && isatty(STDERR_FILENO);

  headless_start(&listener);
  for (const auto& [frame, vk] : options.keys) headless_key_after(frame, vk);
  if (options.mouse) headless_set_pointer(options.mouse_x, options.mouse_y);
  headless_keep_sounds(false);  // the listener takes each sound as it plays
  headless_fast_forward(
      options.from,
      [](int done, int target) {  // frames nobody sees are drawn only where a later one shows their pixels
        parts_hide_unseen(done + 1, done + forward_progress_frames, target + 1);
        return true;
      });
  // A run from the start counts the time before its first frame too: if that is shown at 40 ms, it
  // goes to the video at 40 and not at 0.
  if (options.from == 1) begin_outputs(0);  // else at the first frame, as the fast-forward hands over
  headless_feed_pauses(true);
  // Not 0 any more: parse has put the end of the cycle in its place.
  headless_stop_after(options.frames);
  winmain_register(GetModuleHandleA(nullptr));
  demo_main();
  // A failed output decides the exit code even when the run was also interrupted or left paused.
  if (!finish_outputs()) return 1;
  if (interrupt_signal) {
    std::fprintf(stderr,
                 "zelt4027-capture: interrupted after frame %d (%u ms of virtual time); the outputs end there\n",
                 headless_frames_shown(), headless_now());
    // The shell's convention for a process ended by a signal: SIGINT is 2 and gives 130, SIGTERM
    // is 15 and gives 143.
    return 128 + interrupt_signal;
  }
  return headless_stalled() ? 1 : 0;
}
