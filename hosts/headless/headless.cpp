#include "hosts/headless/headless.h"

#include <map>
#include <utility>

#include "hosts/headless/mixdown.h"
#include "winapi/forward.h"

namespace {

const HEADLESS_LISTENER* listener = nullptr;
uint64_t now = 0;
int presented = 0;
int stop_after = 0;
bool stopped = false;  // the run is over: nothing more is shown, played or timed
bool stalled = false;
std::vector<HEADLESS_SOUND> sounds;
int playing = -1;
std::multimap<int, UINT> script;
bool pointer_over = false;
int pointer_x = 0, pointer_y = 0;
int buttons = 0;
bool keep_sounds = true;
bool feed_pauses = false;

// The virtual clock and the shown frames: the host's plus what a fast-forward skipped.
uint64_t clock_now() { return now + forward_skipped().ms; }
int frames_shown() { return forward_skipped().frames + presented; }

// Posts the first key of the script.
void post_next_key() {
  const UINT vk = script.begin()->second;
  script.erase(script.begin());
  winapi_post_key(vk);
  if (listener && listener->key) listener->key(vk, clock_now());
}

void post_script() {
  while (!script.empty() && script.begin()->first <= frames_shown() && winapi_main_window()) post_next_key();
}

// Ends the run: the demo sees the quit message at its next pump.
void stop_run() {
  stopped = true;
  PostQuitMessage(0);
}

void present(const uint32_t* pixels, int width, int height) {
  if (stopped) return;
  ++presented;
  const int frames = frames_shown();
  if (listener && listener->frame) listener->frame(frames, pixels, width, height, clock_now());
  if (!stopped && stop_after > 0 && frames >= stop_after) stop_run();
  if (!stopped) post_script();
}

void window(HWND, const char*, int, int, bool) {}

void pump() {
  if (!stopped) post_script();  // keys of frame 0, before anything was shown
}

// The demo waits in its pause loop, where no frame is shown that could release a key.
void wait(DWORD) {
  if (stopped || !feed_pauses || !winapi_main_window()) return;
  if (script.empty()) {
    stalled = true;
    if (listener && listener->stalled) listener->stalled(frames_shown(), clock_now());
    stop_run();
    return;
  }
  post_next_key();
}

DWORD ticks() { return static_cast<DWORD>(now); }

void sleep(DWORD ms) {
  if (stopped) return;
  if (listener && listener->sleep) listener->sleep(clock_now(), ms);
  now += ms;
}

void play(const WINAPI_SOUND& s) {
  if (stopped) return;
  HEADLESS_SOUND h;
  h.ms = clock_now();
  h.stop = false;
  h.loop = s.loop;
  h.start = static_cast<size_t>(static_cast<uint64_t>(s.start_frame) * 44100 / s.rate);
  h.image.assign(s.image, s.image + s.image_size);
  h.pcm = headless_pcm(s);
  sounds.push_back(std::move(h));
  playing = static_cast<int>(sounds.size()) - 1;
  if (listener && listener->play) {
    int number = forward_skipped().plays;
    for (const auto& e : sounds) number += e.stop ? 0 : 1;
    listener->play(number, sounds.back());
  }
  if (!keep_sounds) {
    std::vector<unsigned char>().swap(sounds.back().image);
    std::vector<int16_t>().swap(sounds.back().pcm);
  }
}

void stop() {
  if (stopped) return;
  HEADLESS_SOUND h;
  h.ms = clock_now();
  h.stop = true;
  h.loop = false;
  h.start = 0;
  sounds.push_back(std::move(h));
  playing = -1;
  if (listener && listener->stop) listener->stop(clock_now());
}

bool pointer(int* x, int* y) {
  *x = pointer_x;
  *y = pointer_y;
  return pointer_over;
}

int get_buttons() { return buttons; }

void cursor(bool) {}

const WINAPI_HOST headless_host = {present, window, pump, ticks, sleep, play, stop, pointer, get_buttons, cursor, wait};

}  // namespace

void headless_start(const HEADLESS_LISTENER* l) {
  listener = l;
  now = 0;
  presented = 0;
  stop_after = 0;
  stopped = false;
  stalled = false;
  sounds.clear();
  playing = -1;
  script.clear();
  pointer_over = false;
  buttons = 0;
  keep_sounds = true;
  feed_pauses = false;
  winapi_start(forward_wrap(&headless_host));
}

void headless_fast_forward(int frame, FORWARD_PROGRESS progress) { forward_start(frame, progress); }

uint64_t headless_now() { return clock_now(); }
void headless_set_clock(uint64_t ms) { now = ms; }
int headless_frames_shown() { return frames_shown(); }
bool headless_stalled() { return stalled; }
const std::vector<HEADLESS_SOUND>& headless_sounds() { return sounds; }
int headless_playing() { return playing; }
void headless_key_after(int frame, UINT vk) { script.emplace(frame, vk); }

void headless_set_pointer(int x, int y) {
  pointer_over = true;
  pointer_x = x;
  pointer_y = y;
}

void headless_pointer_away() { pointer_over = false; }
void headless_set_buttons(int b) { buttons = b; }
void headless_keep_sounds(bool on) { keep_sounds = on; }
void headless_feed_pauses(bool on) { feed_pauses = on; }
void headless_stop_after(int frame) {
  stop_after = frame;
  if (frame > 0 && frames_shown() >= frame && !stopped) stop_run();
}

std::vector<int16_t> headless_pcm(const WINAPI_SOUND& s) {
  std::vector<int16_t> out;
  const size_t frame_bytes = static_cast<size_t>(s.channels) * (s.bits / 8);
  if (!s.data || frame_bytes == 0 || s.rate <= 0) return out;
  const size_t in_frames = s.data_size / frame_bytes;
  const size_t out_frames = static_cast<size_t>(static_cast<uint64_t>(in_frames) * 44100 / s.rate);
  out.resize(out_frames);
  for (size_t i = 0; i < out_frames; ++i) {
    const size_t j = static_cast<size_t>(static_cast<uint64_t>(i) * s.rate / 44100);
    const unsigned char* p = s.data + j * frame_bytes;
    int sum = 0;
    for (int c = 0; c < s.channels; ++c) {
      if (s.bits == 16) {
        sum += static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
        p += 2;
      } else {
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
  for (const HEADLESS_SOUND& s : sounds) {
    if (s.ms >= end_ms) break;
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
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
  }
  if (name.empty() || name.size() > 3) return 0;
  UINT v = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + static_cast<UINT>(c - '0');
  }
  return v >= 1 && v <= 254 ? v : 0;
}
