#include "hosts/capture/video.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "hosts/capture/mkv.h"

extern char** environ;

enum class CODECS { h264_aac, vp9_opus, gif };

struct VIDEO_CONTAINER {
  const char* extension;
  const char* muxer;  // ffmpeg's name for it
  CODECS codecs;
  bool index_first;  // takes the index before the media data (for compatible)
};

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
// How many lines of ffmpeg's own message a failure shows, from how much of its end.
constexpr int message_lines = 4;
constexpr size_t message_tail = 16384;
// The longest line of ffprobe's that is read: the entries are far shorter.
constexpr size_t probe_line = 4096;
// A GIF's frames, resampled from the lossless pass: 50 a second, the shortest delay (2
// hundredths of a second) that players keep.
constexpr uint64_t gif_frame_ms = 20;
// The file the lossless pass of a GIF writes, in the private folder.
constexpr const char* gif_frames = "frames.mkv";

const VIDEO_CONTAINER containers[] = {
    {".mp4", "mp4", CODECS::h264_aac, true},    {".m4v", "mp4", CODECS::h264_aac, true},
    {".mov", "mov", CODECS::h264_aac, true},    {".mkv", "matroska", CODECS::h264_aac, false},
    {".webm", "webm", CODECS::vp9_opus, false}, {".gif", "gif", CODECS::gif, false},
};
const VIDEO_CONTAINER& matroska = containers[3];

// Containers people ask for that cannot keep the video as made here, and why.
constexpr const char* mpeg_ts = "MPEG-TS keeps no frame durations, so the video's length cannot be read back from it";
const std::pair<const char*, const char*> unfit[] = {
    {".ts", mpeg_ts},
    {".mts", mpeg_ts},
    {".m2ts", mpeg_ts},
    {".flv", "FLV keeps no frame durations, so the video's length cannot be read back from it"},
    {".avi", "AVI keeps one frame rate for the whole clip, not each frame's time"},
};

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The container of a video named path: by its extension, Matroska for a device or pipe
// without one, or null.
const VIDEO_CONTAINER* container_of(const std::string& path) {
  const std::string extension = lower(std::filesystem::path(path).extension().string());
  for (const VIDEO_CONTAINER& c : containers) {
    if (extension == c.extension) return &c;
  }
  return extension.empty() && outfile_is_stream(path) ? &matroska : nullptr;
}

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

// The video's name inside the private folder.
std::string inner_name(const VIDEO* video) { return video->dir + "/video" + video->container->extension; }

void replace_all(std::string* text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text->find(from, at)) != std::string::npos; at += to.size())
    text->replace(at, from.size(), to);
}

