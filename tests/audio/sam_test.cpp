/*
 * Checks the byte layout of the one-second wave image, the 16-bit storage of its samples, and the
 * ownership rules of SAM. Header fields are read back byte by byte, so the checks do not depend on
 * the host's byte order.
 */
#include "audio/sam.h"

#include "core/sample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The top byte is cast before shifting, as a value of 0x80 or more would not fit a signed int.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint32_t le16(const unsigned char* p) { return p[0] | p[1] << 8; }

TEST(SamWav, HeaderOfASilentSecond) {
  std::vector<unsigned char> image(sam_wav_size, 0);
  sam_wav_header(image.data());
  ASSERT_EQ(image.size(), 88264u);
  const unsigned char* p = image.data();
  EXPECT_EQ(std::memcmp(p, "RIFF", 4), 0);
  // The RIFF size leaves out its own first 8 bytes: 88264 - 8.
  EXPECT_EQ(le32(p + 4), 88256u);
  EXPECT_EQ(std::memcmp(p + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(le32(p + 16), 16u);
  EXPECT_EQ(le16(p + 20), 1u);
  EXPECT_EQ(le16(p + 22), 1u);
  EXPECT_EQ(le32(p + 24), 44100u);
  EXPECT_EQ(le32(p + 28), 88200u);
  EXPECT_EQ(le16(p + 32), 2u);
  EXPECT_EQ(le16(p + 34), 16u);
  EXPECT_EQ(std::memcmp(p + 36, "INFO", 4), 0);
  EXPECT_EQ(le32(p + 40), 12u);
  EXPECT_EQ(std::memcmp(p + 44, "ZELT", 4), 0);
  EXPECT_EQ(std::memcmp(p + 56, "data", 4), 0);
  EXPECT_EQ(le32(p + 60), 88200u);
  for (int32_t i = sam_wav_header_size; i < sam_wav_size; ++i) ASSERT_EQ(image[i], 0) << i;
}

TEST(SamWav, SamplesKeepTheLow16Bits) {
  std::vector<unsigned char> image(sam_wav_size, 0);
  const struct {
    int32_t item, heard;
  } cases[] = {{0, 0}, {-1, -1}, {32767, 32767}, {32768, -32768}, {-32769, 32767}, {70000, 4464}, {-255, -255}};
  int32_t index = 0;
  for (const auto& c : cases) {
    sam_wav_set(image.data(), index, c.item);
    EXPECT_EQ(sam_wav_get(image.data(), index), c.heard) << c.item;
    ++index;
  }
  // The last sample must end exactly at the image's end, low byte first.
  sam_wav_set(image.data(), sam_wav_samples - 1, 0x1234);
  EXPECT_EQ(image[sam_wav_size - 2], 0x34);
  EXPECT_EQ(image[sam_wav_size - 1], 0x12);
}

TEST(Sam, SetSampleRefusesNullAndFreeReleasesTheSample) {
  SAM* sam = sam_new();
  ASSERT_NE(sam, nullptr);
  EXPECT_EQ(sam->sample, nullptr);
  SAMPLE* sample = sample_new();
  sam_set_sample(sam, sample);
  sam_set_sample(sam, nullptr);
  EXPECT_EQ(sam->sample, sample);
  // Without a SAM nothing changes hands, so the sample still has one owner and is freed once.
  sam_set_sample(nullptr, sample);
  sam_free(&sam);  // frees the sample it holds (the leak checker sees it)
  EXPECT_EQ(sam, nullptr);
  sam_free(&sam);
}

}  // namespace
