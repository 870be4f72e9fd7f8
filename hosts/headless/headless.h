// The headless back end: a virtual clock, scripted input and a record of every frame and sound.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "winapi/host.h"

struct HEADLESS_SOUND {
  uint64_t ms;  // virtual time of the PlaySoundA call
  bool stop;    // a stop request (no image)
  bool loop;
  size_t start;                      // the first sample heard: 0, or where a fast-forward's sound had come to
  std::vector<unsigned char> image;  // the RIFF image as handed over
  std::vector<int16_t> pcm;          // its sound as 44 100 Hz mono 16-bit
};

// Optional observers, called as the events happen. Their times are the virtual clock in full,
// 64 bits: the demo's GetTickCount is its low 32 bits and wraps as on Windows.
struct HEADLESS_LISTENER {
  void (*frame)(int number, const uint32_t* pixels, int width, int height, uint64_t ms);
  void (*play)(int number, const HEADLESS_SOUND& sound);
  void (*stop)(uint64_t ms);
  void (*key)(UINT vk, uint64_t ms);
  void (*sleep)(uint64_t ms_before, DWORD ms);
  // The demo waits in its pause loop and no scripted key is left to end the pause.
  void (*stalled)(int frames_shown, uint64_t ms);
};

// Installs the back end (jump_install) with the clock at 0, no frames, no sounds, no script.
// After a jump, the frames, sounds and times it records are numbered and timed as in a run
// from the start.
void headless_start(const HEADLESS_LISTENER* listener = nullptr);

uint64_t headless_now();  // the virtual clock in full: the demo's GetTickCount is its low 32 bits
void headless_set_clock(uint64_t ms);
int headless_frames_shown();
const std::vector<HEADLESS_SOUND>& headless_sounds();  // every play and stop, in order
int headless_playing();                                // index into headless_sounds() of what plays now, -1 when silent

// Script: after shown frame `frame` (0: before the first), a WM_KEYDOWN of vk waits for the next pump.
void headless_key_after(int frame, UINT vk);
// Pointer at client coordinates, or away from the window (the default).
void headless_set_pointer(int x, int y);
void headless_pointer_away();
void headless_set_buttons(int buttons);
// Keeps every played image and its sound for headless_sounds() and headless_soundtrack()
// (the default); off, a sound's image and samples are dropped once the listener has seen it.
void headless_keep_sounds(bool on);
// While on, a demo that waits in its pause loop gets the next scripted key at once: no frame
// can be shown to release it. With no key left, the stalled listener runs and the run ends.
void headless_feed_pauses(bool on);
// Ends the run right after shown frame `frame` (0: never), or at once when that frame has been
// shown: a quit message ends the demo at its next pump, and nothing it shows, plays or sleeps
// after that is recorded.
void headless_stop_after(int frame);
// Whether the run ended in a pause that no scripted key was left to end.
bool headless_stalled();

// The soundtrack as heard from virtual time 0 to end_ms: each sound from its start (its first
// sample, or the one a fast-forward had reached) until the next play or stop, looping when it
// was played in a loop.
std::vector<int16_t> headless_soundtrack(uint64_t end_ms);
// The sound of a RIFF/WAVE image as 44 100 Hz mono 16-bit (nearest sample, channels averaged).
std::vector<int16_t> headless_pcm(const WINAPI_SOUND& sound);
// Parses a key name: one character, SPACE, ESC, or a virtual-key number; 0 when invalid.
UINT headless_key_code(const std::string& name);
