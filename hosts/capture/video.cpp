#include "hosts/capture/video.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "hosts/capture/mkv.h"
#include "hosts/files/outfile.h"

extern char** environ;

namespace {

// After an interrupt, how long a run lets ffmpeg and ffprobe finish the video before they are
// ended: the run must be over within half a second of the signal.
constexpr int64_t grace_ms = 420;
// How often a wait looks at the interrupt.
constexpr int poll_ms = 10;
// A block of sound: 10 ms, a whole number of samples, so every block starts on a millisecond.
constexpr uint64_t block_ms = 10;
constexpr size_t block_samples = 441;
// The pipe to ffmpeg: the most an unprivileged process may ask for by default.
constexpr int pipe_bytes = 1 << 20;
// How many lines of ffmpeg's own message a failure shows.
constexpr int message_lines = 4;

int64_t now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Whether a wait for ffmpeg is to end: after an interrupt, at once in a trial, after the
// grace in a run.
bool giving_up(VIDEO* video) {
  if (!video->give_up_ms) {
    if (!video->interrupted || !video->interrupted()) return false;
    video->give_up_ms = now_ms() + (video->trial ? 0 : grace_ms);
  }
  return now_ms() >= video->give_up_ms;
}

bool fail(VIDEO* video, const std::string& why) {
  if (!video->failed) video->error = why;
  video->failed = true;
  return false;
}

std::string log_path(const VIDEO* video, const char* tool) { return video->dir + "/" + tool + ".log"; }

// The last lines of what a tool said on stderr, each on a line of its own after the reason.
std::string message_of(const VIDEO* video, const char* tool) {
  std::ifstream in(log_path(video, tool));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  std::string text;
  const size_t first = lines.size() > message_lines ? lines.size() - message_lines : 0;
  for (size_t i = first; i < lines.size(); ++i) text += "\n  " + std::string(tool) + ": " + lines[i];
  return text;
}

// Runs a program found on the PATH in a process group of its own (an interrupt typed at the
// terminal is the capture tool's to handle), reading `input` and writing `output` when they
// are not -1, its errors into its log in the private folder. The process id, or -1.
pid_t spawn(const VIDEO* video, const std::vector<std::string>& args, int input, int output) {
#ifdef __EMSCRIPTEN__
  return -1;  // WebAssembly starts no processes
#endif
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  if (input >= 0) {
    posix_spawn_file_actions_adddup2(&actions, input, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  if (output >= 0) {
    posix_spawn_file_actions_adddup2(&actions, output, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  const std::string log = log_path(video, args[0].c_str());
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return pid;
}

// Ends a process group at once and reaps its leader.
void end_process(pid_t pid) {
  kill(-pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// Waits for a process to end: its wait status, or -1 when the wait gave up (it is then ended).
int reap(VIDEO* video, pid_t pid) {
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    if (r < 0 && errno != EINTR) return -1;
    if (giving_up(video)) {
      end_process(pid);
      return -1;
    }
    poll(nullptr, 0, poll_ms);
  }
}

// Why a process with this wait status failed, or empty when it ended with exit code 0.
std::string failure(const VIDEO* video, const char* tool, int status) {
  if (status < 0)
    return std::string(tool) + (video->give_up_ms ? " was ended: the run was interrupted" : " could not be waited for");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  const std::string how = WIFSIGNALED(status) ? std::string(" was killed by signal ") + std::to_string(WTERMSIG(status))
                                              : " failed with exit code " + std::to_string(WEXITSTATUS(status));
  return tool + how + message_of(video, tool);
}

// Waits until fd is ready: false when the wait gave up.
bool wait_ready(VIDEO* video, int fd, short events) {
  pollfd p = {fd, events, 0};
  while (!giving_up(video)) {
    if (poll(&p, 1, poll_ms) > 0) return true;
  }
  return false;
}

// The encoder ended or gave up: its reason.
bool encoder_failed(VIDEO* video, bool gave_up) {
  const pid_t pid = video->encoder;
  video->encoder = 0;
  if (video->pipe >= 0) close(video->pipe);
  video->pipe = -1;
  if (gave_up) {
    end_process(pid);
    return fail(video, "ffmpeg did not take the video's frames in time after the interrupt and was ended");
  }
  const std::string why = failure(video, "ffmpeg", reap(video, pid));
  return fail(video, why.empty() ? "ffmpeg stopped reading the video's frames" : why);
}

bool send(VIDEO* video, const unsigned char* data, size_t size) {
  if (video->failed) return false;
  while (size > 0) {
    const ssize_t n = write(video->pipe, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!wait_ready(video, video->pipe, POLLOUT)) return encoder_failed(video, true);
    } else {
      return encoder_failed(video, false);
    }
  }
  return true;
}

// The video's name inside the private folder: ffmpeg picks the container from its extension.
std::string inner_name(const VIDEO* video) {
  return video->dir + "/video" + std::filesystem::path(video->path).extension().string();
}

// The picture encoding of each quality, after an enlargement by whole pixels without blending.
std::vector<std::string> picture_encoding(int scale, VIDEO_QUALITY quality) {
  std::vector<std::string> args;
  if (scale > 1) {
    args = {"-vf", "scale=iw*" + std::to_string(scale) + ":ih*" + std::to_string(scale) + ":flags=neighbor"};
  }
  std::vector<const char*> codec;
  switch (quality) {
    case VIDEO_QUALITY::exact: codec = {"libx264rgb", "-qp", "0", "-pix_fmt", "rgb24"}; break;
    case VIDEO_QUALITY::sharp: codec = {"libx264", "-crf", "12", "-pix_fmt", "yuv444p"}; break;
    case VIDEO_QUALITY::compatible:
      codec = {"libx264", "-crf", "12", "-pix_fmt", "yuv420p", "-movflags", "+faststart"};
      break;
  }
  args.push_back("-c:v");
  for (const char* a : codec) args.push_back(a);
  for (const char* a : {"-preset", "veryfast"}) args.push_back(a);
  return args;
}

bool start_encoder(VIDEO* video) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return fail(video, "no pipe to ffmpeg could be made");
  std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-f",   "matroska",
                                   "-i",     "pipe:0",       "-map",     "0:v:0",     "-map",  "0:a:0"};
  for (const std::string& a : picture_encoding(video->scale, video->quality)) args.push_back(a);
  // The sound shares ffmpeg's main thread with the picture's conversion: AAC's fast coder
  // takes a third of the time of its default.
  for (const char* a : {"-fps_mode:v", "passthrough", "-enc_time_base:v", "1:1000", "-c:a", "aac", "-aac_coder", "fast",
                        "-b:a", "128k", "-y"})
    args.push_back(a);
  args.push_back(inner_name(video));
  video->encoder = spawn(video, args, fds[0], -1);
  close(fds[0]);
  if (video->encoder < 0) {
    video->encoder = 0;
    close(fds[1]);
    return fail(video, "ffmpeg could not be started");
  }
  video->pipe = fds[1];
  fcntl(video->pipe, F_SETFL, O_NONBLOCK);
  // Room for a few frames, so that the demo and ffmpeg work at the same time.
  fcntl(video->pipe, F_SETPIPE_SZ, pipe_bytes);
  return true;
}

// Hands the frame on screen over with its time on screen.
bool hand_over_picture(VIDEO* video, uint64_t until_ms) {
  const auto head = mkv_picture_head(video->shown_ms, until_ms - video->shown_ms, video->picture.size());
  ++video->pictures;
  return send(video, head.data(), head.size()) && send(video, video->picture.data(), video->picture.size());
}

// Hands the sound over in whole blocks, and the rest too when `all`.
bool hand_over_sound(VIDEO* video, bool all) {
  size_t at = 0;
  unsigned char bytes[2 * block_samples];
  while (!video->failed && (video->sound.size() - at >= block_samples || (all && at < video->sound.size()))) {
    const size_t n = std::min(block_samples, video->sound.size() - at);
    for (size_t i = 0; i < n; ++i) {
      const auto s = static_cast<uint16_t>(video->sound[at + i]);
      bytes[2 * i] = static_cast<unsigned char>(s);
      bytes[2 * i + 1] = static_cast<unsigned char>(s >> 8);
    }
    const auto head = mkv_sound_head(video->sound_ms, 2 * n);
    if (!send(video, head.data(), head.size()) || !send(video, bytes, 2 * n)) return false;
    video->sound_ms += block_ms;
    at += n;
  }
  video->sound.erase(video->sound.begin(), video->sound.begin() + static_cast<std::ptrdiff_t>(at));
  return !video->failed;
}

// Closes ffmpeg's input and waits for it to finish its file: false with the reason.
bool stop_encoder(VIDEO* video) {
  if (video->pipe >= 0) close(video->pipe);
  video->pipe = -1;
  const pid_t pid = video->encoder;
  video->encoder = 0;
  const std::string why = failure(video, "ffmpeg", reap(video, pid));
  return why.empty() || fail(video, why);
}

// What ffprobe finds in the video: the pictures, and where each stream begins and ends.
struct CONTENT {
  uint64_t pictures = 0;
  double picture_start = 1e300, picture_end = 0, sound_end = 0;
};

// One line of ffprobe's: "packet,TYPE,PTS,DURATION" or "stream,TYPE,START,DURATION" in seconds,
// N/A where the container does not say. Some containers give the packets' durations, others
// the stream's.
void count_entry(CONTENT* content, const std::string& line) {
  size_t at[3] = {line.find(',')};
  for (int i = 1; i < 3 && at[i - 1] != std::string::npos; ++i) at[i] = line.find(',', at[i - 1] + 1);
  if (at[2] == std::string::npos) return;
  const std::string section = line.substr(0, at[0]), type = line.substr(at[0] + 1, at[1] - at[0] - 1);
  const double time = std::atof(line.c_str() + at[1] + 1), end = time + std::atof(line.c_str() + at[2] + 1);
  if (type == "video") {
    if (section == "packet") {
      ++content->pictures;
      content->picture_start = std::min(content->picture_start, time);
    }
    content->picture_end = std::max(content->picture_end, end);
  } else if (type == "audio") {
    content->sound_end = std::max(content->sound_end, end);
  }
}

// Reads the finished video's packets with ffprobe: false with the reason.
bool probe(VIDEO* video, CONTENT* content) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return fail(video, "no pipe from ffprobe could be made");
  const std::vector<std::string> args = {
      "ffprobe",
      "-v",
      "error",
      "-show_entries",
      "packet=codec_type,pts_time,duration_time:stream=codec_type,start_time,duration",
      "-of",
      "csv",
      inner_name(video)};
  const pid_t pid = spawn(video, args, -1, fds[1]);
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return fail(video, "ffprobe could not be started");
  }
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  std::string pending;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n == 0) break;
    if (n > 0) {
      pending.append(buffer, static_cast<size_t>(n));
      size_t start = 0;
      for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
        count_entry(content, pending.substr(start, end - start));
      pending.erase(0, start);
    } else if (errno != EAGAIN && errno != EINTR) {
      break;
    } else if (!wait_ready(video, fds[0], POLLIN)) {
      break;
    }
  }
  close(fds[0]);
  const std::string why = failure(video, "ffprobe", reap(video, pid));
  return why.empty() || fail(video, why);
}

