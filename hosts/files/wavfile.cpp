#include "hosts/files/wavfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t plain_header = 44;
constexpr uint32_t rf64_header = 80;  // with the ds64 chunk of 28 bytes

struct HEADER {
  unsigned char bytes[rf64_header];
  uint32_t size;
};

void put(HEADER* h, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) h->bytes[h->size++] = static_cast<unsigned char>(v >> (8 * i));
}
void put(HEADER* h, const char* tag) {
  for (int i = 0; i < 4; ++i) h->bytes[h->size++] = static_cast<unsigned char>(tag[i]);
}

// The header for `data` bytes of samples: RF64 when rf64, with its sizes in the ds64 chunk.
HEADER header(uint64_t data, bool rf64) {
  HEADER h = {};
  put(&h, rf64 ? "RF64" : "RIFF");
  put(&h, rf64 ? 0xFFFFFFFFu : plain_header - 8 + data, 4);
  put(&h, "WAVE");
  if (rf64) {
    put(&h, "ds64");
    put(&h, 28, 4);
    put(&h, rf64_header - 8 + data, 8);
    put(&h, data, 8);
    put(&h, data / 2, 8);  // sample frames
    put(&h, 0, 4);         // no table
  }
  put(&h, "fmt ");
  put(&h, 16, 4);
  put(&h, 1, 2);  // PCM
  put(&h, 1, 2);  // mono
  put(&h, 44100, 4);
  put(&h, 88200, 4);
  put(&h, 2, 2);
  put(&h, 16, 2);
  put(&h, "data");
  put(&h, rf64 ? 0xFFFFFFFFu : data, 4);
  return h;
}

// Moves the `data` bytes of samples behind the plain header back to behind the longer RF64
// one, in place: from the end, a block at a time, so the file only grows by the difference.
bool shift_samples(std::FILE* f, uint64_t data) {
  constexpr uint64_t by = rf64_header - plain_header;
  std::vector<unsigned char> block(1 << 20);
  for (uint64_t left = data; left > 0;) {
    const uint64_t n = std::min<uint64_t>(left, block.size());
    left -= n;
    const auto from = static_cast<off_t>(plain_header + left);
    if (fseeko(f, from, SEEK_SET) != 0 || std::fread(block.data(), 1, n, f) != n ||
        fseeko(f, from + static_cast<off_t>(by), SEEK_SET) != 0 || std::fwrite(block.data(), 1, n, f) != n)
      return false;
  }
  return true;
}

}  // namespace

bool wavfile_open(WAVFILE* wav, const std::string& path, uint64_t riff_limit) {
  wav->samples = 0;
  wav->riff_limit = riff_limit;
  wav->failed = false;
  // The header is written last, in place: a device or pipe cannot take it.
  if (outfile_is_stream(path)) {
    errno = ESPIPE;
    return false;
  }
  if (!outfile_open(&wav->out, path)) return false;
  if (!outfile_write(&wav->out, header(0, false).bytes, plain_header)) {
    outfile_discard(&wav->out);
    return false;
  }
  return true;
}

bool wavfile_write(WAVFILE* wav, const int16_t* samples, size_t count) {
  if (wav->failed) return false;
  unsigned char bytes[8192];
  for (size_t done = 0; done < count && !wav->failed;) {
    const size_t n = std::min(count - done, sizeof bytes / 2);
    for (size_t i = 0; i < n; ++i) {
      const auto v = static_cast<uint16_t>(samples[done + i]);
      bytes[2 * i] = static_cast<unsigned char>(v);
      bytes[2 * i + 1] = static_cast<unsigned char>(v >> 8);
    }
    if (!outfile_write(&wav->out, bytes, 2 * n)) wav->failed = true;
    done += n;
  }
  wav->samples += count;
  return !wav->failed;
}

bool wavfile_commit(WAVFILE* wav) {
  const uint64_t data = 2 * wav->samples;
  std::FILE* f = wav->out.file;
  if (wav->failed || !f) {
    wavfile_discard(wav);
    return false;
  }
  // RF64 has a longer header: the samples move back behind it within the same file.
  const bool rf64 = data > wav->riff_limit;
  if (std::fflush(f) != 0 || (rf64 && !shift_samples(f, data)) || std::fseek(f, 0, SEEK_SET) != 0 ||
      !outfile_write(&wav->out, header(data, rf64).bytes, rf64 ? rf64_header : plain_header)) {
    wavfile_discard(wav);
    return false;
  }
  return outfile_commit(&wav->out);
}

void wavfile_discard(WAVFILE* wav) { outfile_discard(&wav->out); }
