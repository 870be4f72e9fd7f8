// zelt4027-capture: the demo on a virtual clock, written out as frames, sounds, soundtrack,
// an event log and a video.
#include <unistd.h>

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
#include "hosts/headless/headless.h"
#include "platform/windpy.h"
#include "platform/winmain.h"
#include "version.h"

namespace {

const char usage[] =
    "usage: zelt4027-capture [--frames N] [--out DIR] [--save-frames] [--save-sounds]\n"
    "                        [--wav FILE] [--video FILE] [--key FRAME:KEY]... [--mouse X,Y]\n"
    "                        [--log FILE] [--quiet] [--list-parts] [--version]\n"
    "  --frames N        end after the N-th shown frame (default: one full cycle)\n"
    "  --out DIR         where files go, created (default: capture)\n"
    "  --save-frames     every shown frame as DIR/frame-%05d.ppm\n"
    "  --save-sounds     every sound played as DIR/sound-%03d.wav\n"
    "  --wav FILE        the soundtrack as heard\n"
    "  --video FILE      an H.264/AAC video at 50 frames per second (needs ffmpeg)\n"
    "  --key FRAME:KEY   after shown frame FRAME, press KEY (a character, SPACE, ESC or a\n"
    "                    virtual-key number); while the demo is paused, no frame is\n"
    "                    shown, and the next scripted key comes at once\n"
    "  --mouse X,Y       the pointer at client coordinates X,Y (default: outside the window)\n"
    "  --log FILE        one line per platform event, in virtual milliseconds\n"
    "  --quiet           no progress line\n"
    "  --list-parts      list the start-up and the parts of the first cycle: NAME FIRST SHOWN\n"
    "                    (the first shown frame and the number of frames shown)\n"
    "  --version         print the version and end\n";

struct Options {
  int frames = demo_cycle_frames();
  std::string out = "capture";
  bool save_frames = false;
  bool save_sounds = false;
  std::string wav, video, log;
  bool quiet = false;
  bool mouse = false;
  int mouse_x = 0, mouse_y = 0;
  std::vector<std::pair<int, UINT>> keys;
};

Options options;
std::FILE* log_file = nullptr;
std::FILE* video_pipe = nullptr;
std::string video_temp, wav_temp;
int video_width = 0, video_height = 0;
std::vector<unsigned char> picture;  // the picture on screen, RGB
uint64_t video_frames = 0;
bool progress = false;
bool write_failed = false;  // a frame or sound file could not be written
bool video_failed = false;  // ffmpeg could not be started

int bad_usage(const std::string& what) {
  std::fprintf(stderr, "zelt4027-capture: %s\n%s", what.c_str(), usage);
  return 2;
}

void list_parts() {
  std::printf("startup 1 %d\n", demo_startup_frames);
  for (int i = 0; i < demo_part_count; i++) {
    std::printf("%s %d %d\n", demo_parts[i].name, demo_part_first_frame(i), demo_fade_frames + demo_parts[i].frames);
  }
}

bool parse_int(const std::string& text, long long low, long long high, long long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno || *end || v < low || v > high) return false;
  *value = v;
  return true;
}

// Reads the command line into options: -1 to go on, otherwise the exit code.
int parse(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    auto value = [&]() -> std::string { return has_value ? argv[++i] : std::string(); };
    long long v = 0;
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return 0;
    } else if (a == "--list-parts") {
      list_parts();
      return 0;
    } else if (a == "--version") {
      std::puts("zelt4027-capture " ZELT_VERSION);
      return 0;
    } else if (!has_value && (a == "--frames" || a == "--out" || a == "--wav" || a == "--video" || a == "--log" ||
                              a == "--key" || a == "--mouse")) {
      return bad_usage(a + " needs a value");
    } else if (a == "--frames") {
      if (!parse_int(value(), 1, 1000000000, &v)) return bad_usage("--frames needs a whole number of at least 1");
      options.frames = static_cast<int>(v);
    } else if (a == "--out") {
      options.out = value();
      if (options.out.empty()) return bad_usage("--out needs a directory");
    } else if (a == "--save-frames") {
      options.save_frames = true;
    } else if (a == "--save-sounds") {
      options.save_sounds = true;
    } else if (a == "--wav") {
      options.wav = value();
      if (options.wav.empty()) return bad_usage("--wav needs a file name");
    } else if (a == "--video") {
      options.video = value();
      if (options.video.empty()) return bad_usage("--video needs a file name");
    } else if (a == "--log") {
      options.log = value();
      if (options.log.empty()) return bad_usage("--log needs a file name");
    } else if (a == "--quiet") {
      options.quiet = true;
    } else if (a == "--key") {
      const std::string k = value();
      const size_t colon = k.find(':');
      long long frame = 0;
      if (colon == std::string::npos || !parse_int(k.substr(0, colon), 0, 1000000000, &frame))
        return bad_usage("--key needs FRAME:KEY");
      const UINT vk = headless_key_code(k.substr(colon + 1));
      if (!vk) return bad_usage("--key: KEY is a character, SPACE, ESC or a virtual-key number 1..254");
      options.keys.emplace_back(static_cast<int>(frame), vk);
    } else if (a == "--mouse") {
      const std::string m = value();
      const size_t comma = m.find(',');
      long long x = 0, y = 0;
      if (comma == std::string::npos || !parse_int(m.substr(0, comma), -100000, 100000, &x) ||
          !parse_int(m.substr(comma + 1), -100000, 100000, &y))
        return bad_usage("--mouse needs X,Y");
      options.mouse = true;
      options.mouse_x = static_cast<int>(x);
      options.mouse_y = static_cast<int>(y);
    } else {
      return bad_usage("unknown argument " + a);
    }
  }
  return -1;
}

