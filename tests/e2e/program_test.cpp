// The whole demo through zelt4027-capture: start-up screens, part boundaries, keys,
// determinism. Frame numbers count shown frames from 1: 1 title picture, 2-97 the
// waveforms of the soundtrack composition, 98 the sizes screen, then per part a
// 32-frame fade-out and its frames.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "demo/frame.h"
#include "demo/parts.h"
#include "gfx/img.h"
#include "gfx/lfont.h"
#include "gfx/obj2d.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 256, H = 256;
constexpr int kStartup = parts_startup_frames;
const int kCycle = parts_cycle_frames();

// ZELT_CAPTURE names the tool; otherwise it is the one of this build tree.
std::string capture_tool() {
  if (const char* env = std::getenv("ZELT_CAPTURE")) return env;
  return ZELT_CAPTURE_TOOL;
}

using Frame = std::vector<uint32_t>;

// One capture run in its own folder.
struct Capture {
  fs::path dir;
  int status = -1;

  Frame frame(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.ppm", n);
    std::ifstream in(dir / name, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Frame f;
    if (bytes.size() < static_cast<size_t>(W * H * 3)) return f;
    const unsigned char* p = bytes.data() + bytes.size() - W * H * 3;
    f.resize(W * H);
    for (int i = 0; i < W * H; i++) f[i] = (p[3 * i] << 16) | (p[3 * i + 1] << 8) | p[3 * i + 2];
    return f;
  }
  bool has(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.ppm", n);
    return fs::exists(dir / name);
  }
  int sounds() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().rfind("sound-", 0) == 0;
    return n;
  }
  std::string bytes(const std::string& file) const {
    std::ifstream in(dir / file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

Capture run(const std::string& tag, int frames, const std::vector<std::string>& keys,
            const std::vector<std::string>& extra = {"--save-frames"}) {
  Capture c;
  c.dir = fs::temp_directory_path() / ("zelt-e2e-" + std::to_string(getpid()) + "-" + tag);
  // The tool makes --out only for frames and sounds; the soundtrack goes there too.
  fs::create_directories(c.dir);
  std::vector<std::string> args = {capture_tool(), "--quiet", "--out", c.dir.string()};
  if (frames > 0) args.insert(args.end(), {"--frames", std::to_string(frames)});
  for (const auto& k : keys) args.insert(args.end(), {"--key", k});
  for (std::string e : extra) {
    if (e.rfind("{dir}", 0) == 0) e = (c.dir / e.substr(5)).string();
    args.push_back(e);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return c;
}

bool black(const Frame& f) {
  if (f.empty()) return false;
  for (uint32_t p : f) {
    if (p) return false;
  }
  return true;
}

uint32_t at(const Frame& f, int x, int y) { return f[x + y * W]; }

// Bounding box of the pixels where two frames differ; empty when they are equal.
struct Box {
  int x0 = W, y0 = H, x1 = -1, y1 = -1;
  bool empty() const { return x1 < 0; }
};
Box diff(const Frame& a, const Frame& b) {
  Box box;
  for (int y = 0; y < H; y++) {
    for (int x = 0; x < W; x++) {
      if (at(a, x, y) == at(b, x, y)) continue;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x);
      box.y1 = std::max(box.y1, y);
    }
  }
  return box;
}

// A capture that removes its folder when done.
struct Scoped : Capture {
  explicit Scoped(Capture c) : Capture(std::move(c)) {}
  ~Scoped() { fs::remove_all(dir); }
};

// The run without keys up to the given frame.
Scoped plain(int frames, const std::vector<std::string>& extra = {"--save-frames"}) {
  return Scoped(run("plain" + std::to_string(frames), frames, {}, extra));
}

TEST(Demo, StartupShowsTitleWaveformsAndSizes) {
  const Scoped start = plain(kStartup);
  const Capture* base = &start;
  ASSERT_EQ(base->status, 0);
  const Frame title = base->frame(1);
  ASSERT_FALSE(title.empty());
  EXPECT_EQ(at(title, 0, 0), 0u);
  EXPECT_EQ(at(title, 63, 63), 0xF8FC3Fu);   // 63 * 0x080401 without its top byte
  EXPECT_EQ(at(title, 128, 70), 0xF8FC3Fu);  // inside the innermost square
  EXPECT_EQ(at(title, 200, 128), (55 * 0x080401u) & 0xFFFFFF);
  // In the logo's box the letters are white and the squares show around them.
  int white = 0, square = 0;
  for (int y = 96; y < 160; y++) {
    for (int x = 64; x < 192; x++) {
      const uint32_t p = at(title, x, y);
      if (p == 0xFFFFFF) {
        white++;
      } else if (p == ((std::min({63, x, y, 255 - x, 255 - y}) * 0x080401u) & 0xFFFFFF)) {
        square++;
      }
    }
  }
  EXPECT_GT(white, 500);
  EXPECT_EQ(white + square, 128 * 64);

  // 96 waveforms, each on the dark blue background with white wave lines.
  for (int n = 2; n <= 97; n++) {
    const Frame f = base->frame(n);
    ASSERT_FALSE(f.empty()) << n;
    int background = 0, wave = 0;
    for (uint32_t p : f) {
      background += p == 0x000080;
      wave += p == 0xFFFFFF;
    }
    EXPECT_GT(background, W * H / 3) << n;
    EXPECT_GT(wave, 0) << n;
  }
  EXPECT_NE(base->frame(2), base->frame(3));

  const Frame sizes = base->frame(98);
  EXPECT_EQ(at(sizes, 255, 255), 0x1060FFu);
  // "CHAR:" at (0, 64) and its value at (128, 64): glyph pixels differ from the background.
  int char_label = 0, char_value = 0;
  for (int y = 64; y < 80; y++) {
    for (int x = 0; x < 80; x++) char_label += at(sizes, x, y) != 0x1060FF;
    for (int x = 128; x < 160; x++) char_value += at(sizes, x, y) != 0x1060FF;
  }
  EXPECT_GT(char_label, 20);
  EXPECT_GT(char_value, 10);
}

TEST(Demo, EveryPartFadesInAndRunsItsFullFrameCount) {
  const Scoped cycle = plain(0, {"--save-frames", "--save-sounds"});
  const Capture* base = &cycle;
  ASSERT_EQ(base->status, 0);
  // The fade-out subtracts 0x808080 twice: its first frame is the darkened last picture,
  // its other 31 frames are black; the part's own frames follow.
  const Frame sizes = base->frame(kStartup);
  Frame darkened = sizes;
  for (auto& p : darkened) {
    uint32_t q = 0;
    for (int s = 0; s < 24; s += 8) {
      const int c = static_cast<int>((p >> s) & 0xFF) - 0x80;
      q |= static_cast<uint32_t>(c > 0 ? c : 0) << s;
    }
    p = q;
  }
  EXPECT_EQ(base->frame(99), darkened);
  for (int i = 0; i < parts_count; i++) {
    const PARTS_SPAN part = parts_span(i);
    const char* name = parts_table[i].name;
    const int first = part.first + frame_fade_frames, end = part.first + part.count;
    EXPECT_FALSE(black(base->frame(part.first - 1))) << name;
    EXPECT_FALSE(black(base->frame(part.first))) << name;
    for (int n = part.first + 1; n < first; n++) ASSERT_TRUE(black(base->frame(n))) << name << n;
    for (int n = first; n < end; n += 50) EXPECT_FALSE(black(base->frame(n))) << name << n;
    EXPECT_FALSE(black(base->frame(end - 1))) << name;
  }
  EXPECT_TRUE(base->has(kCycle));
  EXPECT_FALSE(base->has(kCycle + 1));
  // Sounds: the start-up noise, the first music second, then one new second per part.
  EXPECT_EQ(base->sounds(), 2 + 5);
}

TEST(Demo, RunsAreByteIdentical) {
  const Scoped first = plain(1000, {"--save-frames", "--wav", "{dir}a.wav"});
  const Capture* base = &first;
  const Scoped again(run("again", 1000, {}, {"--save-frames", "--wav", "{dir}a.wav"}));
  ASSERT_EQ(again.status, 0);
  for (int n = 1; n <= 1000; n++) ASSERT_EQ(again.frame(n), base->frame(n)) << n;
  EXPECT_EQ(again.bytes("a.wav"), base->bytes("a.wav"));
  // The soundtrack of a whole cycle: every part start's music follows from all draws before.
  const Scoped one(run("sound1", 0, {}, {"--wav", "{dir}s.wav"}));
  const Scoped two(run("sound2", 0, {}, {"--wav", "{dir}s.wav"}));
  EXPECT_EQ(one.bytes("s.wav"), two.bytes("s.wav"));
  EXPECT_GT(one.bytes("s.wav").size(), 44u + 2u * 44100u * 80u);
}

TEST(Demo, SpaceEndsThePartOnceAndNeverCarriesOver) {
  // Pressed after frame 200, the key is handled in frame 201: part B starts at once and
  // then runs its full 750 frames.
  {
    const Scoped c(run("space", 1100, {"200:SPACE"}));
    ASSERT_EQ(c.status, 0);
    EXPECT_FALSE(black(c.frame(202)));
    for (int n = 203; n <= 233; n++) ASSERT_TRUE(black(c.frame(n))) << n;
    for (int n = 234; n <= 983; n += 50) ASSERT_FALSE(black(c.frame(n))) << n;
    EXPECT_FALSE(black(c.frame(983)));
    for (int n = 985; n <= 1015; n++) ASSERT_TRUE(black(c.frame(n))) << n;
  }
  // In the last frame of a part it ends the part as running out of frames does.
  const Scoped last(run("space-last", 1700, {"879:SPACE"}));
  for (int n = 882; n <= 912; n++) ASSERT_TRUE(black(last.frame(n))) << n;
  for (int n = 913; n <= 1662; n += 50) ASSERT_FALSE(black(last.frame(n))) << n;
  for (int n = 1665; n <= 1694; n++) ASSERT_TRUE(black(last.frame(n))) << n;
}

TEST(Demo, PauseHoldsUntilTheSecondPAndTakesSpaceAndEscape) {
  const Scoped plain320 = plain(320);
  const Capture* base = &plain320;
  // P then P: the frame pauses and resumes; nothing drawn differs.
  const Scoped pp(run("pause", 320, {"300:P", "300:P"}));
  ASSERT_EQ(pp.status, 0);
  for (int n = 295; n <= 320; n++) ASSERT_EQ(pp.frame(n), base->frame(n)) << n;

  // SPACE while paused ends the part as soon as the pause ends.
  const Scoped skip(run("pause-space", 340, {"300:P", "300:SPACE", "300:P"}));
  ASSERT_EQ(skip.status, 0);
  for (int n = 303; n <= 333; n++) ASSERT_TRUE(black(skip.frame(n))) << n;
  EXPECT_FALSE(black(skip.frame(334)));

  // ESC while paused fades out and quits with code 0.
  const Scoped quit(run("pause-esc", 0, {"300:P", "300:ESC"}));
  EXPECT_EQ(quit.status, 0);
  EXPECT_TRUE(quit.has(301 + 32));
  EXPECT_FALSE(quit.has(301 + 33));
  EXPECT_TRUE(black(quit.frame(333)));
}

TEST(Demo, EscapeFadesOutAndExitsZeroAndQDoesNothing) {
  const Scoped plain1020 = plain(1020);
  const Capture* base = &plain1020;
  const Scoped esc(run("esc", 0, {"1000:ESC"}));
  EXPECT_EQ(esc.status, 0);
  EXPECT_TRUE(esc.has(1001 + 32));
  EXPECT_FALSE(esc.has(1001 + 33));
  for (int n = 1003; n <= 1033; n++) ASSERT_TRUE(black(esc.frame(n))) << n;

  const Scoped q(run("q", 1020, {"1000:Q"}));
  EXPECT_EQ(q.status, 0);
  for (int n = 1000; n <= 1020; n++) ASSERT_EQ(q.frame(n), base->frame(n)) << n;
}

TEST(Demo, OverlayKeysChangeOnlyTheirLayer) {
  const Scoped plain1040 = plain(1040);
  const Capture* base = &plain1040;
  // Part B repaints the whole screen each frame, so a layer's key changes only its area.
  const Scoped c(run("layers", 1040, {"1000:1", "1020:8"}));
  ASSERT_EQ(c.status, 0);
  const Box scroller = diff(c.frame(1010), base->frame(1010));
  ASSERT_FALSE(scroller.empty());
  EXPECT_GE(scroller.y0, 160);
  const Frame b1030 = base->frame(1030);
  const Frame c1030 = c.frame(1030);
  Box text = diff(c1030, b1030);
  ASSERT_FALSE(text.empty());
  EXPECT_LT(text.y0, 32);
}

// Where the frame-rate line draws the given two digits: the pixels of their glyphs.
std::vector<int> text_pixels(const char* digits) {
  IMG* img = img_new();
  img_resize(img, W, H);
  LFONT* pen = lfont_new();
  pen->glyphs = obj2d_parse(reinterpret_cast<const char*>(asset_wire_font_16_2d));
  pen->target = img;
  lfont_set_colour(pen, 0xFFFFFF);
  for (const char* d = digits; *d; d++) {
    pen->character = *d;
    lfont_put_char(pen);
  }
  std::vector<int> where;
  for (int i = 0; i < W * H; i++) {
    if (img->pixels[i]) where.push_back(i);
  }
  img_free(&img);
  obj2d_list_free(&pen->glyphs);
  lfont_free(&pen);
  return where;
}

// The text takes the glyph colour the logo gave the pen, white in part B.
bool shows(const Frame& f, const std::vector<int>& where) {
  for (int i : where) {
    if (f[i] != 0xFFFFFF) return false;
  }
  return !where.empty();
}

TEST(Demo, FrameRateTextFollowsKeysFiveAndSix) {
  const Scoped plain1030 = plain(1030);
  const Capture* base = &plain1030;
  // With the text on, 5 shows 19 (hexadecimal 25) and 6 shows 32 again.
  const Scoped c(run("rate", 1100, {"1000:8", "1040:5", "1070:6"}));
  ASSERT_EQ(c.status, 0);
  const auto at50 = text_pixels("32");
  const auto at25 = text_pixels("19");
  for (int n : {1030, 1090}) {
    EXPECT_TRUE(shows(c.frame(n), at50)) << n;
    EXPECT_FALSE(shows(c.frame(n), at25)) << n;
  }
  EXPECT_TRUE(shows(c.frame(1060), at25));
  EXPECT_FALSE(shows(c.frame(1060), at50));
  EXPECT_FALSE(shows(base->frame(1030), at50));
}

TEST(Demo, EffectKeysChangeThePicture) {
  const Scoped plain2710 = plain(2710);
  const Capture* base = &plain2710;
  struct Case {
    const char* key;
    int frame;  // pressed after this frame; checked a few frames later
  } cases[] = {{"B", 1000}, {"G", 1000}, {"F", 2700}, {"W", 2700}, {"4", 300}};
  for (const Case& k : cases) {
    const Scoped c(run(std::string("fx-") + k.key, k.frame + 5, {std::to_string(k.frame) + ":" + k.key}));
    ASSERT_EQ(c.status, 0) << k.key;
    EXPECT_EQ(c.frame(k.frame), base->frame(k.frame)) << k.key;
    EXPECT_NE(c.frame(k.frame + 3), base->frame(k.frame + 3)) << k.key;
  }

  // Key 4 in part A stays on: part B draws no raster layer and part C's curtain covers
  // it, and part D's start switches it off again, so from part B on nothing differs.
  const Scoped rasters(run("rasters", 2710, {"300:4"}));
  ASSERT_EQ(rasters.status, 0);
  const int a = parts_span(0).first + frame_fade_frames, b = parts_span(1).first + frame_fade_frames;
  EXPECT_NE(rasters.frame(a + 400), base->frame(a + 400));
  for (int n = b; n <= 2710; n += 97) ASSERT_EQ(rasters.frame(n), base->frame(n)) << n;
  EXPECT_EQ(rasters.frame(2710), base->frame(2710));
}

TEST(Demo, MuteKeepsTheSecondThatPlays) {
  const Scoped sounds = plain(kCycle, {"--save-sounds"});
  const Capture* base = &sounds;
  // O in part B: the starts of parts C, D and E make no new music.
  const Scoped c(run("mute", kCycle, {"1000:O"}, {"--save-sounds"}));
  ASSERT_EQ(c.status, 0);
  EXPECT_EQ(c.sounds(), base->sounds() - 3);
  // O twice: the next part start makes music again.
  const Scoped twice(run("mute-twice", kCycle, {"1000:O", "1001:O"}, {"--save-sounds"}));
  EXPECT_EQ(twice.sounds(), base->sounds());
}

TEST(Demo, ThreeCyclesEndNormally) {
  // Under the sanitizer build any report ends the run with a failure code.
  const Scoped c(run("three", kStartup + 3 * (kCycle - kStartup), {}, {}));
  EXPECT_EQ(c.status, 0);
}

}  // namespace
