/*
 * Runs the demo without a window, a sound device or real time: its callbacks count frames, advance
 * a clock by the sleeps asked for, and log plays and stops in one shared state. The demo calls in
 * through the host table, while the program around it uses the headless_ functions. headless_start
 * clears the state, so scripted keys, pointer and settings must be given after it. Frame numbers,
 * times and play numbers handed out add what a jump skipped to the counts kept here. Once the run
 * is stopped, showing, playing and sleeping leave no trace.
 */
#include "hosts/headless/headless.h"

#include <map>
#include <utility>

#include "hosts/headless/mixdown.h"
#include "hosts/jump/jump.h"

namespace {

// The back end's state; headless_start resets it.
struct HEADLESS {
  const HEADLESS_LISTENER* listener;
  uint64_t now;    // the virtual clock, without what a jump ran unseen
  int presented;   // frames shown, without those a jump left unseen
  int stop_after;  // headless_stop_after
  bool stopped;    // the run is over: nothing more is shown, played or timed
  bool stalled;
  std::vector<HEADLESS_SOUND> sounds;
  int plays;         // the plays in sounds
  int playing = -1;  // index into sounds of what plays now
  // Keyed by the shown frame a key waits for; keys of the same frame keep the order they were
  // added in.
  std::multimap<int, UINT> script;
  bool pointer_over;
  int pointer_x, pointer_y;  // client coordinates, while pointer_over
  int buttons;
  bool keep_sounds = true;
  bool feed_pauses;
};

HEADLESS state = {};

// The virtual clock and the shown frames: the back end's plus what a jump left unseen.
uint64_t clock_now() { return state.now + jump_skipped().ms; }
int frames_shown() { return jump_skipped().frames + state.presented; }

// Posts the first key of the script.
void post_next_key() {
  // The script must not be empty, which both callers check first. The entry is gone before the
  // listener runs, so a listener may add keys of its own.
  const UINT vk = state.script.begin()->second;
  state.script.erase(state.script.begin());
  winapi_post_key(vk);
  if (state.listener && state.listener->key) state.listener->key(vk, clock_now());
}

void post_script() {
  // A jump can carry the count past several keys' frames at once, so everything due goes out, not
  // just the keys of this very frame. Without a main window the keys stay in the script.
  while (!state.script.empty() && state.script.begin()->first <= frames_shown() && winapi_main_window())
    post_next_key();
}

// Ends the run: the demo sees the quit message at its next pump.
void stop_run() {
  state.stopped = true;
  PostQuitMessage(0);
}

void present(const uint32_t* pixels, int width, int height) {
  if (state.stopped) return;
  ++state.presented;
  const int frames = frames_shown();
  if (state.listener && state.listener->frame) state.listener->frame(frames, pixels, width, height, clock_now());
  // The listener may have ended the run itself through headless_stop_after, so stopped is tested
  // again here, and once more before keys are posted.
  if (!state.stopped && state.stop_after > 0 && frames >= state.stop_after) stop_run();
  if (!state.stopped) post_script();
}

void window(HWND, const char*, int, int, bool) {}

void pump() {
  if (!state.stopped) post_script();  // keys of frame 0, before anything was shown
}

// The demo waits in its pause loop, where no frame is shown that could release a key.
void wait(DWORD) {
  if (state.stopped || !state.feed_pauses || !winapi_main_window()) return;
  if (state.script.empty()) {
    state.stalled = true;
    if (state.listener && state.listener->stalled) state.listener->stalled(frames_shown(), clock_now());
    stop_run();
    return;
  }
  // The key's frame is ignored: the frame count stands still in a pause, so a key set for a later
  // frame would never come due.
  post_next_key();
}

// Only the back end's own time, cut to 32 bits; what a jump skipped is not added here, unlike in
// clock_now.
DWORD ticks() { return static_cast<DWORD>(state.now); }

void sleep(DWORD ms) {
  if (state.stopped) return;
  if (state.listener && state.listener->sleep) state.listener->sleep(clock_now(), ms);
  state.now += ms;
}

void play(const WINAPI_SOUND& s) {
  if (state.stopped) return;
  HEADLESS_SOUND sound;
  sound.ms = clock_now();
  sound.stop = false;
  sound.loop = s.loop;
  // From the sound's rate to 44 100 Hz: frame 11025 at 22 050 Hz becomes sample 22050. The product
  // needs 64 bits, as frame 100000 already gives 4.41 billion.
  sound.start = static_cast<size_t>(static_cast<uint64_t>(s.start_frame) * 44100 / s.rate);
  sound.image.assign(s.image, s.image + s.image_size);
  sound.pcm = headless_pcm(s);
  state.sounds.push_back(std::move(sound));
  state.playing = static_cast<int>(state.sounds.size()) - 1;
  ++state.plays;
  // This number counts plays alone, those of the jump included. It is no index into sounds, which
  // holds the stops as well.
  if (state.listener && state.listener->play)
    state.listener->play(jump_skipped().plays + state.plays, state.sounds.back());
  // Swapping with an empty vector gives the memory back, which clear() need not do. The entry
  // itself stays, so indexes and times still hold.
  if (!state.keep_sounds) {
    std::vector<unsigned char>().swap(state.sounds.back().image);
    std::vector<int16_t>().swap(state.sounds.back().pcm);
  }
}

void stop() {
  if (state.stopped) return;
  HEADLESS_SOUND sound;
  sound.ms = clock_now();
  sound.stop = true;
  sound.loop = false;
  sound.start = 0;
  state.sounds.push_back(std::move(sound));
  state.playing = -1;
  if (state.listener && state.listener->stop) state.listener->stop(clock_now());
}

bool pointer(int* x, int* y) {
  *x = state.pointer_x;
  *y = state.pointer_y;
  return state.pointer_over;
}

int get_buttons() { return state.buttons; }

void cursor(bool) {}

// Filled by position, so the order must follow the members of WINAPI_HOST.
const WINAPI_HOST headless_host = {present, window, pump, ticks, sleep, play, stop, pointer, get_buttons, cursor, wait};

}  // namespace

