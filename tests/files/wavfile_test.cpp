#include "hosts/files/wavfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "scratch_fixture.h"

namespace fs = std::filesystem;

namespace {

uint64_t le(const std::string& s, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

struct Wavfile : Scratch {
  // Writes count samples 0, 1, 2, ... in blocks of 1000. The file is finished where it was
  // written: the one under the final name is the temporary, not a copy of it.
  std::string write(uint64_t count, uint64_t riff_limit) {
    WAVFILE wav;
    const std::string path = (dir / "t.wav").string();
    EXPECT_TRUE(wavfile_open(&wav, path, riff_limit));
    struct stat written = {}, placed = {};
    EXPECT_EQ(stat(wav.out.temp.c_str(), &written), 0);
    std::vector<int16_t> block(1000);
    for (uint64_t done = 0; done < count; done += block.size()) {
      for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<int16_t>(done + i);
      wavfile_write(&wav, block.data(), static_cast<size_t>(std::min<uint64_t>(block.size(), count - done)));
    }
    EXPECT_TRUE(wavfile_commit(&wav));
    EXPECT_EQ(stat(path.c_str(), &placed), 0);
    EXPECT_EQ(placed.st_ino, written.st_ino);
    return read(path);
  }
};

TEST_F(Wavfile, PlainHeaderCountsTheSamples) {
  const std::string w = write(2500, wavfile_riff_limit);
  ASSERT_EQ(w.size(), 44u + 5000);
  EXPECT_EQ(w.substr(0, 4), "RIFF");
  EXPECT_EQ(le(w, 4, 4), 36u + 5000);
  EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le(w, 22, 2), 1u);  // mono
  EXPECT_EQ(le(w, 24, 4), 44100u);
  EXPECT_EQ(w.substr(36, 4), "data");
  EXPECT_EQ(le(w, 40, 4), 5000u);
  EXPECT_EQ(le(w, 44 + 2 * 2499, 2), 2499u);
}

// Past the limit the file becomes RF64 with the same samples; here the limit is lowered so
// that a small file shows it (the real one is 4 GiB less the header).
TEST_F(Wavfile, PastTheLimitItIsRf64) {
  const std::string w = write(2500, 4000);
  ASSERT_EQ(w.size(), 80u + 5000);
  EXPECT_EQ(w.substr(0, 4), "RF64");
  EXPECT_EQ(le(w, 4, 4), 0xFFFFFFFFu);
  EXPECT_EQ(w.substr(8, 8), "WAVEds64");
  EXPECT_EQ(le(w, 16, 4), 28u);
  EXPECT_EQ(le(w, 20, 8), 72u + 5000);  // the RIFF size
  EXPECT_EQ(le(w, 28, 8), 5000u);       // the data size
  EXPECT_EQ(le(w, 36, 8), 2500u);       // sample frames
  EXPECT_EQ(w.substr(48, 4), "fmt ");
  EXPECT_EQ(w.substr(72, 4), "data");
  EXPECT_EQ(le(w, 76, 4), 0xFFFFFFFFu);
  for (uint64_t i : {0u, 1u, 1999u, 2499u}) EXPECT_EQ(le(w, 80 + 2 * i, 2), i);
  EXPECT_EQ(entries(), 1u);
}

// The samples move behind the longer header in blocks: every one arrives, whether the data is
// less than a block, exactly one or a part more.
TEST_F(Wavfile, Rf64KeepsEverySample) {
  for (const uint64_t count : {2500u, 1u << 19, (1u << 19) + 4321}) {
    const std::string w = write(count, 4000);
    ASSERT_EQ(w.size(), 80 + 2 * count);
    EXPECT_EQ(le(w, 28, 8), 2 * count);
    uint64_t wrong = 0;
    for (uint64_t i = 0; i < count; ++i) wrong += le(w, 80 + 2 * i, 2) != (i & 0xFFFF);
    EXPECT_EQ(wrong, 0u) << count << " samples";
  }
}

// sox and ffprobe read the RF64 form with its true length.
TEST_F(Wavfile, Rf64IsReadByOtherTools) {
  if (std::system("command -v ffprobe >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffprobe is not installed";
  write(44100, 1000);
  const std::string command = "ffprobe -v error -show_entries stream=duration_ts -of csv=p=0 " +
                              (dir / "t.wav").string() + " > " + (dir / "out").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(read(dir / "out"), "44100\n");
}

TEST_F(Wavfile, RefusedOrFailedLeavesNothing) {
  WAVFILE wav;
  EXPECT_FALSE(wavfile_open(&wav, "/dev/null"));  // the header would come after the samples
  EXPECT_FALSE(wavfile_open(&wav, (dir / "missing" / "t.wav").string()));
  ASSERT_TRUE(wavfile_open(&wav, (dir / "t.wav").string()));
  const int16_t s[3] = {1, 2, 3};
  wavfile_write(&wav, s, 3);
  wavfile_discard(&wav);
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
