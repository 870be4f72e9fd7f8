// A 44 100 Hz mono 16-bit WAV file written as its samples come, with a true header at the end:
// plain RIFF/WAVE, or RF64 (the 64-bit form) when the data outgrows what a RIFF header counts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "hosts/files/outfile.h"

struct WAVFILE {
  OUTFILE out;
  uint64_t samples;     // written so far
  uint64_t riff_limit;  // the most data bytes a plain header takes (4 GiB less the header)
  bool failed;          // a write failed
};

inline constexpr uint64_t wavfile_riff_limit = 0xFFFFFFFFu - 36;

// Starts the file (see outfile_open; a device or pipe is refused, as the header comes last);
// riff_limit is lowered only by tests.
bool wavfile_open(WAVFILE* wav, const std::string& path, uint64_t riff_limit = wavfile_riff_limit);
bool wavfile_write(WAVFILE* wav, const int16_t* samples, size_t count);
// Writes the header and puts the file in place: false when anything failed (nothing is left).
bool wavfile_commit(WAVFILE* wav);
void wavfile_discard(WAVFILE* wav);
