// Fast-forward: a back end wrapped so that the demo runs unseen and unheard up to a given shown
// frame on a virtual clock, then plays on from there exactly as a run from the start does.
#pragma once
#include <cstdint>

#include "winapi/host.h"

// How often a fast-forward reports: after every this many skipped frames, and after the last.
constexpr int forward_progress_frames = 16;

// Called while a fast-forward runs: `done` of the `target` frames before the handover are
// skipped so far. Returning false ends it early: the next shown frame hands over, as the
// target would have.
using FORWARD_PROGRESS = bool (*)(int done, int target);

// What the fast-forward skipped so far (all 0 without one).
struct FORWARD_SKIPPED {
  int frames;  // shown frames that were not presented
  int plays;   // PlaySoundA plays that were not played (the sound taken over is not one of them)
  // What the clock runs ahead of the host's ticks, once handed over, in full: the demo's ticks
  // are the host's plus this, wrapping at 32 bits as GetTickCount does.
  uint64_t ms;
};

// The host to install with winapi_start: it passes everything on to `host` (not null), adding
// what a fast-forward ran ahead to its ticks. Ends any fast-forward.
const WINAPI_HOST* forward_wrap(const WINAPI_HOST* host);

// Until shown frame `frame` (counted from 1) is about to be shown, the demo runs on a virtual
// clock that starts at the host's ticks: GetTickCount reads it, Sleep advances it at once,
// frames are neither drawn into the client area nor presented, PlaySoundA and its stop are
// remembered instead of played, and the host's input is not read (no pump, no keys, the
// pointer away, no buttons, waits return at once). The frame that hands over (`frame`, or the
// one after `progress` said false): the clock goes on as the host's ticks plus the time the
// virtual clock ran ahead, the current sound plays from the sample it has reached, then the
// frame is drawn and presented. Everything the demo computes is what it computes on the
// headless back end's clock. A frame up to 1: none. Call after winapi_start of the wrapper,
// before the demo runs.
void forward_start(int frame, FORWARD_PROGRESS progress = nullptr);
bool forward_running();
const FORWARD_SKIPPED& forward_skipped();