std::string absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const auto p = std::filesystem::absolute(path, ec);
  return ec ? path : p.string();
}

// Whether a file can be written at path: its directory exists and takes files, and the
// path is not a directory or a file that refuses writing. Nothing is created.
bool can_write(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  if (fs::exists(path, ec)) return access(path.c_str(), W_OK) == 0;
  const fs::path parent = fs::path(path).parent_path();
  const std::string dir = parent.empty() ? "." : parent.string();
  return fs::is_directory(dir, ec) && access(dir.c_str(), W_OK) == 0;
}

// Whether files can be made in the working directory (tried with a file of its own).
bool directory_takes_files() {
  const char probe[] = ".zelt4027-capture-probe";
  std::FILE* f = std::fopen(probe, "wb");
  if (!f) return false;
  const bool ok = std::fclose(f) == 0;
  std::remove(probe);
  return ok;
}

std::string shell_quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

void log_line(const char* format, uint32_t ms, long long value = 0) {
  if (!log_file) return;
  std::fprintf(log_file, "%u ", ms);
  std::fprintf(log_file, format, value);
  std::fputc('\n', log_file);
}

void show_progress(int frame, uint32_t ms, bool last) {
  if (!progress) return;
  constexpr int bar = 30;
  const int filled = static_cast<int>(static_cast<long long>(bar) * frame / options.frames);
  char line[128];
  std::snprintf(line, sizeof line, "\rcapture [%-*.*s] frame %d/%d  %u.%01u s", bar, filled,
                "##############################", frame, options.frames, ms / 1000, (ms % 1000) / 100);
  std::fputs(line, stderr);
  if (last) std::fputc('\n', stderr);
  std::fflush(stderr);
}

void emit_video_until(uint32_t ms, bool inclusive) {
  if (!video_pipe) return;
  while (inclusive ? video_frames * 20 <= ms : video_frames * 20 < ms) {
    std::fwrite(picture.data(), 1, picture.size(), video_pipe);
    ++video_frames;
  }
}

bool start_video(int width, int height) {
  video_width = width;
  video_height = height;
  picture.assign(static_cast<size_t>(width) * height * 3, 0);
  const std::string command = "ffmpeg -hide_banner -loglevel error -y -f rawvideo -pix_fmt rgb24 -s " +
                              std::to_string(width) + "x" + std::to_string(height) +
                              " -r 50 -i - -c:v libx264 -preset veryfast -pix_fmt yuv420p -f mp4 " +
                              shell_quoted(video_temp);
  video_pipe = popen(command.c_str(), "w");
  return video_pipe != nullptr;
}

void on_frame(int number, const uint32_t* pixels, int width, int height, uint32_t ms) {
  log_line("show %lld", ms, number);
  if (options.save_frames && windpy_capture && !write_failed) {
    // The display wrote the frame just before showing it; its writer does not report failures.
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.ppm", static_cast<int>(windpy_capture_count));
    std::error_code ec;
    const auto size = std::filesystem::file_size(name, ec);
    if (ec || size < static_cast<uintmax_t>(width) * height * 3) {
      std::fprintf(stderr, "zelt4027-capture: cannot write %s/%s\n", options.out.c_str(), name);
      write_failed = true;
    }
  }
  if (!options.video.empty()) {
    if (!video_pipe && !video_failed && !start_video(width, height)) {
      std::fputs("zelt4027-capture: cannot start ffmpeg\n", stderr);
      video_failed = true;
      headless_stop_after(number);
    }
    emit_video_until(ms, false);
    if (width == video_width && height == video_height) {
      unsigned char* p = picture.data();
      for (int i = 0; i < width * height; ++i) {
        *p++ = static_cast<unsigned char>(pixels[i] >> 16);
        *p++ = static_cast<unsigned char>(pixels[i] >> 8);
        *p++ = static_cast<unsigned char>(pixels[i]);
      }
    }
  }
  if (number % 16 == 0) show_progress(number, ms, false);
}

