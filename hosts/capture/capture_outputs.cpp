#include "hosts/capture/capture_outputs.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "gfx/pnm.h"
#if ZELT_PNG_FRAMES
#include "hosts/capture/png_file.h"
#endif

namespace {

// Whether the final name refuses a file: a directory, or a file that is not to be written.
bool refuses_file(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec) ||
         (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0);
}

// Whether files can be made in the working directory (tried with a temporary of its own).
bool directory_takes_files() {
  OUTFILE probe;
  if (!outfile_open(&probe, "zelt4027-capture-probe")) return false;
  outfile_discard(&probe);
  return true;
}

// The first failed output: says which, and ends the run at once.
void fail(CAPTURE_OUTPUTS* outputs, const std::string& what) {
  if (outputs->failed) return;
  outputs->failed = true;
  capture_outputs_end_progress(outputs);
  std::fprintf(stderr, "zelt4027-capture: cannot write %s\n", what.c_str());
  headless_stop_after(headless_frames_shown());
}

std::string in_out(const CAPTURE_OUTPUTS* outputs, const char* name) { return outputs->options->out + "/" + name; }

void show_progress(const CAPTURE_OUTPUTS* outputs, int frame, uint32_t ms, bool last) {
  if (!outputs->progress) return;
  constexpr int bar = 30;
  const int frames = outputs->options->frames;
  const int filled = static_cast<int>(static_cast<long long>(bar) * frame / frames);
  char line[128];
  std::snprintf(line, sizeof line, "\rcapture [%-*.*s] frame %d/%d  %u.%01u s", bar, filled,
                "##############################", frame, frames, ms / 1000, (ms % 1000) / 100);
  std::fputs(line, stderr);
  if (last) std::fputc('\n', stderr);
  std::fflush(stderr);
}

// The video failed: says why after its name.
void fail_video(CAPTURE_OUTPUTS* outputs) { fail(outputs, outputs->options->video + ": " + outputs->video.error); }

// Whether the soundtrack is made: for the WAV file or for the video.
bool heard(const CAPTURE_OUTPUTS* outputs) { return outputs->soundtrack || outputs->video_on; }

// The soundtrack's samples go to the WAV file and the video, or to the video alone past the
// end of the run.
SOUNDTRACK_SINK to_soundtrack(CAPTURE_OUTPUTS* outputs, bool video_only = false) {
  return [outputs, video_only](const int16_t* samples, size_t count) {
    if (outputs->failed) return;
    if (outputs->soundtrack && !video_only && !wavfile_write(&outputs->wav, samples, count))
      fail(outputs, outputs->options->wav);
    else if (outputs->video_on && !video_sound(&outputs->video, samples, count))
      fail_video(outputs);
  };
}

void save_frame(CAPTURE_OUTPUTS* outputs, int number, const uint32_t* pixels, int width, int height) {
  const bool png = outputs->options->png_frames;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.%s", number, png ? "png" : "ppm");
  bool ok = false;
  if (png) {
#if ZELT_PNG_FRAMES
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
  if (!ok) fail(outputs, in_out(outputs, name));
}

void discard(CAPTURE_OUTPUTS* outputs) {
  outfile_discard(&outputs->log);
  if (outputs->soundtrack) wavfile_discard(&outputs->wav);
  if (outputs->video_on) video_discard(&outputs->video);
}

}  // namespace

bool capture_outputs_enter(const CAPTURE_OPTIONS* options) {
  std::error_code ec;
  std::filesystem::create_directories(options->out, ec);
  const bool files_here = options->save_frames || options->save_sounds;
  if (ec || chdir(options->out.c_str()) != 0 || (files_here && !directory_takes_files())) {
    std::fprintf(stderr, "zelt4027-capture: cannot use the directory %s\n", options->out.c_str());
    return false;
  }
  return true;
}

bool capture_outputs_open(CAPTURE_OUTPUTS* outputs, const CAPTURE_OPTIONS* options) {
  outputs->options = options;
  for (const std::string* file : {&options->wav, &options->video, &options->log}) {
    if (!file->empty() && refuses_file(*file)) {
      std::fprintf(stderr, "zelt4027-capture: cannot write %s\n", file->c_str());
      return false;
    }
  }
  const char* refused = nullptr;
  if (!options->log.empty() && !outfile_open(&outputs->log, options->log)) refused = options->log.c_str();
  if (!refused && !options->video.empty()) {
    outputs->video_on =
        video_open(&outputs->video, options->video, options->video_scale, options->video_quality, capture_interrupted);
    if (!outputs->video_on) refused = options->video.c_str();
  }
  if (!refused && !options->wav.empty()) {
    outputs->soundtrack = wavfile_open(&outputs->wav, options->wav);
    if (!outputs->soundtrack) refused = options->wav.c_str();
  }
  if (refused) {
    std::fprintf(stderr, "zelt4027-capture: cannot write %s\n", refused);
    discard(outputs);
    return false;
  }
  outputs->progress = !options->quiet && isatty(STDERR_FILENO);
  return true;
}

