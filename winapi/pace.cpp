// The live back ends' clock: virtual time, paced to real time.
#include "winapi/pace.h"

#include <algorithm>
#include <utility>

namespace {

double (*real_now)() = nullptr;
uint64_t virtual_ms = 0;
bool tied = false;    // origin is set
double origin = 0;    // the real time of virtual time 0
bool behind = false;  // catching up: frames are not shown
double last_lag = 0;  // how late the last sleep was
bool owed = false;    // the last frame was not shown

double now() { return real_now ? real_now() : 0; }

void tie() {
  if (tied) return;
  origin = now() - static_cast<double>(virtual_ms);
  tied = true;
}

}  // namespace

void pace_start(double (*clock)()) {
  real_now = clock;
  virtual_ms = 0;
  tied = false;
  origin = 0;
  behind = false;
  last_lag = 0;
  owed = false;
}

DWORD pace_ticks() { return static_cast<DWORD>(virtual_ms); }

double pace_sleep(DWORD ms) {
  tie();
  virtual_ms += ms;
  const double t = now();
  const double due = origin + static_cast<double>(virtual_ms);
  const double lag = t - due;
  if (lag > pace_stall_ms || (behind && lag >= last_lag)) {
    // Catching up would take too long or never end: go on from here.
    origin += lag;
    behind = false;
    last_lag = 0;
    return t;
  }
  // Behind by more than a little: catch up unseen until a sleep is on time again.
  behind = behind ? lag > 0 : lag > pace_late_ms;
  last_lag = lag;
  return due;
}

bool pace_shows() {
  tie();
  owed = behind;
  return !behind;
}

bool pace_owes_frame() { return std::exchange(owed, false); }

void pace_unpaced(double ms) {
  if (tied && ms > 0) origin += ms;
}

size_t pace_sound_start(const WINAPI_SOUND& sound) {
  const size_t frame_bytes = static_cast<size_t>(sound.channels) * (sound.bits / 8);
  const size_t frames = frame_bytes ? sound.data_size / frame_bytes : 0;
  const double late = tied ? std::max(0.0, now() - origin - static_cast<double>(virtual_ms)) : 0;
  const uint64_t start = sound.start_frame + static_cast<uint64_t>(late * sound.rate / 1000);
  if (frames == 0) return 0;
  return static_cast<size_t>(sound.loop ? start % frames : std::min<uint64_t>(start, frames));
}
