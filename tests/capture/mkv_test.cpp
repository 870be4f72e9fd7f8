/*
 * Builds small Matroska streams in memory and checks them, first by their header bytes and then by
 * letting ffmpeg and ffprobe read one back. A stream is the header followed by blocks, each a head
 * giving time and payload size and then the payload itself. The second test writes three pictures
 * and two sound blocks to a scratch file and compares the times and raw data the tools report with
 * what went in.
 */
#include "hosts/capture/mkv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/scratch_fixture.h"

namespace {

TEST(Mkv, HeaderStartsAMatroskaDocument) {
  const std::vector<unsigned char> h = mkv_header(256, 256, 19);
  // An assertion that stops the test, because the next check reads the first four bytes.
  ASSERT_GT(h.size(), 100u);
  EXPECT_EQ(std::vector<unsigned char>(h.begin(), h.begin() + 4), (std::vector<unsigned char>{0x1A, 0x45, 0xDF, 0xA3}));
  const std::string s(h.begin(), h.end());
  EXPECT_NE(s.find("matroska"), std::string::npos);
  EXPECT_NE(s.find("V_UNCOMPRESSED"), std::string::npos);
  EXPECT_NE(s.find("A_PCM/INT/LIT"), std::string::npos);
}

// ffmpeg reads the stream: each picture at its millisecond, for its time, the right way up, and
// the sound sample for sample at its time.
using MkvFiles = Scratch;

// The tools are run through the shell, so the test is skipped where either is absent.
TEST_F(MkvFiles, FfmpegReadsPicturesAtTheirTimes) {
  if (std::system("command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null") != 0)
    GTEST_SKIP() << "ffmpeg is not installed";
  const int w = 5, h = 3;
  std::vector<unsigned char> stream = mkv_header(w, h, 19);
  // Start and duration in milliseconds. Each picture begins where the one before ends (0 + 19 =
  // 19, 19 + 1000 = 1019), and the uneven lengths would expose a fixed frame rate.
  const uint64_t times[][2] = {{0, 19}, {19, 1000}, {1019, 20}};
  for (int k = 0; k < 3; ++k) {
    // Pixel (x, y) of picture k is red x * 40 + k, green y * 50, blue 200.
    std::vector<unsigned char> picture;
    // Rows go in from the top and pixels as red, green, blue: 5 * 3 * 3 = 45 bytes a picture. The
    // largest value is 4 * 40 + 2 = 162, so the cast to a byte loses nothing.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        for (int c : {x * 40 + k, y * 50, 200}) picture.push_back(static_cast<unsigned char>(c));
      }
    }
    // The head carries the payload's size, so the picture must be complete before its head is
    // made.
    const auto head = mkv_picture_head(times[k][0], times[k][1], picture.size());
    stream.insert(stream.end(), head.begin(), head.end());
    stream.insert(stream.end(), picture.begin(), picture.end());
  }
  // Sound after the pictures, in two blocks: samples -3, 1000, 32767, -32768, then 7.
  const std::vector<std::vector<unsigned char>> sounds = {{0xFD, 0xFF, 0xE8, 0x03, 0xFF, 0x7F, 0x00, 0x80},
                                                          {0x07, 0x00}};
  for (size_t k = 0; k < sounds.size(); ++k) {
    const auto head = mkv_sound_head(10 * k, sounds[k].size());
    stream.insert(stream.end(), head.begin(), head.end());
    stream.insert(stream.end(), sounds[k].begin(), sounds[k].end());
  }
  // The stream object is a temporary that closes the file at the end of this statement, before the
  // tools open it.
  std::ofstream(dir / "s.mkv", std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), stream.size());
  const std::string in = (dir / "s.mkv").string();
  ASSERT_EQ(std::system(("ffprobe -v error -select_streams v -show_entries packet=pts,duration -of csv=p=0 " + in +
                         " > " + (dir / "packets").string())
                            .c_str()),
            0);
  EXPECT_EQ(read(dir / "packets"), "0,19\n19,1000\n1019,20\n");
  // Passthrough keeps one output picture for each input picture; a constant rate would repeat or
  // drop some because of the uneven times.
  ASSERT_EQ(std::system(("ffmpeg -v error -i " + in + " -fps_mode passthrough -f rawvideo -pix_fmt rgb24 " +
                         (dir / "rgb").string())
                            .c_str()),
            0);
  ASSERT_EQ(std::system(("ffprobe -v error -select_streams a -show_entries packet=pts:stream=sample_rate,channels "
                         "-of csv=p=0 " +
                         in + " > " + (dir / "sound").string())
                            .c_str()),
            0);
  EXPECT_EQ(read(dir / "sound"), "0\n10\n44100,1\n");
  ASSERT_EQ(std::system(("ffmpeg -v error -i " + in + " -map 0:a -f s16le " + (dir / "pcm").string()).c_str()), 0);
  // The length is given because the data contains zero bytes, which would otherwise end the string
  // early.
  EXPECT_EQ(read(dir / "pcm"), std::string("\xFD\xFF\xE8\x03\xFF\x7F\x00\x80\x07\x00", 10));
  const std::string rgb = read(dir / "rgb");
  ASSERT_EQ(rgb.size(), 3u * w * h * 3);
  for (int k = 0; k < 3; ++k) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // The pictures follow one another, so picture k starts k * h rows down: k = 1, y = 2, x =
        // 3 gives ((3 + 2) * 5 + 3) * 3 = 84.
        const size_t at = static_cast<size_t>(((k * h + y) * w + x) * 3);
        EXPECT_EQ(static_cast<unsigned char>(rgb[at]), x * 40 + k);
        EXPECT_EQ(static_cast<unsigned char>(rgb[at + 1]), y * 50);
        EXPECT_EQ(static_cast<unsigned char>(rgb[at + 2]), 200);
      }
    }
  }
}

}  // namespace
