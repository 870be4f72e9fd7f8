// Sample files and the in-memory WAV image.
//
// The WAV image is one second of 44 100 Hz mono signed 16-bit PCM in RIFF/WAVE form,
// 88 264 bytes: a 64-byte header (RIFF, "fmt ", a 12-byte "INFO" tag chunk, "data")
// followed by 44 100 little-endian samples.
#pragma once
#include <cstdint>
#include <cstdio>

struct SAMPLE;

struct SAM {
  SAMPLE* sample;   // the sound; null on creation
  char* name;       // file name (owned)
  std::FILE* file;  // open file while reading or writing
  int32_t channels;
  int32_t bits;      // 8, 16, 24 or 32
  char sign;         // 's' or 'u'
  char encoding;     // 'a'/'A' text, 'b'/'B' binary
  char byte_order;   // 'l' or 'm'
  int32_t position;  // read position in items
  char play_mode;    // 'l' or 'p': loops between loop_start and loop_end
  int32_t loop_start;
  int32_t loop_end;
};

extern const unsigned char sam_debug;

// Zero-filled record; when memory runs out the program ends with exit code -1.
SAM* sam_new();
// Holds the given sample (the previous one is neither freed nor kept); null arguments are refused.
void sam_set_sample(SAM* sam, SAMPLE* sample);
// Closes the file, frees the name, the sample it holds and the record; nulls *owner.
void sam_free(SAM** owner);
void sam_error();

// The WAV image.
inline constexpr int32_t sam_wav_rate = 44100;
inline constexpr int32_t sam_wav_samples = 44100;
inline constexpr int32_t sam_wav_header_size = 64;
inline constexpr int32_t sam_wav_size = sam_wav_header_size + 2 * sam_wav_samples;  // 88 264

// Writes the 64-byte header at the start of an image of sam_wav_size bytes.
void sam_wav_header(unsigned char* image);
// Stores sample point index (0..sam_wav_samples-1) as the low 16 bits of item, no clipping.
inline void sam_wav_set(unsigned char* image, int32_t index, int32_t item) {
  const uint32_t v = static_cast<uint32_t>(item);
  unsigned char* p = image + sam_wav_header_size + 2 * index;
  p[0] = static_cast<unsigned char>(v & 0xFF);
  p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
// The signed 16-bit sample point index of an image.
inline int32_t sam_wav_get(const unsigned char* image, int32_t index) {
  const unsigned char* p = image + sam_wav_header_size + 2 * index;
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
