// The fast-forward: a host that stands in for the back end's clock, sound and input until the
// frame that hands over, and a frame gate that skips the frames before it.
#include "winapi/forward.h"

#include <cstdint>
#include <vector>

namespace {

// A running fast-forward: the frame that ends it (0: none runs), its clock and the sound that
// would be playing.
struct FastForward {
  int frame;
  FORWARD_PROGRESS progress;
  bool ending;                       // the progress callback asked to hand over at the next frame
  DWORD origin;                      // the clock at the start
  uint64_t ran;                      // the virtual time run so far, in full
  std::vector<unsigned char> image;  // empty: silent
  bool loop;
  uint64_t start;  // when it was played, as the virtual time run until then
};

const WINAPI_HOST* real = nullptr;
FastForward forward = {};
FORWARD_SKIPPED skipped = {};

// Ends the fast-forward: the host's clock takes over where the virtual one is, and the current
// sound plays from the sample it has reached. Sample n of the clock sounds n * 1000 / rate ms
// after its start, as on the headless back end, whose clock starts at 0.
void take_over() {
  forward.frame = 0;
  winapi_gate_frames(nullptr);
  skipped.ms = forward.ran - static_cast<DWORD>(real->ticks() - forward.origin);
  WINAPI_SOUND s;
  if (forward.image.empty() || !winapi_parse_wave(forward.image.data(), forward.image.size(), &s)) return;
  const size_t frames = s.data_size / (static_cast<size_t>(s.channels) * (s.bits / 8));
  const uint64_t reached = forward.ran * s.rate / 1000 - forward.start * s.rate / 1000;
  if (frames == 0 || (!forward.loop && reached >= frames)) return;
  s.loop = forward.loop;
  s.start_frame = static_cast<size_t>(reached % frames);
  --skipped.plays;
  real->play(s);
}

// The frame gate: skips every frame before the one that hands over.
bool shows_frame() {
  const int target = forward.frame - 1;
  if (forward.ending || skipped.frames >= target) {
    take_over();
    return true;
  }
  ++skipped.frames;
  if (forward.progress && (skipped.frames % forward_progress_frames == 0 || skipped.frames == target))
    forward.ending = !forward.progress(skipped.frames, target);
  return false;
}

void present(const uint32_t* pixels, int width, int height) { real->present(pixels, width, height); }

void window(HWND w, const char* title, int client_width, int client_height, bool visible) {
  real->window(w, title, client_width, client_height, visible);
}

void pump() {
  if (!forward.frame) real->pump();
}

DWORD ticks() { return static_cast<DWORD>(forward.frame ? forward.origin + forward.ran : real->ticks() + skipped.ms); }

void sleep(DWORD ms) {
  if (forward.frame) {
    forward.ran += ms;
  } else {
    real->sleep(ms);
  }
}

void play(const WINAPI_SOUND& s) {
  if (!forward.frame) {
    real->play(s);
    return;
  }
  forward.image.assign(s.image, s.image + s.image_size);
  forward.loop = s.loop;
  forward.start = forward.ran;
  ++skipped.plays;
}

void stop() {
  if (forward.frame)
    forward.image.clear();
  else
    real->stop();
}

bool pointer(int* x, int* y) { return !forward.frame && real->pointer(x, y); }

int buttons() { return forward.frame ? 0 : real->buttons(); }

void cursor(bool shown) { real->cursor(shown); }

void wait(DWORD ms) {
  if (!forward.frame) real->wait(ms);
}

const WINAPI_HOST forward_host = {present, window, pump, ticks, sleep, play, stop, pointer, buttons, cursor, wait};

}  // namespace

const WINAPI_HOST* forward_wrap(const WINAPI_HOST* host) {
  real = host;
  forward = {};
  skipped = {};
  winapi_gate_frames(nullptr);
  return &forward_host;
}

void forward_start(int frame, FORWARD_PROGRESS progress) {
  forward = {};
  skipped = {};
  winapi_gate_frames(nullptr);
  if (frame <= 1 || !real) return;
  forward.frame = frame;
  forward.progress = progress;
  forward.origin = real->ticks();
  winapi_gate_frames(shows_frame);
}

bool forward_running() { return forward.frame != 0; }
const FORWARD_SKIPPED& forward_skipped() { return skipped; }
