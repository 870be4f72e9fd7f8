// Writing pictures as PNG files (libpng), never leaving a partial file under the final name.
#pragma once
#include <cstdint>
#include <string>

// Writes width x height pixels (0x00RRGGBB, top row first) as an 8-bit RGB PNG at path.
// The file is written under a new temporary name in the same folder (created exclusively)
// and renamed to path when complete; false on any failure, leaving nothing behind.
bool png_file_write(const std::string& path, const uint32_t* pixels, int width, int height);
