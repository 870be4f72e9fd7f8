// Pacing of a live back end: the demo's tick count is the capture tool's virtual clock (it moves
// only when the demo sleeps), and a sleep ends when real time reaches it. Every frame is then
// shown at the time the capture tool gives it, counted from the first frame shown, without
// drift, for as long as the machine keeps up. The back end calls these from its callbacks.
#pragma once
#include <cstdint>

#include "winapi/host.h"
#include "winapi/winapi.h"

// A sleep that finds real time this far past its end catches up unseen: the frames are drawn
// but not shown until a sleep ends on time again, so picture and music meet where they would
// have been.
constexpr double pace_late_ms = 40;
// Further behind than this (a long stall, a suspended machine), or when the frames drawn unseen
// do not gain on real time (a machine too slow for the rate), the timeline moves on from now.
constexpr double pace_stall_ms = 1000;

// Starts the clock at 0 on `now`: the back end's real time in milliseconds, monotonic (it may
// stand still while the back end holds the demo). The timeline is tied to real time by the
// first frame shown or the first sleep, whichever comes first.
void pace_start(double (*now)());
DWORD pace_ticks();  // the virtual clock, wrapping at 32 bits as GetTickCount does
// Advances the virtual clock by ms and returns the real time at which the sleep ends; when
// that has passed, there is nothing to wait for.
double pace_sleep(DWORD ms);
// A frame is about to be shown: false while the timeline catches up (skip presenting it).
bool pace_shows();
// The demo's pause loop is about to wait: true, once, when the last frame was not shown. The
// back end then shows the client area, as the demo may stop on that frame.
bool pace_owes_frame();
// Real time that is no part of the timeline (the demo's pause loop waited that long).
void pace_unpaced(double ms);
// The sample frame that a sound played now begins with, so that it is heard where the timeline
// has it: its own start, and as far into it as real time is past the virtual clock's moment
// (round a loop; the end of a sound that would be over).
size_t pace_sound_start(const WINAPI_SOUND& sound);