void on_play(int number, const HEADLESS_SOUND& sound) {
  log_line("play %lld", sound.ms, number);
  if (options.save_sounds) {
    char name[32];
    std::snprintf(name, sizeof name, "sound-%03d.wav", number);
    std::FILE* f = std::fopen(name, "wb");
    const bool written = f && std::fwrite(sound.image.data(), 1, sound.image.size(), f) == sound.image.size();
    if ((f && std::fclose(f) != 0) || !written) {
      std::fprintf(stderr, "zelt4027-capture: cannot write %s/%s\n", options.out.c_str(), name);
      write_failed = true;
    }
  }
}

void on_stop(uint32_t ms) { log_line("stop", ms); }
void on_key(UINT vk, uint32_t ms) { log_line("key %lld", ms, vk); }
void on_sleep(uint32_t ms, DWORD length) { log_line("sleep %lld", ms, length); }

void on_stalled(int frames_shown, uint32_t) {
  if (progress) std::fputc('\n', stderr);
  std::fprintf(stderr,
               "zelt4027-capture: the demo is paused after frame %d and no scripted key is left to resume it\n",
               frames_shown);
}

const HEADLESS_LISTENER listener = {on_frame, on_play, on_stop, on_key, on_sleep, on_stalled};

// Writes what is kept to the end (log, soundtrack, video): false when any of it failed.
bool finish() {
  const uint32_t end = headless_now();
  show_progress(headless_frames_shown(), end, true);
  if (log_file) std::fclose(log_file);
  bool failed = false;
  std::vector<int16_t> soundtrack;
  if (!options.wav.empty() || !options.video.empty()) soundtrack = headless_soundtrack(end);
  if (!options.wav.empty() && !headless_write_wav(options.wav, soundtrack)) {
    std::fprintf(stderr, "zelt4027-capture: cannot write %s\n", options.wav.c_str());
    failed = true;
  }
  if (!options.video.empty() && !video_failed) {
    if (!video_pipe && !start_video(256, 256)) failed = true;
    emit_video_until(end, true);
    if (video_pipe && pclose(video_pipe) != 0) failed = true;
    video_pipe = nullptr;
    if (!failed && headless_write_wav(wav_temp, soundtrack)) {
      const std::string command = "ffmpeg -hide_banner -loglevel error -y -i " + shell_quoted(video_temp) + " -i " +
                                  shell_quoted(wav_temp) + " -c:v copy -c:a aac -b:a 128k -shortest " +
                                  shell_quoted(options.video);
      if (std::system(command.c_str()) != 0) failed = true;
    } else {
      failed = true;
    }
    std::remove(video_temp.c_str());
    std::remove(wav_temp.c_str());
    if (failed) std::fprintf(stderr, "zelt4027-capture: ffmpeg could not write %s\n", options.video.c_str());
  }
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int code = parse(argc, argv); code >= 0) return code;
  options.wav = absolute(options.wav);
  options.video = absolute(options.video);
  options.log = absolute(options.log);
  if (!options.video.empty() && std::system("ffmpeg -version >/dev/null 2>&1") != 0) {
    std::fputs("zelt4027-capture: --video needs ffmpeg, which was not found on the PATH\n", stderr);
    return 1;
  }
  // An ffmpeg that gives up shows as a failed write and a failed close, reported at the end.
  if (!options.video.empty()) std::signal(SIGPIPE, SIG_IGN);
  std::error_code ec;
  std::filesystem::create_directories(options.out, ec);
  const bool files_here = options.save_frames || options.save_sounds || !options.video.empty();
  if (ec || chdir(options.out.c_str()) != 0 || (files_here && !directory_takes_files())) {
    std::fprintf(stderr, "zelt4027-capture: cannot use the directory %s\n", options.out.c_str());
    return 1;
  }
  // The files may go into the output directory, which exists from here on.
  for (const std::string* file : {&options.wav, &options.video, &options.log}) {
    if (!file->empty() && !can_write(*file)) {
      std::fprintf(stderr, "zelt4027-capture: cannot write %s\n", file->c_str());
      return 1;
    }
  }
  video_temp = absolute(".video-only.mp4");
  wav_temp = absolute(".soundtrack.wav");
  if (!options.log.empty()) {
    log_file = std::fopen(options.log.c_str(), "w");
    if (!log_file) {
      std::fprintf(stderr, "zelt4027-capture: cannot write %s\n", options.log.c_str());
      return 1;
    }
  }
  progress = !options.quiet && isatty(STDERR_FILENO);

  headless_start(&listener);
  for (const auto& [frame, vk] : options.keys) headless_key_after(frame, vk);
  if (options.mouse) headless_set_pointer(options.mouse_x, options.mouse_y);
  headless_keep_sounds(!options.wav.empty() || !options.video.empty());
  headless_capture_frames(options.save_frames);
  headless_feed_pauses(true);
  headless_stop_after(options.frames);
  winmain_register(GetModuleHandleA(nullptr));
  demo_main();
  const bool finished = finish();
  return finished && !write_failed && !video_failed && !headless_stalled() ? 0 : 1;
}