// The last lines of what a tool said on stderr, each on a line of its own after the reason,
// read from the end of its log only, and with the video's own name for the private folder's.
// A tool that said nothing in a full folder could not say it there.
std::string message_of(const VIDEO* video, const char* tool) {
  std::ifstream in(log_path(video, tool), std::ios::binary);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg() > 0 ? static_cast<std::streamoff>(in.tellg()) : 0;
  in.seekg(std::max<std::streamoff>(0, size - static_cast<std::streamoff>(message_tail)));
  std::string said(static_cast<size_t>(std::min<std::streamoff>(size, message_tail)), '\0');
  in.read(said.data(), static_cast<std::streamsize>(said.size()));
  said.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
  replace_all(&said, inner_name(video), video->name);
  replace_all(&said, video->dir + "/", "");
  std::vector<std::string> lines;
  for (size_t start = 0, end; start < said.size(); start = end + 1) {
    end = std::min(said.find('\n', start), said.size());
    if (end > start) lines.push_back(said.substr(start, end - start));
  }
  std::string text;
  const size_t first = lines.size() > message_lines ? lines.size() - message_lines : 0;
  for (size_t i = first; i < lines.size(); ++i) text += "\n  " + std::string(tool) + ": " + lines[i];
  struct statvfs fs;
  if (text.empty() && statvfs(video->dir.c_str(), &fs) == 0 && fs.f_bavail == 0)
    text = ", saying nothing: " + video->place + " is full (no space left for its files or its message)";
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

// The enlargement by whole pixels without blending, as a filter.
std::string enlargement(int scale) {
  return "scale=iw*" + std::to_string(scale) + ":ih*" + std::to_string(scale) + ":flags=neighbor";
}

// The encoding of picture and sound of each container and quality: of the lossless pass for a GIF.
std::vector<std::string> encoding(const VIDEO* video) {
  const bool gif = video->container->codecs == CODECS::gif;
  const VIDEO_QUALITY quality = gif ? VIDEO_QUALITY::exact : video->quality;
  std::vector<std::string> args = {"-map", "0:v:0"};
  if (video->scale > 1 && !gif) {
    for (const std::string& a : {std::string("-vf"), enlargement(video->scale)}) args.push_back(a);
  }
  std::vector<const char*> codec;
  if (video->container->codecs == CODECS::vp9_opus) {
    switch (quality) {
      case VIDEO_QUALITY::exact: codec = {"libvpx-vp9", "-lossless", "1", "-pix_fmt", "gbrp"}; break;
      case VIDEO_QUALITY::sharp: codec = {"libvpx-vp9", "-crf", "12", "-b:v", "0", "-pix_fmt", "yuv444p"}; break;
      case VIDEO_QUALITY::compatible: codec = {"libvpx-vp9", "-crf", "12", "-b:v", "0", "-pix_fmt", "yuv420p"}; break;
    }
    for (const char* a : {"-deadline", "realtime", "-cpu-used", "8", "-row-mt", "1"}) codec.push_back(a);
  } else {
    switch (quality) {
      case VIDEO_QUALITY::exact: codec = {"libx264rgb", "-qp", "0", "-pix_fmt", "rgb24"}; break;
      case VIDEO_QUALITY::sharp: codec = {"libx264", "-crf", "12", "-pix_fmt", "yuv444p"}; break;
      case VIDEO_QUALITY::compatible: codec = {"libx264", "-crf", "12", "-pix_fmt", "yuv420p"}; break;
    }
    for (const char* a : {"-preset", "veryfast"}) codec.push_back(a);
  }
  if (quality == VIDEO_QUALITY::compatible && video->container->index_first) {
    for (const char* a : {"-movflags", "+faststart"}) codec.push_back(a);
  }
  args.push_back("-c:v");
  for (const char* a : codec) args.push_back(a);
  for (const char* a : {"-fps_mode:v", "passthrough", "-enc_time_base:v", "1:1000"}) args.push_back(a);
  // The sound shares ffmpeg's main thread with the picture's conversion: AAC's fast coder
  // takes a third of the time of its default.
  std::vector<const char*> sound = {"-map", "0:a:0", "-c:a", "aac", "-aac_coder", "fast", "-b:a", "128k"};
  if (gif) sound = {};
  if (video->container->codecs == CODECS::vp9_opus) sound = {"-map", "0:a:0", "-c:a", "libopus", "-b:a", "128k"};
  for (const char* a : sound) args.push_back(a);
  for (const std::string& a : {std::string("-f"), std::string(gif ? matroska.muxer : video->container->muxer),
                               std::string("-y"), gif ? video->dir + "/" + gif_frames : inner_name(video)})
    args.push_back(a);
  return args;
}

bool start_encoder(VIDEO* video) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return fail(video, "no pipe to ffmpeg could be made");
  std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error",
                                   "-f",     "matroska",     "-i",       "pipe:0"};
  for (const std::string& a : encoding(video)) args.push_back(a);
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

// Waits for a tool to finish: false with the reason.
bool finished(VIDEO* video, const char* tool, pid_t pid) {
  const std::string why = failure(video, tool, reap(video, pid));
  return why.empty() || fail(video, why);
}

// Closes ffmpeg's input and waits for it to finish its file: false with the reason.
bool stop_encoder(VIDEO* video) {
  if (video->pipe >= 0) close(video->pipe);
  video->pipe = -1;
  const pid_t pid = video->encoder;
  video->encoder = 0;
  return finished(video, "ffmpeg", pid);
}

// Runs ffmpeg on files of the private folder to its end: false with the reason.
bool run_ffmpeg(VIDEO* video, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error"};
  all.insert(all.end(), args.begin(), args.end());
  const pid_t pid = spawn(video, all, -1, -1);
  return pid < 0 ? fail(video, "ffmpeg could not be started") : finished(video, "ffmpeg", pid);
}

