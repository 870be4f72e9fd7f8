#include "hosts/files/wavfile.h"

#include <algorithm>
#include <cerrno>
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

// Copies the samples behind the plain header of `from` into `to`, which holds the RF64 header.
bool copy_samples(std::FILE* from, OUTFILE* to) {
  if (std::fseek(from, plain_header, SEEK_SET) != 0) return false;
  std::vector<unsigned char> block(1 << 20);
  size_t n = 0;
  while ((n = std::fread(block.data(), 1, block.size(), from)) > 0) {
    if (!outfile_write(to, block.data(), n)) return false;
  }
  return !std::ferror(from);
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
  if (data <= wav->riff_limit) {
    if (std::fseek(f, 0, SEEK_SET) != 0 || !outfile_write(&wav->out, header(data, false).bytes, plain_header)) {
      wavfile_discard(wav);
      return false;
    }
    return outfile_commit(&wav->out);
  }
  // RF64 has a longer header: the samples move into a second temporary behind it.
  OUTFILE rf64;
  bool ok = outfile_open(&rf64, wav->out.path) && outfile_write(&rf64, header(data, true).bytes, rf64_header) &&
            std::fflush(f) == 0 && copy_samples(f, &rf64);
  wavfile_discard(wav);
  return outfile_finish(&rf64, ok);
}

void wavfile_discard(WAVFILE* wav) { outfile_discard(&wav->out); }
