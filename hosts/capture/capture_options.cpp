/*
 * Turns the command line into a checked CAPTURE_OPTIONS before the capture starts. Parsing walks
 * the arguments once, storing values and refusing malformed ones, and then checks the options
 * against each other, since they may come in any order. Resolving comes second: it rewrites the
 * output names and compares them with the frame and sound files of the run, for which it needs the
 * final frame range that parsing leaves behind. Both steps return -1 to go on or an exit code to
 * end with, and bad arguments go through capture_options_refuse, which prints the reason and gives
 * that code.
 */
#include "hosts/capture/capture_options.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "demo/parts.h"
#include "hosts/capture/video.h"
#include "hosts/headless/headless.h"
#include "version.h"

namespace {

// The limits and defaults in this text are written out by hand, so a change to max_frame,
// max_mouse or a default has to be made here as well.
const char usage[] =
    "usage: zelt4027-capture [--from AT] [--frames N] [--out DIR] [--save-frames] [--save-sounds]\n"
    "                        [--frame-format png|ppm] [--wav FILE] [--video FILE]\n"
    "                        [--video-scale N] [--video-quality Q] [--key FRAME:KEY]...\n"
    "                        [--mouse X,Y] [--log FILE]\n"
    "                        [--quiet] [--list-parts] [-h | --help] [--version]\n"
    "  --from AT         begin at shown frame AT (1..1000000000) or at a part: A to E, or B2,\n"
    "                    C3, ... for a later cycle's; the frames before it are run unrecorded,\n"
    "                    and everything is numbered and timed as in a run from the start\n"
    "  --frames N        end after the N-th shown frame, from --from to 1000000000 (default:\n"
    "                    the end of the cycle --from is in, 4408 for the first)\n"
    "  --out DIR         where the frames and sounds go, created for them (default: capture)\n"
    "  --save-frames     every shown frame as DIR/frame-%05d.ppm (or .png)\n"
    "  --save-sounds     every sound played as DIR/sound-%03d.wav\n"
    "  --frame-format F  the saved frames as ppm (the default) or png\n"
    "  --wav FILE        the soundtrack as heard (RF64 past 4 GiB; needs its own size free)\n"
    "  --video FILE      a video of every frame on screen for a while, at its virtual time\n"
    "                    (variable frame rate; needs ffmpeg and ffprobe); the extension chooses:\n"
    "                    .mp4, .m4v, .mov or .mkv (H.264 and AAC), .webm (VP9 and Opus) or .gif\n"
    "                    (no sound, one palette for the clip, 50 frames a second); a device or\n"
    "                    pipe gets the finished file, Matroska when its name has no extension\n"
    "  --video-scale N   the video's pixels enlarged N times, 1..8 (default 1, compatible 2)\n"
    "  --video-quality Q exact (lossless RGB: decodes to the very frames, about 2.3 times the\n"
    "                    size), sharp (the default: 4:4:4, sharp colour edges) or compatible\n"
    "                    (4:2:0 at an even scale, index first: phones, players, upload sites)\n"
    "  --key FRAME:KEY   after shown frame FRAME, press KEY (a character, SPACE, ESC or a\n"
    "                    virtual-key number 1..254); FRAME is from --from (0: before the first\n"
    "                    frame) to one less than --frames; while the demo is paused, no frame\n"
    "                    is shown, and the next scripted key comes at once\n"
    "  --mouse X,Y       the pointer at client coordinates X,Y, each -100000..100000\n"
    "                    (default: outside the window)\n"
    "  --log FILE        one line per platform event, in virtual milliseconds\n"
    "  --quiet           no progress line, and no list of what was written at the end\n"
    "  --list-parts      list the start-up and the parts of the first cycle: NAME FIRST SHOWN\n"
    "                    (the first shown frame and the number of frames shown)\n"
    "  -h, --help        print this help and end\n"
    "  --version         print the version and end\n"
    "Files appear under their names only when complete; --wav, --video and --log may not name\n"
    "each other's file nor one of the frames or sounds of the run. A progress line shows the\n"
    "run (and a fast-forward to --from) when stderr is a terminal; at the end stderr lists what\n"
    "was written. Without an output the frames are run and nothing is written. Exit codes: 0\n"
    "done, 1 an output failed (or memory ran out, or a pause was never ended), 2 bad arguments\n"
    "or a video name that is refused, 128 + the signal when interrupted: 129/130/131/143 for\n"
    "SIGHUP/SIGINT/SIGQUIT/SIGTERM (the outputs end at the last complete frame; nothing is\n"
    "written when it comes before --from).\n";

// This fits a 32-bit int, so frame numbers that passed parse_int with this limit are cast to int
// without loss.
constexpr long long max_frame = 1000000000;
constexpr long long max_mouse = 100000;

// Start-up has its own span outside parts_table, so it is printed separately, before the parts in
// table order.
void list_parts() {
  std::printf("startup %d %d\n", parts_startup_span.first, parts_startup_span.count);
  for (int i = 0; i < parts_count; i++) {
    const PARTS_SPAN span = parts_span(i);
    std::printf("%s %d %d\n", parts_table[i].name, span.first, span.count);
  }
}

// Whether stdout took what was printed to it: 0, or 1 with the reason said.
int printed() {
  // The text may still sit in the stdio buffer, so without the flush a full disk or a closed
  // output would go unnoticed and the tool would end with 0. The ferror test catches a write that
  // failed earlier.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "zelt4027-capture: cannot write the standard output: %s\n", std::strerror(errno));
  return 1;
}

// Succeeds if the whole text is one decimal number in low..high, both ends included; otherwise
// *value keeps what it had. As strtoll reads it, leading white space and a plus sign are accepted,
// so "+5" gives 5.
bool parse_int(const std::string& text, long long low, long long high, long long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll reports overflow through errno but does not clear it on success, so an old value would
  // make a good number look bad.
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // *end is the first character not read: "12x" stops at the x and is refused.
  if (errno || *end || v < low || v > high) return false;
  *value = v;
  return true;
}

// "a whole number from LOW to HIGH", for the messages.
std::string range(long long low, long long high) {
  return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

// Whether path names one of the process's descriptors through links (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N).
bool names_descriptor(std::filesystem::path path) {
  std::error_code ec;
  // A link may lead to another link, so the chain is followed step by step; the limit of 8 ends a
  // chain that loops. On Linux, /dev/stdout usually leads to /proc/self/fd/1, which the second
  // pass recognises.
  for (int i = 0; i < 8 && std::filesystem::is_symlink(path, ec); ++i) {
    const std::filesystem::path parent = path.parent_path(), fd = parent.filename();
    if (fd == "fd" && (parent == "/dev/fd" || parent.parent_path() == "/proc/self")) return true;
    // A relative target is joined to the link's own folder, while an absolute one replaces it.
    // Normalising removes any "..", which the textual comparison above would not see through.
    path = (parent / std::filesystem::read_symlink(path, ec)).lexically_normal();
  }
  return false;
}

// The absolute name; through a descriptor (such as /dev/stdout into a file), the file it is
// open on, so that the output goes there, its temporary beside it. Other symbolic links are
// replaced by the output, never written through.
std::string absolute(const std::string& path) {
  // Empty means that the output was not asked for, and capture_options_resolve tests for it later,
  // so it must not become a path.
  if (path.empty()) return path;
  std::error_code ec;
  const auto p = std::filesystem::absolute(path, ec);
  if (ec) return path;
  // canonical fails when the descriptor has no file behind it, as with a pipe; the name is then
  // kept as a plain absolute path, for example /dev/stdout itself.
  const auto target = names_descriptor(p) ? std::filesystem::canonical(p, ec) : p;
  return ec ? p.string() : target.string();
}

// Whether two output names are one file: the same path once resolved, or the same file.
bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec1, ec2;
  // weakly_canonical also resolves names whose last parts do not exist yet, which is usual for
  // outputs, so "a/x" and "a/../a/x" compare equal before x is made.
  const auto ca = std::filesystem::weakly_canonical(a, ec1), cb = std::filesystem::weakly_canonical(b, ec2);
  if (!ec1 && !ec2 && ca == cb) return true;
  // Paths can differ and still reach one file, as hard links do; device and inode numbers settle
  // that, but only when both exist.
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Whether digits is what "%0*d" with width makes of a number from low to high.
bool numbered(const std::string& digits, size_t width, long long low, long long high) {
  long long v = 0;
  // With width 5, "00042" and "123456" pass, but "012345" does not, because padding stops at five
  // digits. The digits-only test is needed since parse_int would accept a sign or a leading space.
  return digits.size() >= width && digits.find_first_not_of("0123456789") == std::string::npos &&
         (digits.size() == width || digits[0] != '0') && parse_int(digits, low, high, &v);
}

// Which of the run's own frame or sound files path is or may become, as "one of the frames
// --save-frames writes"; empty when none. They go into the output directory out.
std::string own_file(const CAPTURE_OPTIONS* options, const std::string& out, const std::string& path) {
  const std::filesystem::path p(path);
  const std::string name = p.filename().string();
  // Frames and sounds go directly into out, so a file in a folder below it cannot clash.
  if (!same_file(p.parent_path().string(), out)) return std::string();
  // Only the format in use counts: a run that saves PNG frames leaves the .ppm names free.
  const std::string frame_ext = options->png_frames ? ".png" : ".ppm";
  auto matches = [&name](const std::string& prefix, const std::string& ext, size_t width, long long low,
                         long long high) {
    // The size test comes first so that prefix and extension cannot overlap and the length given
    // to substr stays above zero.
    return name.size() > prefix.size() + ext.size() && name.starts_with(prefix) && name.ends_with(ext) &&
           numbered(name.substr(prefix.size(), name.size() - prefix.size() - ext.size()), width, low, high);
  };
  // The range is the run's own: with --from 1 and --frames 4408, frame-00042.ppm is taken, while
  // frame-05000.ppm may be used for another output.
  if (options->save_frames && matches("frame-", frame_ext, 5, options->from, options->frames))
    return "one of the frames --save-frames writes";
  // How many sounds will play is not known beforehand, so every number from 1 up is reserved.
  if (options->save_sounds && matches("sound-", ".wav", 3, 1, INT32_MAX))
    return "one of the sounds --save-sounds writes";
  return std::string();
}

}  // namespace

int capture_options_refuse(const std::string& what) {
  std::fprintf(stderr, "zelt4027-capture: %s\nzelt4027-capture: see --help for the options\n", what.c_str());
  return 2;
}

// Arguments are handled from left to right. A repeated option replaces its earlier value, except
// --key, which adds to the list. --help, --list-parts and --version end parsing where they stand,
// so a bad argument before them is still refused and one after them is not looked at. Checks that
// involve two options wait until the loop is over.
int capture_options_parse(CAPTURE_OPTIONS* options, int argc, char** argv) {
  // video_quality starts as sharp, so its value alone cannot tell whether the option was given.
  bool quality_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    // This moves i past the value, so a branch must call it once at most. The next argument is
    // taken as it stands, even when it looks like an option: "--wav --quiet" names a file
    // "--quiet".
    auto value = [&]() -> std::string { return has_value ? argv[++i] : std::string(); };
    long long v = 0;
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return printed();
    } else if (a == "--list-parts") {
      list_parts();
      return printed();
    } else if (a == "--version") {
      std::puts("zelt4027-capture " ZELT_VERSION);
      // Catches an option at the very end of the line. After this test an empty string from
      // value() is one the user typed, which the branches below refuse themselves.
      return printed();
    } else if (!has_value && (a == "--from" || a == "--frames" || a == "--out" || a == "--wav" || a == "--video" ||
                              a == "--log" || a == "--key" || a == "--mouse" || a == "--video-scale" ||
                              a == "--video-quality" || a == "--frame-format")) {
      return capture_options_refuse(a + " needs a value");
    } else if (a == "--from") {
      options->from = parts_named_frame(value().c_str());
      // Shown frames count from 1, so 0 is free to mean a name that was not understood.
      if (!options->from)
        return capture_options_refuse("--from needs a frame number from 1 to " + std::to_string(max_frame) +
                                      ", or a part A to E with its cycle's number for a later cycle (B2, C3, ...)");
    } else if (a == "--frames") {
      if (!parse_int(value(), 1, max_frame, &v)) return capture_options_refuse("--frames needs " + range(1, max_frame));
      options->frames = static_cast<int>(v);
    } else if (a == "--out") {
      options->out = value();
      if (options->out.empty()) return capture_options_refuse("--out needs a directory");
    } else if (a == "--save-frames") {
      options->save_frames = true;
    } else if (a == "--save-sounds") {
      options->save_sounds = true;
    } else if (a == "--frame-format") {
      const std::string f = value();
      if (f != "png" && f != "ppm") return capture_options_refuse("--frame-format is png or ppm");
      if (f == "png" && !ZELT_PNG) return capture_options_refuse("--frame-format png: this build has no PNG writer");
      options->png_frames = f == "png";
    } else if (a == "--wav") {
      options->wav = value();
      if (options->wav.empty()) return capture_options_refuse("--wav needs a file name");
    } else if (a == "--video") {
      options->video = value();
      if (options->video.empty()) return capture_options_refuse("--video needs a file name");
    } else if (a == "--video-scale") {
      if (!parse_int(value(), 1, video_max_scale, &v))
        return capture_options_refuse("--video-scale needs " + range(1, video_max_scale));
      options->video_scale = static_cast<int>(v);
    } else if (a == "--video-quality") {
      const std::string q = value();
      bool known = false;
      // Comparing with video_quality_name keeps the accepted spellings the same as those used
      // elsewhere; a new quality must also be added to this list and to the message below.
      for (const VIDEO_QUALITY quality : {VIDEO_QUALITY::exact, VIDEO_QUALITY::sharp, VIDEO_QUALITY::compatible}) {
        if (q == video_quality_name(quality)) {
          options->video_quality = quality;
          known = true;
        }
      }
      if (!known) return capture_options_refuse("--video-quality is exact, sharp or compatible");
      quality_given = true;
    } else if (a == "--log") {
      options->log = value();
      if (options->log.empty()) return capture_options_refuse("--log needs a file name");
    } else if (a == "--quiet") {
      options->quiet = true;
    } else if (a == "--key") {
      const std::string k = value();
      // The first colon splits the text, so in "10::" the frame is 10 and the key is the colon.
      const size_t colon = k.find(':');
      long long frame = 0;
      if (colon == std::string::npos) return capture_options_refuse("--key needs FRAME:KEY");
      if (!parse_int(k.substr(0, colon), 0, max_frame, &frame))
        return capture_options_refuse("--key: FRAME is " + range(0, max_frame));
      const UINT vk = headless_key_code(k.substr(colon + 1));
      if (!vk) return capture_options_refuse("--key: KEY is a character, SPACE, ESC or a virtual-key number 1..254");
      // Keys are kept in the order given, with repeats. Their frames are checked against --from
      // and --frames after the loop, when both are known.
      options->keys.emplace_back(static_cast<int>(frame), vk);
    } else if (a == "--mouse") {
      const std::string m = value();
      const size_t comma = m.find(',');
      long long x = 0, y = 0;
      if (comma == std::string::npos) return capture_options_refuse("--mouse needs X,Y");
      if (!parse_int(m.substr(0, comma), -max_mouse, max_mouse, &x) ||
          !parse_int(m.substr(comma + 1), -max_mouse, max_mouse, &y))
        return capture_options_refuse("--mouse: X and Y are each " + range(-max_mouse, max_mouse));
      // A flag is needed because 0,0 is a valid position and cannot stand for "not given".
      options->mouse = true;
      options->mouse_x = static_cast<int>(x);
      options->mouse_y = static_cast<int>(y);
    } else {
      return capture_options_refuse("unknown argument " + a);
    }
  }
  // A scale of 0 still means "not given" here, as parsing accepts 1 and up; this test must
  // therefore come before the default is filled in.
  if (options->video.empty() && (options->video_scale || quality_given))
    return capture_options_refuse(std::string(options->video_scale ? "--video-scale" : "--video-quality") +
                                  " goes with --video");
  // The default depends on the quality, which may come later on the command line than --video, so
  // it is chosen after the loop.
  if (!options->video_scale) options->video_scale = video_default_scale(options->video_quality);
  // 4:2:0 keeps each 2 x 2 colour block inside one enlarged pixel only at an even scale.
  if (options->video_quality == VIDEO_QUALITY::compatible && options->video_scale % 2)
    return capture_options_refuse("--video-quality compatible needs an even --video-scale (2, 4, 6 or 8)");
  const std::string from = " is before --from " + std::to_string(options->from);
  // Must come before the range checks, which would otherwise compare with 0 and refuse every run.
  if (!options->frames) options->frames = parts_cycle_end(options->from);
  // Equal numbers are allowed and record a single frame.
  if (options->frames < options->from)
    return capture_options_refuse("--frames " + std::to_string(options->frames) + from +
                                  ": the capture would end before it begins");
  // With --from 100 and --frames 200, keys after frames 100 to 199 are accepted, and 99 and 200
  // are refused.
  for (const auto& [frame, vk] : options->keys) {
    // Keys are not read while the frames before --from run: one there would change what is
    // recorded. Without --from, frame 0 is before the first frame.
    if (frame < options->from && !(frame == 0 && options->from == 1))
      return capture_options_refuse("--key after frame " + std::to_string(frame) + from +
                                    ": no key is read before that frame");
    if (frame >= options->frames)
      return capture_options_refuse("--key after frame " + std::to_string(frame) + " is not before --frames " +
                                    std::to_string(options->frames) + ": the run ends before it is pressed");
  }
  return -1;
}