// The GIF from the lossless pass: one palette for the whole clip, then the frames at 50 a
// second through it, without dithering, enlarged as asked.
bool make_gif(VIDEO* video) {
  const std::string frames = video->dir + "/" + gif_frames, palette = video->dir + "/palette.png";
  std::string filter = "[0:v]fps=" + std::to_string(1000 / gif_frame_ms);
  if (video->scale > 1) filter += "," + enlargement(video->scale);
  filter += "[v];[v][1:v]paletteuse=dither=none";
  return run_ffmpeg(video, {"-i", frames, "-vf", "palettegen=stats_mode=full", "-y", palette}) &&
         run_ffmpeg(video, {"-i", frames, "-i", palette, "-lavfi", filter, "-f", "gif", "-y", inner_name(video)});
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
  // Each read is looked through once; a line longer than any entry is skipped, not kept.
  std::string line;
  bool too_long = false;
  char buffer[65536];
  while (!giving_up(video)) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n == 0) break;
    if (n > 0) {
      for (const char *at = buffer, *end = buffer + n; at < end;) {
        const auto* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        const char* stop = newline ? newline : end;
        too_long = too_long || line.size() + static_cast<size_t>(stop - at) > probe_line;
        if (!too_long) line.append(at, stop);
        if (!newline) break;
        if (!too_long) count_entry(content, line);
        line.clear();
        too_long = false;
        at = newline + 1;
      }
    } else if (errno != EAGAIN && errno != EINTR) {
      break;
    } else if (!wait_ready(video, fds[0], POLLIN)) {
      break;
    }
  }
  close(fds[0]);
  return finished(video, "ffprobe", pid);
}

// Whether the video holds every frame handed over, the picture for `length` ms and the sound
// to its end (within one frame of the sound's coder: 1 024 samples of AAC, 20 ms of Opus),
// both from the first picture's time. A GIF has no sound and its frames at 50 a second: its
// picture is within one of them of the length, or it is a still of one frame, which players
// show without end.
bool verify(VIDEO* video, uint64_t length) {
  CONTENT content;
  if (!probe(video, &content)) return false;
  const bool gif = video->container->codecs == CODECS::gif;
  const double seconds = static_cast<double>(length) / 1000;
  const double start = content.pictures ? content.picture_start : 0;
  const double picture = content.picture_end - start, sound = content.sound_end - start;
  const double within = (gif ? static_cast<double>(gif_frame_ms) / 1000 : 0) + 0.0015;
  const bool frames = gif ? content.pictures > 0 : content.pictures == video->pictures;
  const bool still = gif && content.pictures == 1;
  if (frames && (still || (picture > seconds - within && picture < seconds + within)) &&
      (gif || (sound > seconds - 0.002 && sound < seconds + 0.024)))
    return true;
  char text[200];
  std::snprintf(text, sizeof text,
                "ffmpeg's video is not what was written: %llu of %llu frames, %.3f s of picture and %.3f s of "
                "sound for %.3f s",
                static_cast<unsigned long long>(content.pictures), static_cast<unsigned long long>(video->pictures),
                picture, sound, seconds);
  return fail(video, text);
}

// The folders a program is looked for in: the PATH, or the system's default search path when
// it is not set (as posix_spawnp does).
std::string search_path() {
  if (const char* path = std::getenv("PATH")) return path;
  char dirs[256] = "";
  confstr(_CS_PATH, dirs, sizeof dirs);
  return dirs;
}

