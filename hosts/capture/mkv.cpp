/*
 * Builds the bytes of a Matroska stream in memory, as nested elements of id, size and payload. The
 * small helpers append one element each to a buffer, and a parent is assembled from the finished
 * buffers of its children, because its size goes before them. The header comes first and once;
 * after it each picture or sound block gets a head that opens a cluster of its own. The heads
 * count payload bytes they don't contain, so the caller must send exactly that many straight
 * after.
 */
#include "hosts/capture/mkv.h"

#include <cstring>

namespace {

using BYTES = std::vector<unsigned char>;

// An id carries its length in its leading bits, so it goes out big-endian without leading zero
// bytes: 0xA3 takes one byte, 0x4286 takes two.
void put_id(BYTES* out, uint32_t id) {
  int bytes = 4;
  while (bytes > 1 && !(id >> (8 * (bytes - 1)))) --bytes;
  for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<unsigned char>(id >> (8 * i)));
}

// Sizes always take 8 bytes: the length marker 0x01 and seven bytes of value.
void put_size(BYTES* out, uint64_t size) {
  out->push_back(0x01);
  // Big-endian: 300 becomes 01 00 00 00 00 00 01 2C. Bits above the low 56 would be lost.
  for (int i = 6; i >= 0; --i) out->push_back(static_cast<unsigned char>(size >> (8 * i)));
}

void element(BYTES* out, uint32_t id, const BYTES& payload) {
  put_id(out, id);
  put_size(out, payload.size());
  out->insert(out->end(), payload.begin(), payload.end());
}

// Uses the fewest bytes that hold v, but at least one: 0 gives a single 00, 1000000 gives 0F 42
// 40. The limit of 8 also keeps the shift below 64 bits.
void unsigned_element(BYTES* out, uint32_t id, uint64_t v) {
  BYTES b;
  int bytes = 1;
  while (bytes < 8 && v >> (8 * bytes)) ++bytes;
  for (int i = bytes - 1; i >= 0; --i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
  element(out, id, b);
}

void float_element(BYTES* out, uint32_t id, double v) {
  uint64_t bits = 0;
  // Copies the bit pattern of the double, which is then sent highest byte first.
  std::memcpy(&bits, &v, sizeof bits);
  BYTES b;
  for (int i = 7; i >= 0; --i) b.push_back(static_cast<unsigned char>(bits >> (8 * i)));
  element(out, id, b);
}

// The terminating zero is not part of the payload.
void string_element(BYTES* out, uint32_t id, const char* s) { element(out, id, BYTES(s, s + std::strlen(s))); }

}  // namespace

