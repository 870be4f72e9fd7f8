/*
 * Times the work between fps_start and fps_measure, then sleeps off the rest of the period in
 * fps_wait. The calls must come in that order, since each uses what the one before stored in the
 * FPS record. Readings move in whole tick-counter milliseconds.
 */
#include "platform/fps.h"

#include <cmath>
#include <cstdlib>

#include "core/wrap.h"
#include "platform/win32.h"

const INFO fps_info = {{"FPS     ", "20150522", info_author, "C       ", "CODE    "}};

namespace {

// A microsecond count as int32, saturating at the ends of the range.
int32_t whole_us(double us) {
  // Written as a negated test so that NaN is caught here too.
  if (!(us > -2147483648.0)) return INT32_MIN;
  if (us >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(us);
}

}  // namespace

void fps_error() {}

FPS* fps_new() { return static_cast<FPS*>(std::calloc(1, sizeof(FPS))); }

void fps_free(FPS** owner) {
  if (!owner || !*owner) return;
  std::free(*owner);
  *owner = nullptr;
}

double fps_time_us() { return static_cast<double>(static_cast<uint32_t>(GetTickCount())) * 1000.0; }

void fps_start(FPS* fps) {
  if (!fps) return;
  fps->start = fps_time_us();
}

void fps_measure(FPS* fps) {
  if (!fps) return;
  fps->frames = wrap_add(fps->frames, 1);
  fps->end = fps_time_us();
  fps->elapsed = std::trunc(fps->end - fps->start);
  // Two readings in one tick give 0; 1 keeps the division finite.
  if (!(fps->elapsed > 0)) fps->elapsed = 1.0;
  fps->measured = whole_us(1000000.0 / fps->elapsed);
}

void fps_sleep(int32_t ms) {
  if (ms >= 0) Sleep(static_cast<DWORD>(ms));
}

void fps_wait(FPS* fps) {
  if (!fps) return;
  // A target of 0 has no period: nothing is left to sleep.
  const int32_t period = fps->target != 0 ? 1000000 / fps->target : 0;
  fps->remaining = whole_us(static_cast<double>(period) - fps->elapsed);
  if (fps->remaining > 0) {
    // At target 50 and elapsed 4000, 16000 remain: 16 ms of sleep.
    fps_sleep(fps->remaining / 1000);
    fps->shown = fps->target;
  } else {
    fps->shown = fps->elapsed > 0 ? whole_us(1000000.0 / fps->elapsed) : 0;
  }
}