// Whether the video holds every frame handed over, the picture for `length` ms and the sound
// to its end (within one AAC frame of 1 024 samples), both from the first picture's time.
bool verify(VIDEO* video, uint64_t length) {
  CONTENT content;
  if (!probe(video, &content)) return false;
  const double seconds = static_cast<double>(length) / 1000;
  const double start = content.pictures ? content.picture_start : 0;
  const double picture = content.picture_end - start, sound = content.sound_end - start;
  if (content.pictures == video->pictures && picture > seconds - 0.0015 && picture < seconds + 0.0015 &&
      sound > seconds - 0.002 && sound < seconds + 0.024)
    return true;
  char text[200];
  std::snprintf(text, sizeof text,
                "ffmpeg's video is not what was written: %llu of %llu frames, %.3f s of picture and %.3f s of "
                "sound for %.3f s",
                static_cast<unsigned long long>(content.pictures), static_cast<unsigned long long>(video->pictures),
                picture, sound, seconds);
  return fail(video, text);
}

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    struct stat st;
    const std::string file = dir + "/" + name;
    if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// One trial into a file of this extension: true when it worked, else the reason in *error.
bool trial(const std::string& extension, int scale, VIDEO_QUALITY quality, bool (*interrupted)(), bool* stopped,
           std::string* error) {
  const std::string tmp = outfile_temp_folder();
  const std::string dir = outfile_private_dir(tmp + "/zelt4027-capture");
  if (dir.empty()) {
    *error = "no folder for a trial of ffmpeg could be made in " + tmp + ": " + std::strerror(errno);
    return false;
  }
  VIDEO video = {};
  bool ok = video_open(&video, dir + "/trial" + extension, scale, quality, interrupted);
  video.trial = true;
  // The demo's screen, frames timed as in its start-up and its parts, and sound throughout.
  constexpr int side = 256;
  const std::vector<uint32_t> pixels(side * side, 0x336699);
  uint64_t samples = 0;
  auto sound_until = [&](uint64_t ms) {
    const std::vector<int16_t> sound(ms * block_samples / block_ms - samples, 1000);
    samples += sound.size();
    return video_sound(&video, sound.data(), sound.size());
  };
  for (const uint64_t ms : {0, 1000, 1019, 1038})
    ok = ok && sound_until(ms) && video_frame(&video, pixels.data(), side, side, ms);
  ok = ok && sound_until(1057) && video_finish(&video, 1057);
  *stopped = video.give_up_ms != 0;
  if (!ok) *error = video.error;
  video_discard(&video);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return ok;
}

}  // namespace

