// The part cycle: the table of the five parts and the one loop that runs a part.
#pragma once

// One demo part: its start routine, its frame's drawing, its end routine (null: none) and its
// number of frames.
struct DEMO_PART {
  const char* name;
  void (*start)();
  void (*frame)(int left);  // left: the frames left in the part, this one included
  void (*end)();
  int frames;
};

inline constexpr int demo_part_count = 5;
extern const DEMO_PART demo_parts[demo_part_count];

// Shown frames of start-up (title, one waveform per bank pattern, sizes screen) and of the
// fade-out that opens every part.
inline constexpr int demo_startup_frames = 1 + 96 + 1;
inline constexpr int demo_fade_frames = 32;

// A stretch of shown frames: the number of its first (from 1) and how many it has.
struct DEMO_SPAN {
  int first;
  int count;
};

inline constexpr DEMO_SPAN demo_startup_span = {1, demo_startup_frames};
// Part `part` in the first cycle, from the first frame of its fade-out to its last frame.
DEMO_SPAN demo_part_span(int part);
// The last shown frame of the first cycle; a run without skips repeats the cycle after start-up.
int demo_cycle_frames();
// The last shown frame of the cycle that shown frame `frame` is in (start-up counts to the first).
int demo_cycle_end(int frame);
// The shown-frame number that `text` names: a frame number from 1, or a part's letter (A to E, either
// case) for the first frame of its fade-out in the first cycle, with the cycle's number after it
// for a later cycle ("B2": part B of the second cycle). 0 when it names no frame up to 1 000 000 000.
int demo_part_frame(const char* text);

// Frames that run unseen before shown frame `seen` (a fast-forward): whether the pixels of
// shown frame `frame` can still show in `seen` or later, in a run without keys. Those of
// start-up, of the last parts_memory_frames frames before `seen` and of the last as many of
// every part B (its trail goes on in the next cycle's) can; the fades and clears of the
// parts forget all older pixels.
inline constexpr int parts_memory_frames = 40;
bool parts_frame_seen(int frame, int seen);
// Hides the canvases (img_canvases_hidden) while shown frames `first` to `last` run, unless
// one of them can show in `seen` or later.
void parts_hide_unseen(int first, int last, int seen);
// The same for a run whose frames before `seen` nobody sees, after `done` of them, with the next
// call after `ahead` more. `end` asks to end the unseen frames early: they then end once the
// last parts_memory_frames before the frame that is seen instead are drawn, and `seen` moves to
// that frame. Returns whether the unseen frames go on.
bool parts_unseen_progress(int& seen, int done, int ahead, bool end);

// Start routine, fade-out, at most `frames` frames, end routine; a quit request ends the loop
// at once.
void parts_run(const DEMO_PART& part);
// Part runs begun so far, counted by parts_run (0 during start-up): the part on screen is
// demo_parts[(parts_begun - 1) % demo_part_count].
extern int parts_begun;
// Composites the frame, reads and handles one key, then either takes a pending skip or quit
// request (true: the part ends now, unmeasured) or measures the frame and sleeps the rest of
// its period (false).
bool parts_end_frame();
