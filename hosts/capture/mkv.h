// A Matroska stream of raw pictures, for ffmpeg to read on a pipe: one uncompressed video track
// of 24-bit pictures (red, green, blue, rows top-down), millisecond timestamps, one cluster per
// picture with its time on screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The stream's start: header, segment of unknown length, info, the one track.
std::vector<unsigned char> mkv_header(int width, int height);
// What goes before a picture of `size` bytes shown at `ms` for `duration` ms.
std::vector<unsigned char> mkv_picture_head(uint64_t ms, uint64_t duration, size_t size);