const char* video_quality_name(VIDEO_QUALITY quality) {
  switch (quality) {
    case VIDEO_QUALITY::exact: return "exact";
    case VIDEO_QUALITY::sharp: return "sharp";
    case VIDEO_QUALITY::compatible: return "compatible";
  }
  return "";
}

int video_default_scale(VIDEO_QUALITY quality) { return quality == VIDEO_QUALITY::compatible ? 2 : 1; }

VIDEO_CHECK video_check(const std::string& path, int scale, VIDEO_QUALITY quality, bool (*interrupted)(),
                        std::string* error) {
  for (const char* tool : {"ffmpeg", "ffprobe"}) {
    if (!on_path(tool)) {
      *error = std::string(tool) + " could not be found on the PATH";
      return VIDEO_CHECK::no_ffmpeg;
    }
  }
  const std::string extension = std::filesystem::path(path).extension().string();
  bool stopped = false;
  if (trial(extension, scale, quality, interrupted, &stopped, error)) return VIDEO_CHECK::ok;
  if (stopped) return VIDEO_CHECK::interrupted;
  // The same into Matroska, which takes any stream: when that works, the container is to blame.
  std::string other;
  if (extension == ".mkv" || !trial(".mkv", scale, quality, interrupted, &stopped, &other))
    return stopped ? VIDEO_CHECK::interrupted : VIDEO_CHECK::failed;
  return VIDEO_CHECK::no_container;
}

