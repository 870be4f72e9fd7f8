/*
 * Holds the table of parts, works out which frame numbers each one covers, and runs a part from
 * presets to cleanup. The arithmetic treats a run as startup frames followed by equal cycles
 * through the table, with a fade before each part's own frames. It also decides which early frames
 * can still affect a seen one, so that canvases can be hidden during the rest.
 */
#include "demo/parts.h"

#include <algorithm>
#include <cctype>

#include "demo/frame.h"
#include "demo/part_a.h"
#include "demo/part_b.h"
#include "demo/part_c.h"
#include "demo/part_d.h"
#include "demo/part_e.h"
#include "demo/state.h"
#include "gfx/img.h"
#include "platform/fps.h"
#include "platform/winkbd.h"

namespace {
constexpr signed char keep = parts_keep;
}  // namespace

// Presets: blur, glare, fade, white, rasters, fade step.
const PARTS_ENTRY parts_table[parts_count] = {
    {"A", part_a_init, part_a_frame, part_a_exit, nullptr, 750, {0, 0, keep, keep, 0, 0}},
    {"B", part_b_init, part_b_frame, part_b_exit, part_b_reset, 750, {0, 0, 0, 1, keep, 0}},
    {"C", part_c_init, part_c_frame, part_c_exit, part_c_reset, 900, {0, 0, 0, keep, keep, 0}},
    {"D", part_d_init, part_d_frame, part_d_exit, part_d_reset, 750, {0, 0, 1, keep, 0, 0}},
    {"E", part_e_init, part_e_frame, nullptr, part_e_reset, 1000, {0, 0, 0, keep, keep, 0x101010}},
};

PARTS_SPAN parts_span(int part) {
  int first = parts_startup_frames + 1;
  for (int i = 0; i < part; i++) first += frame_fade_frames + parts_table[i].frames;
  return {first, frame_fade_frames + parts_table[part].frames};
}

int parts_cycle_frames() {
  const PARTS_SPAN last = parts_span(parts_count - 1);
  return last.first + last.count - 1;
}

int parts_cycle_end(int frame) {
  const long long cycle = parts_cycle_frames() - parts_startup_frames;
  // Rounds up to whole cycles, at least one. With 10 startup frames and a cycle of 100, frame 110
  // gives 110 and frame 111 gives 210.
  const long long cycles = std::max(1LL, (frame - parts_startup_frames + cycle - 1) / cycle);
  return static_cast<int>(parts_startup_frames + cycles * cycle);
}

int parts_named_frame(const char* text) {
  constexpr long long last = 1000000000;
  if (!text) return 0;
  long long first = 0;  // the part's first frame; 0: a plain frame number
  for (int i = 0; i < parts_count; i++) {
    if (std::toupper(static_cast<unsigned char>(text[0])) == parts_table[i].name[0]) first = parts_span(i).first;
  }
  // B alone means part B's first frame, B2 the same frame one cycle later, and 500 a plain number.
  // An empty text, a leading 0 or a stray character gives 0.
  const char* digits = first ? text + 1 : text;
  if (first && !*digits) return static_cast<int>(first);
  // A whole number without a leading zero, read only while it can stay in range.
  long long number = 0;
  if (*digits == '0' || !*digits) return 0;
  for (const char* p = digits; *p; p++) {
    if (*p < '0' || *p > '9' || number > last) return 0;
    number = number * 10 + (*p - '0');
  }
  const long long frame = first ? first + (number - 1) * (parts_cycle_frames() - parts_startup_frames) : number;
  return frame <= last ? static_cast<int>(frame) : 0;
}

bool parts_frame_seen(int frame, int seen) {
  // Parts A and D fade by 0x20 a channel a frame or more, the others clear the screen, and
  // part B's trail moves 8 of its 256 columns a frame: 40 frames forget everything.
  if (frame <= parts_startup_frames || frame > seen - parts_memory_frames) return true;
  // Part B's trail is kept until its next showing, so the last frames of each part B count as
  // seen.
  const PARTS_SPAN b = parts_span(1);
  const int trail_from = b.first + b.count - parts_memory_frames;  // the end of the first part B
  const int cycle = parts_cycle_frames() - parts_startup_frames;
  // Without the first comparison an earlier frame would give a negative remainder and pass as
  // seen.
  return frame >= trail_from && (frame - trail_from) % cycle < parts_memory_frames;
}

void parts_hide_unseen(int first, int last, int seen) {
  bool hidden = true;
  // One seen frame in the range is enough to show the canvases for all of it.
  for (int f = first; f <= last && hidden; f++) hidden = !parts_frame_seen(f, seen);
  img_canvases_hidden = hidden;
}

bool parts_unseen_progress(int& seen, int done, int ahead, bool end) {
  // An early end can bring the seen range closer but not push it back: after frame 500, with 40
  // memory frames, it begins at 541 at the latest.
  if (end) seen = std::min(seen, done + 1 + parts_memory_frames);
  parts_hide_unseen(done + 1, done + ahead, seen);
  return done + 1 < seen;
}

bool parts_end_frame() {
  frame_composite();
  winkbd_read(state_objects.keyboard);
  frame_handle_key(state_objects.keyboard);
  // Quit is tested first and stays set for the caller; skip is cleared so that it ends one part
  // and not the next.
  if (state_switches.control & state_quit) return true;
  if (state_switches.control & state_skip) {
    state_switches.control &= static_cast<unsigned char>(~state_skip);
    return true;
  }
  fps_measure(state_objects.fps);
  fps_wait(state_objects.fps);
  return false;
}

int parts_begun = 0;

namespace {
void preset(unsigned char& on, signed char value) {
  if (value != parts_keep) on = static_cast<unsigned char>(value);
}
}  // namespace

void parts_start(const PARTS_ENTRY& part) {
  const PARTS_PRESETS& p = part.presets;
  STATE_SWITCHES& s = state_switches;
  // Presets go in before start(), because some init functions set white_on or fade_step themselves
  // and their values must win.
  preset(s.blur_on, p.blur_on);
  preset(s.glare_on, p.glare_on);
  preset(s.fade_on, p.fade_on);
  preset(s.white_on, p.white_on);
  preset(s.rasters_on, p.rasters_on);
  if (p.fade_step) s.fade_step = p.fade_step;
  part.start();
}

void parts_run(const PARTS_ENTRY& part) {
  parts_begun++;
  parts_start(part);
  frame_fade_out();
  for (int left = part.frames; left >= 1; left--) {
    fps_start(state_objects.fps);
    part.frame(left);
    if (parts_end_frame()) break;
  }
  // Reached after a break too, so a skipped part still gets its cleanup; part E has none.
  if (part.end) part.end();
}
