#include "hosts/jump/jump.h"

#include "demo/parts.h"

namespace {

JUMP_NEEDS needs = {};
int seen = 1;         // the frame the jump hands over at
bool ending = false;  // the host asked to end early

bool on_progress(int done, int target) {
  if (!ending) ending = needs.progress(done, target);
  const bool going = parts_unseen_progress(seen, done, forward_progress_frames, ending);
  if (!going && ending && needs.ended) needs.ended(done);
  return going;
}

}  // namespace

void jump_start(int frame, const JUMP_NEEDS& host_needs) {
  needs = host_needs;
  seen = frame;
  ending = false;
  forward_start(frame, on_progress);
}