std::vector<unsigned char> mkv_header(int width, int height, uint64_t frame_ms) {
  BYTES ebml, info, video, track, audio, sound, tracks, out;
  unsigned_element(&ebml, 0x4286, 1);  // EBMLVersion
  unsigned_element(&ebml, 0x42F7, 1);  // EBMLReadVersion
  unsigned_element(&ebml, 0x42F2, 4);  // EBMLMaxIDLength
  unsigned_element(&ebml, 0x42F3, 8);  // EBMLMaxSizeLength
  string_element(&ebml, 0x4282, "matroska");
  unsigned_element(&ebml, 0x4287, 4);  // DocTypeVersion
  unsigned_element(&ebml, 0x4285, 2);  // DocTypeReadVersion
  element(&out, 0x1A45DFA3, ebml);

  put_id(&out, 0x18538067);  // Segment, of unknown length
  // A size with all value bits set means unknown: a pipe can't be rewound to fill in the total, so
  // clusters simply follow until the stream ends.
  for (unsigned char b : {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) out.push_back(b);

  unsigned_element(&info, 0x2AD7B1, 1000000);         // TimestampScale: 1 ms
  string_element(&info, 0x4D80, "zelt4027-capture");  // MuxingApp
  string_element(&info, 0x5741, "zelt4027-capture");  // WritingApp
  element(&out, 0x1549A966, info);

  unsigned_element(&video, 0xB0, static_cast<uint64_t>(width));   // PixelWidth
  unsigned_element(&video, 0xBA, static_cast<uint64_t>(height));  // PixelHeight
  element(&video, 0x2EB524, BYTES{'R', 'G', 'B', 24});            // ColourSpace: 24-bit RGB
  unsigned_element(&track, 0xD7, 1);                              // TrackNumber
  unsigned_element(&track, 0x73C5, 1);                            // TrackUID
  unsigned_element(&track, 0x83, 1);                              // TrackType: video
  unsigned_element(&track, 0x9C, 0);                              // FlagLacing
  unsigned_element(&track, 0x23E383, frame_ms * 1000000);         // DefaultDuration, in ns
  string_element(&track, 0x86, "V_UNCOMPRESSED");                 // CodecID
  element(&track, 0xE0, video);
  element(&tracks, 0xAE, track);  // TrackEntry

  float_element(&audio, 0xB5, 44100.0);           // SamplingFrequency
  unsigned_element(&audio, 0x9F, 1);              // Channels
  unsigned_element(&audio, 0x6264, 16);           // BitDepth
  unsigned_element(&sound, 0xD7, 2);              // TrackNumber
  unsigned_element(&sound, 0x73C5, 2);            // TrackUID
  unsigned_element(&sound, 0x83, 2);              // TrackType: audio
  unsigned_element(&sound, 0x9C, 0);              // FlagLacing
  string_element(&sound, 0x86, "A_PCM/INT/LIT");  // CodecID
  element(&sound, 0xE1, audio);
  element(&tracks, 0xAE, sound);
  element(&out, 0x1654AE6B, tracks);
  return out;
}

std::vector<unsigned char> mkv_picture_head(uint64_t ms, uint64_t duration, size_t size) {
  BYTES timestamp, block_duration, out;
  unsigned_element(&timestamp, 0xE7, ms);                   // Timestamp of the cluster
  unsigned_element(&block_duration, 0x9B, duration);        // BlockDuration
  // 0x81 is track number 1 behind a one-byte length marker; the next two bytes are the offset from
  // the cluster's time, zero because each cluster holds one block.
  const unsigned char block_head[4] = {0x81, 0, 0, 0};      // track 1, at the cluster's time, no lacing
  const uint64_t block = 1 + 8 + sizeof block_head + size;  // Block: id, size, head, picture
  put_id(&out, 0x1F43B675);                                 // Cluster
  // Must equal the bytes that follow: 1 + 8 is the BlockGroup's id and size. At 1000 ms for 19 ms,
  // with 196608 picture bytes, it is 11 + 9 + 10 + 196621 = 196651.
  put_size(&out, timestamp.size() + 1 + 8 + block_duration.size() + block);
  out.insert(out.end(), timestamp.begin(), timestamp.end());
  put_id(&out, 0xA0);  // BlockGroup
  put_size(&out, block_duration.size() + block);
  out.insert(out.end(), block_duration.begin(), block_duration.end());
  put_id(&out, 0xA1);  // Block
  put_size(&out, sizeof block_head + size);
  out.insert(out.end(), block_head, block_head + sizeof block_head);
  return out;
}

std::vector<unsigned char> mkv_sound_head(uint64_t ms, size_t size) {
  BYTES timestamp, out;
  unsigned_element(&timestamp, 0xE7, ms);                  // Timestamp of the cluster
  const unsigned char block_head[4] = {0x82, 0, 0, 0x80};  // track 2, at the cluster's time, a keyframe
  put_id(&out, 0x1F43B675);                                // Cluster
  // For 882 bytes at 1000 ms: 11 + 9 + 4 + 882 = 906.
  put_size(&out, timestamp.size() + 1 + 8 + sizeof block_head + size);
  out.insert(out.end(), timestamp.begin(), timestamp.end());
  put_id(&out, 0xA3);  // SimpleBlock
  put_size(&out, sizeof block_head + size);
  out.insert(out.end(), block_head, block_head + sizeof block_head);
  return out;
}
