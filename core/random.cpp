/*
 * Steps one shared 32-bit state, so a draw by one caller moves the sequence on for the others.
 */
#include "core/random.h"

#include <cstdint>
#include <cstdio>

const INFO random_info = {{"RANDOM  ", "20140418", info_author, "C       ", "CODE    "}};
const unsigned char random_debug = 0;

static uint32_t random_state = 1;

void random_error() {
  if (random_debug) std::fputs("RANDOM error\n", stdout);
}

void random_seed(unsigned seed) { random_state = seed; }

int random_raw() {
  random_state = random_state * 214013u + 2531011u;
  return static_cast<int>((random_state >> 16) & 0x7FFF);
}

int rnd() {
  // Separate statements fix which draw comes first; the operands of one expression have no set
  // order.
  const int high = random_raw();
  const int low = random_raw();
  return (high << 15) | low;
}