void headless_start(const HEADLESS_LISTENER* listener) {
  // Also restores the defaults that are not zero: playing at -1 and keep_sounds on.
  state = {};
  state.listener = listener;
  jump_install(&headless_host);
}

uint64_t headless_now() { return clock_now(); }
void headless_set_clock(uint64_t ms) { state.now = ms; }
int headless_frames_shown() { return frames_shown(); }
bool headless_stalled() { return state.stalled; }
const std::vector<HEADLESS_SOUND>& headless_sounds() { return state.sounds; }
int headless_playing() { return state.playing; }
void headless_key_after(int frame, UINT vk) { state.script.emplace(frame, vk); }

void headless_set_pointer(int x, int y) {
  state.pointer_over = true;
  state.pointer_x = x;
  state.pointer_y = y;
}

void headless_pointer_away() { state.pointer_over = false; }
void headless_set_buttons(int b) { state.buttons = b; }
void headless_keep_sounds(bool on) { state.keep_sounds = on; }
void headless_feed_pauses(bool on) { state.feed_pauses = on; }
void headless_stop_after(int frame) {
  state.stop_after = frame;
  // A frame already shown does not pass through present again, so the run has to end here.
  if (frame > 0 && frames_shown() >= frame && !state.stopped) stop_run();
}

std::vector<int16_t> headless_pcm(const WINAPI_SOUND& s) {
  std::vector<int16_t> out;
  const size_t frame_bytes = static_cast<size_t>(s.channels) * (s.bits / 8);
  // Zero channels or fewer than 8 bits make frame_bytes 0, which would divide by zero below.
  if (!s.data || frame_bytes == 0 || s.rate <= 0) return out;
  const size_t in_frames = s.data_size / frame_bytes;
  const size_t out_frames = static_cast<size_t>(static_cast<uint64_t>(in_frames) * 44100 / s.rate);
  out.resize(out_frames);
  for (size_t i = 0; i < out_frames; ++i) {
    // Rounding down keeps j below in_frames. At 22 050 Hz, outputs 0 and 1 take source frame 0,
    // and outputs 2 and 3 take frame 1.
    const size_t j = static_cast<size_t>(static_cast<uint64_t>(i) * s.rate / 44100);
    const unsigned char* p = s.data + j * frame_bytes;
    int sum = 0;
    for (int c = 0; c < s.channels; ++c) {
      if (s.bits == 16) {
        sum += static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
        p += 2;
      } else {
        // 8-bit WAV samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255
        // becomes 32512.
        sum += (static_cast<int>(p[0]) - 128) * 256;
        p += 1;
      }
    }
    out[i] = static_cast<int16_t>(sum / s.channels);
  }
  return out;
}

std::vector<int16_t> headless_soundtrack(uint64_t end_ms) {
  std::vector<int16_t> out;
  const MIXDOWN_SINK append = [&out](const int16_t* samples, size_t count) {
    out.insert(out.end(), samples, samples + count);
  };
  MIXDOWN track;
  mixdown_start(&track);
  for (const HEADLESS_SOUND& s : state.sounds) {
    if (s.ms >= end_ms) break;
    // Empty samples mean silence to the mixdown, so a stop needs no call of its own. A play whose
    // samples were dropped is silent too.
    mixdown_play(&track, s.ms, s.stop ? std::vector<int16_t>() : s.pcm, s.loop, s.start, append);
  }
  mixdown_until(&track, end_ms, append);
  return out;
}

UINT headless_key_code(const std::string& name) {
  if (name == "SPACE") return VK_SPACE;
  if (name == "ESC") return VK_ESCAPE;
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    // Virtual-key codes of letters and digits equal their ASCII codes. A lone "5" is therefore the
    // 5 key (53), while "05" goes on to the number parser and gives 5.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
  }
  // Three digits at most, so v cannot overflow; "255" parses but is out of range and gives 0.
  if (name.empty() || name.size() > 3) return 0;
  UINT v = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + static_cast<UINT>(c - '0');
  }
  return v >= 1 && v <= 254 ? v : 0;
}
