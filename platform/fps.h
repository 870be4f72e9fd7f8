// Frame clock: measures each frame from the tick counter and sleeps the rest of the period.
#pragma once
#include <cstdint>

#include "core/info.h"

struct FPS {
  int32_t target;     // frames per second wanted (25 or 50)
  int32_t measured;   // 1 000 000 / elapsed of the last measured frame
  int32_t shown;      // target when the last frame fitted its period, else measured
  int32_t remaining;  // microseconds left of the period when fps_wait ran
  int32_t reserved0;
  int32_t reserved1;
  double start;    // microseconds at fps_start
  double end;      // microseconds at fps_measure
  double elapsed;  // end - start in whole microseconds, at least 1
  int32_t frames;  // frames measured since creation
  int32_t reserved2;
};

extern const INFO fps_info;

FPS* fps_new();
void fps_free(FPS** owner);
double fps_time_us();        // the tick counter in microseconds
void fps_sleep(int32_t ms);  // sleeps ms milliseconds (nothing when ms < 0)
void fps_start(FPS* fps);
void fps_measure(FPS* fps);
void fps_wait(FPS* fps);
void fps_error();
