#include "hosts/capture/video.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "hosts/capture/mkv.h"
#include "hosts/capture/outfile.h"

extern char** environ;

namespace {

// Runs a program found on the PATH in a process group of its own (an interrupt typed at the
// terminal is the capture tool's to handle), with its input from `input` when that is not -1
// and its errors shown unless `quiet`. The process id, or -1 when it could not be started.
pid_t spawn(const std::vector<std::string>& args, int input, bool quiet) {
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
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return pid;
}

// Whether the process ended with exit code 0.
bool succeeded(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool write_all(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The video's name inside the private folder: ffmpeg picks the container from its extension.
std::string inner_name(const VIDEO* video) {
  return video->dir + "/video" + std::filesystem::path(video->path).extension().string();
}

// The picture encoding: H.264 without chroma subsampling, so that coloured pixel edges stay
// sharp, enlarged by whole pixels without blending.
std::vector<std::string> picture_encoding(int scale) {
  std::vector<std::string> args;
  if (scale > 1) {
    args = {"-vf", "scale=iw*" + std::to_string(scale) + ":ih*" + std::to_string(scale) + ":flags=neighbor"};
  }
  for (const char* a : {"-c:v", "libx264", "-preset", "veryfast", "-crf", "12", "-pix_fmt", "yuv444p"})
    args.push_back(a);
  return args;
}

bool start_encoder(VIDEO* video, int width, int height) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-f", "matroska", "-i", "pipe:0"};
  for (const std::string& a : picture_encoding(video->scale)) args.push_back(a);
  for (const char* a : {"-fps_mode", "passthrough", "-enc_time_base", "1:1000", "-f", "matroska", "-y"})
    args.push_back(a);
  args.push_back(video->dir + "/picture.mkv");
  video->encoder = spawn(args, fds[0], false);
  close(fds[0]);
  if (video->encoder < 0) {
    video->encoder = 0;
    close(fds[1]);
    return false;
  }
  video->pipe = fds[1];
  video->width = width;
  video->height = height;
  const std::vector<unsigned char> header = mkv_header(width, height);
  return write_all(video->pipe, header.data(), header.size());
}

// Hands the frame on screen over with its time on screen.
bool hand_over(VIDEO* video, uint64_t until_ms) {
  const auto head = mkv_picture_head(video->shown_ms, until_ms - video->shown_ms, video->picture.size());
  return write_all(video->pipe, head.data(), head.size()) &&
         write_all(video->pipe, video->picture.data(), video->picture.size());
}

// Closes ffmpeg's input and waits for it: whether it finished its file.
bool stop_encoder(VIDEO* video) {
  if (video->pipe >= 0) close(video->pipe);
  video->pipe = -1;
  const bool ok = video->encoder > 0 && succeeded(video->encoder);
  video->encoder = 0;
  return ok;
}

}  // namespace

VIDEO_CHECK video_check(const std::string& path) {
  std::error_code ec;
  const std::string dir = outfile_private_dir(outfile_temp_folder() + "/zelt4027-capture");
  if (dir.empty()) return VIDEO_CHECK::no_trial_folder;
  const std::string trial = dir + "/trial" + std::filesystem::path(path).extension().string();
  std::vector<std::string> args = {"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "color=s=16x16:r=50:d=0.02"};
  for (const char* a : {"-f", "lavfi", "-i", "anullsrc=r=44100:cl=mono", "-map", "0:v", "-map", "1:a", "-t", "0.02"})
    args.push_back(a);
  for (const std::string& a : picture_encoding(1)) args.push_back(a);
  for (const char* a : {"-c:a", "aac", "-y"}) args.push_back(a);
  args.push_back(trial);
  const pid_t pid = spawn(args, -1, true);
  const bool written = pid > 0 && succeeded(pid);
  std::filesystem::remove_all(dir, ec);
  return written ? VIDEO_CHECK::ok : pid > 0 ? VIDEO_CHECK::no_container : VIDEO_CHECK::no_ffmpeg;
}

bool video_open(VIDEO* video, const std::string& path, int scale) {
  video->path = path;
  video->scale = scale;
  video->encoder = 0;
  video->pipe = -1;
  video->picture.clear();
  video->width = video->height = 0;
  video->shown_ms = 0;
  video->failed = false;
  video->dir = outfile_private_dir(path);
  return !video->dir.empty();
}

bool video_frame(VIDEO* video, const uint32_t* pixels, int width, int height, uint64_t ms) {
  if (video->failed) return false;
  if (!video->encoder) {
    if (!start_encoder(video, width, height)) video->failed = true;
  } else if (ms > video->shown_ms && !hand_over(video, ms)) {
    video->failed = true;
  }
  if (width != video->width || height != video->height) video->failed = true;
  if (video->failed) return false;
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

bool video_finish(VIDEO* video, uint64_t end_ms, const std::string& soundtrack) {
  bool ok = !video->failed && video->encoder &&
            hand_over(video, end_ms > video->shown_ms ? end_ms : video->shown_ms + video_last_frame_ms);
  ok = stop_encoder(video) && ok;
  if (ok) {
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-i", video->dir + "/picture.mkv",
                                     "-i",     soundtrack};
    for (const char* a : {"-map", "0:v:0", "-map", "1:a:0", "-c:v", "copy", "-c:a", "aac", "-b:a", "128k", "-y"})
      args.push_back(a);
    args.push_back(inner_name(video));
    const pid_t mux = spawn(args, -1, false);
    ok = mux > 0 && succeeded(mux) && std::rename(inner_name(video).c_str(), video->path.c_str()) == 0;
  }
  video_discard(video);
  return ok;
}

void video_discard(VIDEO* video) {
  stop_encoder(video);
  std::error_code ec;
  if (!video->dir.empty()) std::filesystem::remove_all(video->dir, ec);
  video->dir.clear();
}
