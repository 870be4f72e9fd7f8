/*
 * Decodes each sound to the device's format up front, so that the callback only has to copy bytes,
 * loop and scale them. The callback runs on SDL's audio thread and shares the sound data,
 * position, loop flag and volume with the functions below, which change them under the device
 * lock. sdl_audio_open comes first; without a device, plays and stops return at once, while the
 * volume settings still change.
 */
#include "hosts/sdl/sdl_audio.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The listener's volume on what the device plays (signed 16-bit): the demo's sound is untouched.
void apply_volume(const SDLHOST* host, Uint8* stream, size_t length) {
  if (host->volume == 100 && !host->muted) return;
  const int gain = host->muted ? 0 : host->volume;
  // The bound leaves out an odd last byte. The samples go through memcpy because a byte stream
  // promises no alignment. With a gain of at most 100 the result fits: 32767 at 50 % gives 16383.
  for (size_t i = 0; i + 1 < length; i += 2) {
    Sint16 sample;
    std::memcpy(&sample, stream + i, 2);
    sample = static_cast<Sint16>(sample * gain / 100);
    std::memcpy(stream + i, &sample, 2);
  }
}

void fill(SDLHOST* host, Uint8* stream, size_t want) {
  size_t at = 0;
  while (at < want) {
    if (host->sound_position >= host->sound_data.size()) {
      // The test for empty data keeps a looping sound without samples from spinning here forever.
      if (host->sound_loop && !host->sound_data.empty()) {
        host->sound_position = 0;
      } else {
        std::memset(stream + at, host->device_format.silence, want - at);
        return;
      }
    }
    const size_t n = std::min(want - at, host->sound_data.size() - host->sound_position);
    std::memcpy(stream + at, host->sound_data.data() + host->sound_position, n);
    at += n;
    host->sound_position += n;
  }
}

void audio_callback(void* data, Uint8* stream, int length) {
  SDLHOST* host = static_cast<SDLHOST*>(data);
  fill(host, stream, static_cast<size_t>(length));
  apply_volume(host, stream, static_cast<size_t>(length));
}

// Says what the listener now hears.
void say_volume(const SDLHOST* host) {
  const char* silent = host->audio ? "" : " (running silent)";
  if (host->muted)
    std::fprintf(stderr, "zelt4027: sound off, volume %d %%%s\n", host->volume, silent);
  else
    std::fprintf(stderr, "zelt4027: volume %d %%%s\n", host->volume, silent);
}

}  // namespace

void sdl_audio_open(SDLHOST* host) {
  if (!host->sound_wanted) return;
  if (quietly([] { return SDL_InitSubSystem(SDL_INIT_AUDIO); }) != 0) {
    std::fprintf(stderr, "zelt4027: no audio (%s); running silent\n", SDL_GetError());
    return;
  }
  SDL_AudioSpec want = {};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = audio_callback;
  want.userdata = host;
  // The 0 allows no change of format: SDL converts for the hardware itself, and the callback gets
  // the signed 16-bit samples that apply_volume reads.
  host->audio = quietly([&] { return SDL_OpenAudioDevice(nullptr, 0, &want, &host->device_format, 0); });
  if (!host->audio) {
    std::fprintf(stderr, "zelt4027: no audio device (%s); running silent\n", SDL_GetError());
    return;
  }
  // SDL opens a device paused; the callback runs from here on and writes silence until a sound is
  // set.
  SDL_PauseAudioDevice(host->audio, 0);
}

void sdl_audio_mute(SDLHOST* host) {
  if (host->audio) SDL_LockAudioDevice(host->audio);
  host->muted = !host->muted;
  if (host->audio) SDL_UnlockAudioDevice(host->audio);
  say_volume(host);
}

void sdl_audio_volume(SDLHOST* host, int step) {
  if (host->audio) SDL_LockAudioDevice(host->audio);
  // Whole tens between 0 and 100: 55 and a step of 10 give 65, rounded down to 60.
  host->volume = std::clamp((host->volume + step) / 10 * 10, 0, 100);
  host->muted = false;
  if (host->audio) SDL_UnlockAudioDevice(host->audio);
  say_volume(host);
}

void sdl_audio_close(SDLHOST* host) {
  if (host->audio) SDL_CloseAudioDevice(host->audio);
}

void sdl_audio_stop(SDLHOST* host) {
  if (!host->audio) return;
  SDL_LockAudioDevice(host->audio);
  // With no data left, fill writes silence; the device itself keeps running.
  host->sound_data.clear();
  host->sound_position = 0;
  SDL_UnlockAudioDevice(host->audio);
}

void sdl_audio_play(SDLHOST* host, const WINAPI_SOUND& s) {
  if (!host->audio || host->quit_asked) return;  // the demo is ending: no sound starts any more
  SDL_AudioSpec wav_format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(s.image, static_cast<int>(s.image_size));
  // The 1 makes SDL close rw, also on failure. An image that cannot be loaded still ends the sound
  // before it.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav_format, &buffer, &length)) {
    sdl_audio_stop(host);
    return;
  }
  const SDL_AudioSpec& device = host->device_format;
  const size_t wav_frame_bytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(wav_format.format) / 8) * wav_format.channels;
  const size_t wav_frames = wav_frame_bytes ? length / wav_frame_bytes : 0;
  std::vector<Uint8> converted;
  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, wav_format.format, wav_format.channels, wav_format.freq, device.format,
                                       device.channels, device.freq);
  // Above 0 a conversion is needed, 0 means the formats already match, and below 0 none is
  // possible: converted then stays empty and the sound is silent.
  if (needed > 0) {
    // SDL converts in place and may need len_mult times the input on the way; len_cvt is the size
    // that remains.
    converted.resize(static_cast<size_t>(length) * cvt.len_mult);
    std::memcpy(converted.data(), buffer, length);
    cvt.buf = converted.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) == 0) {
      converted.resize(static_cast<size_t>(cvt.len_cvt));
    } else {
      converted.clear();
    }
  } else if (needed == 0) {
    converted.assign(buffer, buffer + length);
  }
  SDL_FreeWAV(buffer);
  // The sample frame to begin with, at the device's rate.
  const size_t frame_bytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(device.format) / 8) * device.channels;
  const size_t frames = frame_bytes ? converted.size() / frame_bytes : 0;
  // start_frame counts frames of the WAV, so it is scaled by the lengths: frame 11025 of 22050,
  // converted to 44100 frames, starts at 22050.
  const size_t start = wav_frames ? static_cast<size_t>(static_cast<uint64_t>(s.start_frame) * frames / wav_frames) : 0;
  // Decoding is done before the lock, so the audio thread waits for little more than a swap. The
  // old samples are freed with converted, after the unlock.
  SDL_LockAudioDevice(host->audio);
  host->sound_data.swap(converted);
  // A start past the end is held at the end, where a looping sound begins again and any other is
  // silent.
  host->sound_position = std::min(start, frames) * frame_bytes;
  host->sound_loop = s.loop;
  SDL_UnlockAudioDevice(host->audio);
}
