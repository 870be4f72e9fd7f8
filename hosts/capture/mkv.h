// A Matroska stream of raw pictures and sound, for ffmpeg to read on a pipe: an uncompressed
// video track of 24-bit pictures (red, green, blue, rows top-down) and a 44 100 Hz mono 16-bit
// PCM track, millisecond timestamps, one cluster per picture with its time on screen and one
// per block of sound.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The stream's start: header, segment of unknown length, info, the two tracks. Pictures
// usually last frame_ms (ffmpeg takes the frame rate from it, and the last picture's time).
std::vector<unsigned char> mkv_header(int width, int height, uint64_t frame_ms);
// What goes before a picture of `size` bytes shown at `ms` for `duration` ms.
std::vector<unsigned char> mkv_picture_head(uint64_t ms, uint64_t duration, size_t size);
// What goes before `size` bytes of sound (little-endian samples) starting at `ms`.
std::vector<unsigned char> mkv_sound_head(uint64_t ms, size_t size);
