// The jump: a program that begins at a later shown frame runs the demo unseen and unheard up
// to it, draws of those frames only what can still show, and hands over there as a run from
// the start shows it. Every host installs its back end and starts its jump here, with its
// own needs.
#pragma once

#include "winapi/forward.h"
#include "winapi/host.h"

// What a host does while its jump runs.
struct JUMP_NEEDS {
  // How far it got: `done` of the `target` frames before the jump's frame ran unseen. Called
  // every few frames and after the last, until it returns true: that asks to end the jump
  // early, once the frames before the one it then ends at are drawn.
  bool (*progress)(int done, int target);
  // A jump that was asked to end early ends after `done` unseen frames (null: not told).
  void (*ended)(int done);
};

// Installs the back end (winapi_start), wrapped so that a jump can run on it; none runs.
inline void jump_install(const WINAPI_HOST* backend) { winapi_start(forward_wrap(backend)); }

// Jumps to shown frame `frame` (counted from 1; up to 1: none) on the back end installed last.
void jump_start(int frame, const JUMP_NEEDS& needs);
inline bool jump_running() { return forward_running(); }

// What the jump left unseen so far: a back end that counts frames, plays or time from the
// start of the run adds these.
inline const FORWARD_SKIPPED& jump_skipped() { return forward_skipped(); }
