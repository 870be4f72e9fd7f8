// Sound output: one looping one-second WAV image that the platform's player reads from memory.
#pragma once
#include <cstdint>

struct LIST;
struct SAMPLE;

struct WINSND {
  int32_t rate;          // 44 100
  int32_t bits;          // 16
  char sign;             // 's'
  char byte_order;       // 'l'
  LIST* queue;           // SAMPLE* seconds waiting to be played (not owned)
  SAMPLE* current;       // the sample last taken from the queue (not owned)
  int32_t position;      // 0 whenever playback restarts
  unsigned char* image;  // the WAV image, 64 + 2 * samples bytes (owned)
  int32_t samples;       // 44 100
};

extern const unsigned char winsnd_debug;

// Starts looping faint noise; null when memory runs out.
WINSND* winsnd_new();
// Plays the first queued sample in a loop if it has exactly `samples` items; true only then.
bool winsnd_play_next(WINSND* sound);
void winsnd_free(WINSND** owner);
void winsnd_error();