bool on_path(const std::string& name) {
  const std::string dirs = search_path();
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

// One trial of the video named path: true when it worked, else the reason in *error.
bool trial(const std::string& path, const VIDEO_CONTAINER* container, int scale, VIDEO_QUALITY quality,
           bool (*interrupted)(), bool* stopped, std::string* error) {
  const std::string tmp = outfile_temp_folder();
  const std::string dir = outfile_private_dir(tmp + "/zelt4027-capture");
  if (dir.empty()) {
    *error = "no folder for a trial of ffmpeg could be made in " + tmp + ": " + std::strerror(errno);
    return false;
  }
  VIDEO video = {};
  bool ok = video_open(&video, dir + "/trial" + container->extension, scale, quality, interrupted);
  video.name = path;
  video.place = tmp;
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

std::string video_extensions() {
  std::string list;
  for (const VIDEO_CONTAINER& c : containers) list += std::string(list.empty() ? "" : ", ") + c.extension;
  return list.replace(list.rfind(", "), 2, " or ");
}

VIDEO_CHECK video_check(const std::string& path, int scale, VIDEO_QUALITY quality, bool (*interrupted)(),
                        std::string* error) {
  const VIDEO_CONTAINER* container = container_of(path);
  const std::string extension = std::filesystem::path(path).extension().string();
  if (!container) {
    *error = extension.empty() ? std::string("the name has no extension to choose the container by")
                               : "a " + extension + " file is not among the containers made here";
    for (const auto& [unfit_extension, why] : unfit) {
      if (lower(extension) == unfit_extension) *error = why;
    }
    *error += "; the video can be " + video_extensions();
    return VIDEO_CHECK::refused;
  }
  if (container->codecs == CODECS::gif && quality == VIDEO_QUALITY::exact) {
    *error = "a GIF has one palette of 256 colours, too few for --video-quality exact";
    return VIDEO_CHECK::refused;
  }
  for (const char* tool : {"ffmpeg", "ffprobe"}) {
    if (!on_path(tool)) {
      const bool set = std::getenv("PATH");
      *error = std::string(tool) + " could not be found in " + (set ? "the PATH" : "the default search path ") +
               (set ? "" : search_path() + " (PATH is not set)");
      return VIDEO_CHECK::no_ffmpeg;
    }
  }
  bool stopped = false;
  if (trial(path, container, scale, quality, interrupted, &stopped, error)) return VIDEO_CHECK::ok;
  return stopped ? VIDEO_CHECK::interrupted : VIDEO_CHECK::failed;
}

bool video_open(VIDEO* video, const std::string& path, int scale, VIDEO_QUALITY quality, bool (*interrupted)()) {
  const OUTFILE stream = video->stream;  // kept open over a deferral
  *video = {};
  video->stream = stream;
  video->path = video->name = path;
  video->container = container_of(path);
  video->scale = scale;
  video->quality = quality;
  video->interrupted = interrupted;
  video->pipe = -1;
  if (!video->container) return fail(video, "no container is known for it");
  const bool streamed = outfile_is_stream(path);
  if (streamed && !video->stream.file && !outfile_open(&video->stream, path)) return false;
  const std::string beside = streamed ? outfile_temp_folder() + "/zelt4027-capture" : path;
  video->place = std::filesystem::path(beside).parent_path().string();
  video->dir = outfile_private_dir(beside);
  // ffmpeg starts up while the run begins; it reads the stream's header at the first frame.
  if (video->dir.empty())
    fail(video, "no folder for ffmpeg's files can be made in " + video->place + ": " + std::strerror(errno));
  else if (start_encoder(video))
    return true;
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
         (video->container->codecs != CODECS::gif || make_gif(video)) && verify(video, length);
}

bool video_commit(VIDEO* video) {
  bool ok = !video->failed;
  if (ok && video->stream.file) {
    // A device or pipe takes the finished file's bytes.
    std::ifstream in(inner_name(video), std::ios::binary);
    char block[65536];
    errno = 0;
    while (ok && in.read(block, sizeof block).gcount() > 0) ok = outfile_write(&video->stream, block, in.gcount());
    ok = ok && !in.bad() && outfile_commit(&video->stream);
    if (!ok) fail(video, std::string("cannot hand it over: ") + (errno ? std::strerror(errno) : "a write failed"));
  } else if (ok && std::rename(inner_name(video).c_str(), video->path.c_str()) != 0) {
    ok = fail(video, std::string("cannot rename it into place: ") + std::strerror(errno));
  }
  video_discard(video);
  return ok;
}

void video_discard(VIDEO* video, bool keep_stream) {
  if (!keep_stream) outfile_discard(&video->stream);
  if (video->pipe >= 0) close(video->pipe);
  video->pipe = -1;
  if (video->encoder > 0) end_process(video->encoder);
  video->encoder = 0;
  std::error_code ec;
  if (!video->dir.empty()) std::filesystem::remove_all(video->dir, ec);
  video->dir.clear();
}