void capture_outputs_begin(CAPTURE_OUTPUTS* outputs, uint32_t ms) {
  if (outputs->begun) return;
  outputs->begun = true;
  outputs->origin_ms = ms;
  soundtrack_start(&outputs->track, ms);
}

void capture_outputs_frame(CAPTURE_OUTPUTS* outputs, int number, const uint32_t* pixels, int width, int height,
                           uint32_t ms) {
  capture_outputs_begin(outputs, ms);
  capture_outputs_log(outputs, "show %lld", ms, number);
  if (outputs->options->save_frames && !outputs->failed) save_frame(outputs, number, pixels, width, height);
  if (outputs->video_on && !outputs->failed) {
    // The sound up to the frame first, so that ffmpeg gets both streams as they come.
    soundtrack_until(&outputs->track, ms, to_soundtrack(outputs));
    if (!outputs->failed && !video_frame(&outputs->video, pixels, width, height, ms - outputs->origin_ms))
      fail_video(outputs);
  }
  if (number % 16 == 0) show_progress(outputs, number, ms, false);
}

void capture_outputs_play(CAPTURE_OUTPUTS* outputs, int number, const HEADLESS_SOUND& sound) {
  capture_outputs_begin(outputs, sound.ms);
  capture_outputs_log(outputs, "play %lld", sound.ms, number);
  if (heard(outputs) && !outputs->failed)
    soundtrack_play(&outputs->track, sound.ms, sound.pcm, sound.loop, sound.start, to_soundtrack(outputs));
  if (outputs->options->save_sounds && !outputs->failed) {
    char name[32];
    std::snprintf(name, sizeof name, "sound-%03d.wav", number);
    OUTFILE out;
    if (!outfile_finish(&out, outfile_open(&out, name) && outfile_write(&out, sound.image.data(), sound.image.size())))
      fail(outputs, in_out(outputs, name));
  }
}

void capture_outputs_stop(CAPTURE_OUTPUTS* outputs, uint32_t ms) {
  capture_outputs_begin(outputs, ms);
  capture_outputs_log(outputs, "stop", ms);
  if (heard(outputs) && !outputs->failed) soundtrack_play(&outputs->track, ms, {}, false, 0, to_soundtrack(outputs));
}

void capture_outputs_log(CAPTURE_OUTPUTS* outputs, const char* format, uint32_t ms, long long value) {
  std::FILE* file = outputs->log.file;
  if (!file || outputs->failed) return;
  std::fprintf(file, "%u ", ms);
  std::fprintf(file, format, value);
  std::fputc('\n', file);
  if (std::ferror(file)) fail(outputs, outputs->options->log);
}

void capture_outputs_end_progress(CAPTURE_OUTPUTS* outputs) {
  if (outputs->progress) std::fputc('\n', stderr);
  outputs->progress = false;
}

bool capture_outputs_finish(CAPTURE_OUTPUTS* outputs) {
  const uint32_t end = headless_now();
  show_progress(outputs, headless_frames_shown(), end, true);
  if (outputs->failed) {
    discard(outputs);
    return false;
  }
  if (heard(outputs) && outputs->begun) soundtrack_until(&outputs->track, end, to_soundtrack(outputs));
  // The video first, as its failure discards the soundtrack and log of the run too.
  if (outputs->video_on && !outputs->failed) {
    const uint64_t length = video_length(&outputs->video, end - outputs->origin_ms);
    if (outputs->begun)
      soundtrack_until(&outputs->track, static_cast<uint32_t>(outputs->origin_ms + length),
                       to_soundtrack(outputs, true));
    if (!outputs->failed && !(video_finish(&outputs->video, length) && video_commit(&outputs->video)))
      fail_video(outputs);
  }
  const bool video_placed = outputs->video_on && !outputs->failed;
  if (outputs->log.file && !outputs->failed && !outfile_commit(&outputs->log)) fail(outputs, outputs->options->log);
  if (outputs->soundtrack && !outputs->failed && !wavfile_commit(&outputs->wav)) fail(outputs, outputs->options->wav);
  // Put in place already: the failed run leaves no video either.
  if (video_placed && outputs->failed) unlink(outputs->options->video.c_str());
  discard(outputs);
  return !outputs->failed;
}