bool video_open(VIDEO* video, const std::string& path, int scale, VIDEO_QUALITY quality, bool (*interrupted)()) {
  *video = {};
  video->path = path;
  video->scale = scale;
  video->quality = quality;
  video->interrupted = interrupted;
  video->pipe = -1;
  video->dir = outfile_private_dir(path);
  // ffmpeg starts up while the run begins; it reads the stream's header at the first frame.
  if (!video->dir.empty() && start_encoder(video)) return true;
  video_discard(video);
  return false;
}

bool video_frame(VIDEO* video, const uint32_t* pixels, int width, int height, uint64_t ms) {
  giving_up(video);  // the grace after an interrupt starts as soon as it is seen
  if (video->failed) return false;
  if (!video->width) {
    video->width = width;
    video->height = height;
    const std::vector<unsigned char> header = mkv_header(width, height, video_last_frame_ms);
    if (!send(video, header.data(), header.size()) || !hand_over_sound(video, false)) return false;
  } else if (ms > video->shown_ms && !hand_over_picture(video, ms)) {
    return false;
  }
  if (width != video->width || height != video->height) return fail(video, "the frame size changed");
  video->picture.resize(static_cast<size_t>(width) * height * 3);
  unsigned char* p = video->picture.data();
  for (int i = 0; i < width * height; ++i) {
    *p++ = static_cast<unsigned char>(pixels[i] >> 16);
    *p++ = static_cast<unsigned char>(pixels[i] >> 8);
    *p++ = static_cast<unsigned char>(pixels[i]);
  }
  video->shown_ms = ms;
  return true;
}

bool video_sound(VIDEO* video, const int16_t* samples, size_t count) {
  if (video->failed) return false;
  video->sound.insert(video->sound.end(), samples, samples + count);
  return !video->width || hand_over_sound(video, false);
}

uint64_t video_length(const VIDEO* video, uint64_t end_ms) {
  return end_ms > video->shown_ms ? end_ms : video->shown_ms + video_last_frame_ms;
}

bool video_finish(VIDEO* video, uint64_t length) {
  giving_up(video);
  if (video->failed) return false;
  if (!video->width) return fail(video, "no frame was shown");
  // ffmpeg gives the last frame the usual frame time: one that lasts longer is split.
  if (length > video->shown_ms + video_last_frame_ms) {
    if (!hand_over_picture(video, length - video_last_frame_ms)) return false;
    video->shown_ms = length - video_last_frame_ms;
  }
  return hand_over_picture(video, length) && hand_over_sound(video, true) && stop_encoder(video) &&
         verify(video, length);
}

bool video_commit(VIDEO* video) {
  const bool ok = !video->failed && std::rename(inner_name(video).c_str(), video->path.c_str()) == 0;
  if (!ok && !video->failed) fail(video, std::string("cannot rename it into place: ") + std::strerror(errno));
  video_discard(video);
  return ok;
}

void video_discard(VIDEO* video) {
  if (video->pipe >= 0) close(video->pipe);
  video->pipe = -1;
  if (video->encoder > 0) end_process(video->encoder);
  video->encoder = 0;
  std::error_code ec;
  if (!video->dir.empty()) std::filesystem::remove_all(video->dir, ec);
  video->dir.clear();
}
