/*
 * Manages the record that owns a sound, its file and its name, and writes the fixed header of the
 * WAV image. A sample handed to sam_set_sample is freed by sam_free, so the caller must not free
 * it as well.
 */
#include "audio/sam.h"

#include <cstdlib>
#include <cstring>

#include "core/sample.h"

const unsigned char sam_debug = 0;

void sam_error() {
  if (sam_debug) std::fputs("SAM error.\n", stdout);
}

SAM* sam_new() {
  // The zero fill makes the pointers null, which the tests in sam_free rely on.
  SAM* sam = static_cast<SAM*>(std::calloc(1, sizeof(SAM)));
  if (!sam) {
    sam_error();
    std::exit(-1);
  }
  return sam;
}

void sam_set_sample(SAM* sam, SAMPLE* sample) {
  if (!sam || !sample) {
    sam_error();
    return;
  }
  sam->sample = sample;
}

void sam_free(SAM** owner) {
  if (!owner || !*owner) {
    sam_error();
    return;
  }
  SAM* sam = *owner;
  if (sam->file) std::fclose(sam->file);
  std::free(sam->name);
  if (sam->sample) sample_free(&sam->sample);
  std::free(sam);
  *owner = nullptr;
}

namespace {

// Stores the low byte first whatever the host's byte order: 44100 (0xAC44) becomes 44 AC 00 00.
void put32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

void put16(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

}  // namespace

void sam_wav_header(unsigned char* image) {
  if (!image) {
    sam_error();
    return;
  }
  const uint32_t data_bytes = 2 * sam_wav_samples;
  std::memcpy(image + 0, "RIFF", 4);
  put32(image + 4, sam_wav_size - 8);
  std::memcpy(image + 8, "WAVE", 4);
  std::memcpy(image + 12, "fmt ", 4);
  put32(image + 16, 16);
  put16(image + 20, 1);  // PCM
  put16(image + 22, 1);  // mono
  put32(image + 24, sam_wav_rate);
  put32(image + 28, sam_wav_rate * 2);
  put16(image + 32, 2);
  put16(image + 34, 16);
  // This chunk's 8 + 12 bytes move "data" to offset 56, so the samples begin at 64, where
  // sam_wav_set and sam_wav_get expect them.
  std::memcpy(image + 36, "INFO", 4);
  put32(image + 40, 12);
  std::memcpy(image + 44, "ZELT4027 PCM", 12);
  std::memcpy(image + 56, "data", 4);
  put32(image + 60, data_bytes);
}
