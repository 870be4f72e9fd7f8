/*
 * Runs a demo part from its table entry and does the arithmetic of shown-frame numbers. parts_run
 * calls the entry's routines and closes each frame with parts_end_frame, which composites, takes a
 * key and keeps the pace. The span and cycle functions derive their numbers from the frame counts
 * in demo_parts, so a changed count moves all later parts. The fast-forward functions use those
 * numbers to tell which unseen frames must still be drawn.
 */
#include "demo/parts.h"

#include <algorithm>
#include <cctype>

#include "demo/demo.h"
#include "demo/frame.h"
#include "demo/part_a.h"
#include "demo/part_b.h"
#include "demo/part_c.h"
#include "demo/part_d.h"
#include "demo/part_e.h"
#include "gfx/img.h"
#include "platform/fps.h"
#include "platform/winkbd.h"

// The order matters: parts_frame_seen takes index 1 for part B. Start and frame routines are
// called without a null check, so only the end routine may be null.
const DEMO_PART demo_parts[demo_part_count] = {
    {"A", part_a_init, part_a_frame, part_a_exit, 750}, {"B", part_b_init, part_b_frame, part_b_exit, 750},
    {"C", part_c_init, part_c_frame, part_c_exit, 900}, {"D", part_d_init, part_d_frame, part_d_exit, 750},
    {"E", part_e_init, part_e_frame, nullptr, 1000},
};

// Start-up takes 98 frames, so part A begins at 99 and has 32 + 750 = 782 frames, and part B
// begins at 881.
DEMO_SPAN demo_part_span(int part) {
  int first = demo_startup_frames + 1;
  for (int i = 0; i < part; i++) first += demo_fade_frames + demo_parts[i].frames;
  return {first, demo_fade_frames + demo_parts[part].frames};
}

int demo_cycle_frames() {
  const DEMO_SPAN last = demo_part_span(demo_part_count - 1);
  return last.first + last.count - 1;
}

int demo_cycle_end(int frame) {
  const long long cycle = demo_cycle_frames() - demo_startup_frames;
  // Rounds up to whole cycles of 4310 frames: frame 4409 gives 8620 / 4310 = 2 and so ends at
  // 8718. Start-up frames would give 0, which the maximum lifts to the first cycle.
  const long long cycles = std::max(1LL, (frame - demo_startup_frames + cycle - 1) / cycle);
  return static_cast<int>(demo_startup_frames + cycles * cycle);
}

int demo_part_frame(const char* text) {
  constexpr long long last = 1000000000;
  if (!text) return 0;
  long long first = 0;  // the part's first frame; 0: a plain frame number
  for (int i = 0; i < demo_part_count; i++) {
    if (std::toupper(static_cast<unsigned char>(text[0])) == demo_parts[i].name[0]) first = demo_part_span(i).first;
  }
  const char* digits = first ? text + 1 : text;
  if (first && !*digits) return static_cast<int>(first);
  // A whole number without a leading zero, read only while it can stay in range.
  long long number = 0;
  if (*digits == '0' || !*digits) return 0;
  for (const char* p = digits; *p; p++) {
    if (*p < '0' || *p > '9' || number > last) return 0;
    number = number * 10 + (*p - '0');
  }
  // "B2" gives 881 + 1 * 4310 = 5191. The digit loop stops soon after the limit is passed, so this
  // product fits in 64 bits.
  const long long frame = first ? first + (number - 1) * (demo_cycle_frames() - demo_startup_frames) : number;
  return frame <= last ? static_cast<int>(frame) : 0;
}

bool parts_frame_seen(int frame, int seen) {
  // Parts A and D fade by 0x20 a channel a frame or more, the others clear the screen, and
  // part B's trail moves 8 of its 256 columns a frame: 40 frames forget everything.
  if (frame <= demo_startup_frames || frame > seen - parts_memory_frames) return true;
  const DEMO_SPAN b = demo_part_span(1);
  const int trail_from = b.first + b.count - parts_memory_frames;  // the end of the first part B
  const int cycle = demo_cycle_frames() - demo_startup_frames;
  // The first window is frames 1623 to 1662, and the remainder repeats it every 4310 frames, next
  // at 5933.
  return frame >= trail_from && (frame - trail_from) % cycle < parts_memory_frames;
}

void parts_hide_unseen(int first, int last, int seen) {
  bool hidden = true;
  for (int f = first; f <= last && hidden; f++) hidden = !parts_frame_seen(f, seen);
  img_canvases_hidden = hidden;
}

bool parts_unseen_progress(int& seen, int done, int ahead, bool end) {
  // The minimum can only bring the end forward: with 100 frames done, a later target moves to 141
  // and an earlier one stays.
  if (end) seen = std::min(seen, done + 1 + parts_memory_frames);
  parts_hide_unseen(done + 1, done + ahead, seen);
  return done + 1 < seen;
}

bool parts_end_frame() {
  demo_composite();
  winkbd_read(demo_shared.keyboard);
  demo_handle_key(demo_shared.keyboard);
  // Quit is tested first and its bit stays set for the callers, while skip is cleared so that it
  // ends just one part.
  if (demo_switches.control & demo_quit) return true;
  if (demo_switches.control & demo_skip) {
    demo_switches.control &= static_cast<unsigned char>(~demo_skip);
    return true;
  }
  fps_measure(demo_shared.fps);
  fps_wait(demo_shared.fps);
  return false;
}

int parts_begun = 0;

void parts_run(const DEMO_PART& part) {
  // Counted before the start routine, so the start and the fade-out already belong to the new
  // part.
  parts_begun++;
  part.start();
  demo_fade_out();
  for (int left = part.frames; left >= 1; left--) {
    fps_start(demo_shared.fps);
    part.frame(left);
    if (parts_end_frame()) break;
  }
  if (part.end) part.end();
}
