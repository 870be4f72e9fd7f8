// The part cycle: the table of the five parts and the one loop that runs a part.
#pragma once

#include <cstdint>

// A preset switch that the part leaves as it is, or its start routine chooses.
inline constexpr signed char parts_keep = -1;

// The switches a part sets as it starts, before its start routine runs.
struct PARTS_PRESETS {
  signed char blur_on, glare_on, fade_on, white_on, rasters_on;  // 0, 1 or parts_keep
  uint32_t fade_step;                                            // 0: kept
};

// One demo part: its start routine, its frame's drawing, its end routine (null: none), what
// frees the state it keeps for the whole run (null: none), its number of frames and its
// switch presets.
struct PARTS_ENTRY {
  const char* name;
  void (*start)();
  void (*frame)(int left);  // left: the frames left in the part, this one included
  void (*end)();
  void (*reset)();
  int frames;
  PARTS_PRESETS presets;
};

inline constexpr int parts_count = 5;
extern const PARTS_ENTRY parts_table[parts_count];

// Shown frames of start-up: title, one waveform per bank pattern, sizes screen.
inline constexpr int parts_startup_frames = 1 + 96 + 1;

// A stretch of shown frames: the number of its first (from 1) and how many it has.
struct PARTS_SPAN {
  int first;
  int count;
};

inline constexpr PARTS_SPAN parts_startup_span = {1, parts_startup_frames};
// Part `part` in the first cycle, from the first frame of its fade-out to its last frame.
PARTS_SPAN parts_span(int part);
// The last shown frame of the first cycle; a run without skips repeats the cycle after start-up.
int parts_cycle_frames();
// The last shown frame of the cycle that shown frame `frame` is in (start-up counts to the first).
int parts_cycle_end(int frame);
// The shown-frame number that `text` names: a frame number from 1, or a part's letter (A to E, either
// case) for the first frame of its fade-out in the first cycle, with the cycle's number after it
// for a later cycle ("B2": part B of the second cycle). 0 when it names no frame up to 1 000 000 000.
int parts_named_frame(const char* text);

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

// The part's switch presets, then its start routine.
void parts_start(const PARTS_ENTRY& part);
// Start routine, fade-out, at most `frames` frames, end routine; a quit request ends the loop
// at once.
void parts_run(const PARTS_ENTRY& part);
// Part runs begun so far, counted by parts_run (0 during start-up): the part on screen is
// parts_table[(parts_begun - 1) % parts_count].
extern int parts_begun;
// Composites the frame, reads and handles one key, then either takes a pending skip or quit
// request (true: the part ends now, unmeasured) or measures the frame and sleeps the rest of
// its period (false).
bool parts_end_frame();