// Run this after parsing and while the working directory is still the one the user's relative
// names refer to. The three file names are rewritten in place, even when a clash is then refused,
// so messages show the absolute name.
int capture_options_resolve(CAPTURE_OPTIONS* options) {
  options->wav = absolute(options->wav);
  options->video = absolute(options->video);
  options->log = absolute(options->log);
  const std::pair<const char*, const std::string*> files[] = {
      {"--wav", &options->wav}, {"--video", &options->video}, {"--log", &options->log}};
  // Resolved into a local copy for comparison; options->out stays as the user spelled it.
  const std::string out = absolute(options->out);
  for (size_t i = 0; i < std::size(files); ++i) {
    if (files[i].second->empty()) continue;
    // Without this check a frame or sound saved during the run and a whole-run file would replace
    // one another under the same name.
    if (const std::string own = own_file(options, out, *files[i].second); !own.empty())
      return capture_options_refuse(std::string(files[i].first) + " " + *files[i].second + " is " + own);
    // Starting at i + 1 compares each pair once: wav with video, wav with log, video with log.
    for (size_t j = i + 1; j < std::size(files); ++j) {
      if (!files[i].second->empty() && !files[j].second->empty() && same_file(*files[i].second, *files[j].second))
        return capture_options_refuse(std::string(files[i].first) + " and " + files[j].first + " name the same file");
    }
  }
  return -1;
}
