// RANDOM: the program's one linear congruential generator (state 1 before seeding).
#pragma once
#include "core/info.h"

extern const INFO random_info;
extern const unsigned char random_debug;

void random_seed(unsigned seed);
int random_raw();  // 0..32767
int rnd();         // 0..2^30-1: first raw draw in bits 15..29, second in bits 0..14

void random_error();
