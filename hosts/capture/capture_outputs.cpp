#include "hosts/capture/capture_outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "gfx/pnm.h"
#include "hosts/files/interrupt.h"
#if ZELT_PNG
#include "hosts/files/png_file.h"
#endif

namespace {

// Why the final name refuses a file (a directory, or a file that is not to be written), or 0.
int refusal(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return EISDIR;
  return access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0 ? errno : 0;
}

// "cannot write WHAT", with the reason when there is one (an errno value, or 0). Unless the
// file itself is refused, a temporary that its folder does not take is the folder's fault: the
// folder is named (a device or pipe has none). A wait that an interrupt ended is not a failure
// of the file: the interrupt's own message says what is not written.
void say_cannot_write(const std::string& what, int error, bool file_refused = false) {
  if (error == EINTR && interrupt_signal()) return;
  const bool folder = error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR;
  if (folder && !file_refused && !outfile_is_stream(what)) {
    std::error_code ec;
    const std::string dir = std::filesystem::absolute(what, ec).lexically_normal().parent_path().string();
    std::fprintf(stderr, "zelt4027-capture: cannot write %s: no file can be made in its folder %s: %s\n", what.c_str(),
                 dir.c_str(), std::strerror(error));
  } else if (error) {
    std::fprintf(stderr, "zelt4027-capture: cannot write %s: %s\n", what.c_str(), std::strerror(error));
  } else {
    std::fprintf(stderr, "zelt4027-capture: cannot write %s\n", what.c_str());
  }
}

// Whether files can be made in the working directory (tried with a temporary of its own).
bool directory_takes_files() {
  OUTFILE probe;
  if (!outfile_open(&probe, "zelt4027-capture-probe")) return false;
  outfile_discard(&probe);
  return true;
}

// The first failed output: says which and why (error, an errno value or 0), and ends the run at once.
void fail(CAPTURE_OUTPUTS* outputs, const std::string& what, int error) {
  if (outputs->failed) return;
  outputs->failed = true;
  capture_outputs_end_progress(outputs);
  say_cannot_write(what, error);
  headless_stop_after(headless_frames_shown());
}

std::string in_out(const CAPTURE_OUTPUTS* outputs, const char* name) { return outputs->options->out + "/" + name; }

// The progress line, padded to clear a longer one before it.
void put_progress(const char* line) {
  std::fprintf(stderr, "\r%-72s", line);
  std::fflush(stderr);
}

// The recorded frames so far of those from --from on, the frame shown and the virtual time.
void show_progress(const CAPTURE_OUTPUTS* outputs, int frame, uint64_t ms, bool last) {
  if (!outputs->progress) return;
  constexpr int bar = 30;
  const int first = outputs->options->from;
  const long long total = outputs->options->frames - first + 1;
  const long long recorded = frame < first ? 0 : frame - first + 1;
  const int filled = static_cast<int>(bar * recorded / total);
  char line[160];
  std::snprintf(line, sizeof line, "capture [%-*.*s] %lld of %lld frames, frame %d  %llu.%01llu s", bar, filled,
                "##############################", recorded, total, frame, static_cast<unsigned long long>(ms / 1000),
                static_cast<unsigned long long>(ms % 1000 / 100));
  put_progress(line);
  if (last) std::fputc('\n', stderr);
}

// A time to go in whole seconds as "6 h 40 min", "12 min 5 s" or "40 s".
std::string time_left(long long s) {
  char text[48];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%lld h %lld min", s / 3600, s % 3600 / 60);
  else if (s >= 60)
    std::snprintf(text, sizeof text, "%lld min %lld s", s / 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%lld s", s);
  return text;
}

// The video failed: says why after its name.
void fail_video(CAPTURE_OUTPUTS* outputs) { fail(outputs, outputs->options->video + ": " + outputs->video.error, 0); }

// Whether the soundtrack is made: for the WAV file or for the video.
bool heard(const CAPTURE_OUTPUTS* outputs) { return outputs->soundtrack || outputs->video_on; }

// The soundtrack's samples go to the WAV file and the video, or to the video alone past the
// end of the run.
MIXDOWN_SINK to_soundtrack(CAPTURE_OUTPUTS* outputs, bool video_only = false) {
  return [outputs, video_only](const int16_t* samples, size_t count) {
    if (outputs->failed) return;
    errno = 0;
    if (outputs->soundtrack && !video_only && !wavfile_write(&outputs->wav, samples, count))
      fail(outputs, outputs->options->wav, errno);
    else if (outputs->video_on && !video_sound(&outputs->video, samples, count))
      fail_video(outputs);
  };
}

void save_frame(CAPTURE_OUTPUTS* outputs, int number, const uint32_t* pixels, int width, int height) {
  const bool png = outputs->options->png_frames;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.%s", number, png ? "png" : "ppm");
  bool ok = false;
  errno = 0;
  if (png) {
#if ZELT_PNG
    ok = png_file_write(name, pixels, width, height);
#endif
  } else {
    IMG img = {};
    img.width = width;
    img.height = height;
    img.pixels = const_cast<uint32_t*>(pixels);
    OUTFILE out;
    ok = outfile_finish(&out, outfile_open(&out, name) && img_write_ppm_to(&img, out.file));
  }
  if (!ok) fail(outputs, in_out(outputs, name), errno);
  outputs->frames_saved += ok;
}

// Opens the whole-run files that are not open: the name of the one that cannot be made (with
// errno saying why), or null.
const char* open_files(CAPTURE_OUTPUTS* outputs) {
  const CAPTURE_OPTIONS* options = outputs->options;
  errno = 0;
  if (!options->log.empty() && !outputs->log.file && !outfile_open(&outputs->log, options->log))
    return options->log.c_str();
  if (!options->video.empty()) {
    outputs->video_on =
        video_open(&outputs->video, options->video, options->video_scale, options->video_quality, interrupt_pending);
    if (!outputs->video_on) return options->video.c_str();
  }
  if (!options->wav.empty()) {
    outputs->soundtrack = wavfile_open(&outputs->wav, options->wav);
    if (!outputs->soundtrack) return options->wav.c_str();
  }
  return nullptr;
}

// Drops the whole-run files unwritten; a log or video written straight into a device or pipe
// only when `streams`.
void drop_files(CAPTURE_OUTPUTS* outputs, bool streams) {
  if (streams || !outputs->log.temp.empty()) outfile_discard(&outputs->log);
  if (outputs->soundtrack) wavfile_discard(&outputs->wav);
  outputs->soundtrack = false;
  if (outputs->video_on) video_discard(&outputs->video, !streams);
  outputs->video_on = false;
}

}  // namespace

bool capture_outputs_enter(CAPTURE_OUTPUTS* outputs, const CAPTURE_OPTIONS* options) {
  if (!options->save_frames && !options->save_sounds) return true;  // nothing goes into it
  // Each folder on the way as spelled ("a/../b" makes a and b), made one at a time, so that
  // exactly those made are known.
  std::error_code ec;
  const std::filesystem::path out = std::filesystem::absolute(options->out, ec);
  int error = ec.value();
  std::filesystem::path dir;
  std::string which;  // the folder on the way that cannot be made, when not the last
  for (auto part = out.begin(); !error && part != out.end(); ++part) {
    dir /= *part;
    if (part->empty() || *part == "." || *part == ".." || !dir.has_relative_path()) continue;
    if (mkdir(dir.c_str(), 0777) == 0) {
      outputs->made.push_back(dir.string());
    } else if (errno != EEXIST) {
      error = errno;
      if (std::next(part) != out.end()) which = "the folder " + dir.lexically_normal().string() + " cannot be made: ";
    }
  }
  outputs->folder = out.lexically_normal().string();
  if (!error && chdir(options->out.c_str()) != 0) error = errno;
  if (!error && !directory_takes_files()) error = errno;
  if (error) {
    std::fprintf(stderr, "zelt4027-capture: cannot use the directory %s: %s%s\n", options->out.c_str(), which.c_str(),
                 std::strerror(error));
    capture_outputs_remove_folders(outputs);
    return false;
  }
  return true;
}

void capture_outputs_remove_folders(CAPTURE_OUTPUTS* outputs) {
  while (!outputs->made.empty() && rmdir(outputs->made.back().c_str()) == 0) outputs->made.pop_back();
  outputs->made.clear();
}

bool capture_outputs_open(CAPTURE_OUTPUTS* outputs, const CAPTURE_OPTIONS* options) {
  outputs->options = options;
  for (const std::string* file : {&options->wav, &options->video, &options->log}) {
    if (const int error = file->empty() ? 0 : refusal(*file)) {
      say_cannot_write(*file, error, true);
      return false;
    }
  }
  if (const char* refused = open_files(outputs)) {
    if (refused == options->video.c_str() && !outputs->video.error.empty())
      std::fprintf(stderr, "zelt4027-capture: cannot write %s: %s\n", refused, outputs->video.error.c_str());
    else if (refused == options->wav.c_str() && errno == ESPIPE)
      std::fprintf(stderr,
                   "zelt4027-capture: cannot write %s: a soundtrack's header is written last, so it cannot go "
                   "to a pipe or device\n",
                   refused);
    else
      say_cannot_write(refused, errno);
    capture_outputs_discard(outputs);
    return false;
  }
  outputs->progress = !options->quiet && isatty(STDERR_FILENO);
  return true;
}

void capture_outputs_defer(CAPTURE_OUTPUTS* outputs) {
  drop_files(outputs, false);
  outputs->deferred = true;
}

void capture_outputs_forward(CAPTURE_OUTPUTS* outputs, int done, int target) {
  if (!outputs->progress) return;
  const auto now = std::chrono::steady_clock::now();
  if (outputs->forward_began == std::chrono::steady_clock::time_point()) outputs->forward_began = now;
  if (done < target && now - outputs->forward_shown < std::chrono::milliseconds(100)) return;
  outputs->forward_shown = now;
  const double seconds = std::chrono::duration<double>(now - outputs->forward_began).count();
  char line[160];
  const int n = std::snprintf(line, sizeof line, "capture to frame %d: %lld %%", target + 1,
                              100LL * done / (target > 0 ? target : 1));
  // An estimate once the rate is known.
  if (seconds >= 1 && done > 0 && done < target)
    std::snprintf(line + n, sizeof line - n, ", about %s left",
                  time_left(static_cast<long long>(seconds * (target - done) / done + 0.5)).c_str());
  put_progress(line);
}

void capture_outputs_begin(CAPTURE_OUTPUTS* outputs, uint64_t ms) {
  if (outputs->begun) return;
  outputs->begun = true;
  outputs->origin_ms = ms;
  mixdown_start(&outputs->track, ms);
  if (!outputs->deferred) return;
  outputs->deferred = false;
  if (const char* refused = open_files(outputs)) fail(outputs, refused, errno);
}

void capture_outputs_frame(CAPTURE_OUTPUTS* outputs, int number, const uint32_t* pixels, int width, int height,
                           uint64_t ms) {
  capture_outputs_begin(outputs, ms);
  capture_outputs_log(outputs, "show %lld", ms, number);
  if (outputs->options->save_frames && !outputs->failed) save_frame(outputs, number, pixels, width, height);
  if (outputs->video_on && !outputs->failed) {
    // The sound up to the frame first, so that ffmpeg gets both streams as they come.
    mixdown_until(&outputs->track, ms, to_soundtrack(outputs));
    if (!outputs->failed && !video_frame(&outputs->video, pixels, width, height, ms - outputs->origin_ms))
      fail_video(outputs);
  }
  if (number % 16 == 0) show_progress(outputs, number, ms, false);
}

void capture_outputs_play(CAPTURE_OUTPUTS* outputs, int number, const HEADLESS_SOUND& sound) {
  capture_outputs_begin(outputs, sound.ms);
  capture_outputs_log(outputs, "play %lld", sound.ms, number);
  if (heard(outputs) && !outputs->failed)
    mixdown_play(&outputs->track, sound.ms, sound.pcm, sound.loop, sound.start, to_soundtrack(outputs));
  if (outputs->options->save_sounds && !outputs->failed) {
    char name[32];
    std::snprintf(name, sizeof name, "sound-%03d.wav", number);
    OUTFILE out;
    errno = 0;
    if (!outfile_finish(&out, outfile_open(&out, name) && outfile_write(&out, sound.image.data(), sound.image.size())))
      fail(outputs, in_out(outputs, name), errno);
    else
      ++outputs->sounds_saved;
  }
}

void capture_outputs_stop(CAPTURE_OUTPUTS* outputs, uint64_t ms) {
  capture_outputs_begin(outputs, ms);
  capture_outputs_log(outputs, "stop", ms);
  if (heard(outputs) && !outputs->failed) mixdown_play(&outputs->track, ms, {}, false, 0, to_soundtrack(outputs));
}

void capture_outputs_log(CAPTURE_OUTPUTS* outputs, const char* format, uint64_t ms, long long value) {
  std::FILE* file = outputs->log.file;
  if (!file || outputs->failed) return;
  errno = 0;
  std::fprintf(file, "%llu ", static_cast<unsigned long long>(ms));
  std::fprintf(file, format, value);
  std::fputc('\n', file);
  if (std::ferror(file)) fail(outputs, outputs->options->log, errno);
}

void capture_outputs_end_progress(CAPTURE_OUTPUTS* outputs) {
  if (outputs->progress) std::fputc('\n', stderr);
  outputs->progress = false;
}

bool capture_outputs_finish(CAPTURE_OUTPUTS* outputs) {
  const uint64_t end = headless_now();
  show_progress(outputs, headless_frames_shown(), end, true);
  if (outputs->failed) {
    capture_outputs_discard(outputs);
    return false;
  }
  if (heard(outputs) && outputs->begun) mixdown_until(&outputs->track, end, to_soundtrack(outputs));
  // The video first, as its failure discards the soundtrack and log of the run too. One
  // handed to a device or pipe cannot be taken back; a file renamed into place can.
  const bool video_file = outputs->video_on && !outputs->video.stream.file;
  if (outputs->video_on && !outputs->failed) {
    const uint64_t length = video_length(&outputs->video, end - outputs->origin_ms);
    if (outputs->begun) mixdown_until(&outputs->track, outputs->origin_ms + length, to_soundtrack(outputs, true));
    if (!outputs->failed && !(video_finish(&outputs->video, length) && video_commit(&outputs->video)))
      fail_video(outputs);
  }
  // The files put in place go again when a later one fails, so the failed run leaves none.
  std::vector<const std::string*> placed;
  if (video_file && !outputs->failed) placed.push_back(&outputs->options->video);
  const bool log_file = outputs->log.file && !outputs->log.temp.empty();
  errno = 0;
  if (outputs->log.file && !outputs->failed && !outfile_commit(&outputs->log))
    fail(outputs, outputs->options->log, errno);
  if (log_file && !outputs->failed) placed.push_back(&outputs->options->log);
  errno = 0;
  if (outputs->soundtrack && !outputs->failed && !wavfile_commit(&outputs->wav))
    fail(outputs, outputs->options->wav, errno);
  for (const std::string* file : placed) {
    if (outputs->failed) unlink(file->c_str());
  }
  capture_outputs_discard(outputs);
  return !outputs->failed;
}

void capture_outputs_discard(CAPTURE_OUTPUTS* outputs) { drop_files(outputs, true); }

bool capture_outputs_any(const CAPTURE_OPTIONS* options) {
  return options->save_frames || options->save_sounds || !options->wav.empty() || !options->video.empty() ||
         !options->log.empty();
}

void capture_outputs_report(const CAPTURE_OUTPUTS* outputs) {
  const CAPTURE_OPTIONS* options = outputs->options;
  if (options->quiet) return;
  const int last = headless_frames_shown();
  const uint64_t ms = outputs->begun ? headless_now() - outputs->origin_ms : 0;
  const bool any = capture_outputs_any(options);
  std::fprintf(stderr, "zelt4027-capture: %s frames %d to %d (%d frames, %llu.%03llu s)%s\n", any ? "recorded" : "ran",
               options->from, last, last - options->from + 1, static_cast<unsigned long long>(ms / 1000),
               static_cast<unsigned long long>(ms % 1000), any ? " into:" : "; nothing is written");
  const std::pair<const std::string*, const char*> files[] = {
      {&options->video, "the video"}, {&options->wav, "the soundtrack"}, {&options->log, "the event log"}};
  for (const auto& [file, what] : files) {
    if (!file->empty()) std::fprintf(stderr, "  %s (%s)\n", file->c_str(), what);
  }
  if (outputs->folder.empty()) return;
  auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
  std::string what;
  if (options->save_frames) what = count(outputs->frames_saved, "frame");
  if (options->save_sounds) what += (what.empty() ? "" : " and ") + count(outputs->sounds_saved, "sound");
  const char* slash = outputs->folder.ends_with('/') ? "" : "/";
  std::fprintf(stderr, "  %s%s (%s)\n", outputs->folder.c_str(), slash, what.c_str());
}
