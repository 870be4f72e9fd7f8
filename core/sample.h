// SAMPLE: a growable array of 32-bit signed integers: mono sound at 44 100 items per
// second, and the general integer table. Item arithmetic wraps modulo 2^32.
#pragma once
#include <cstdint>
#include "core/info.h"

struct SAMPLE {
  int32_t count;
  int32_t capacity;
  int32_t* items;  // capacity items, null when capacity is 0
};

extern const INFO sample_info;
extern const unsigned char sample_debug;

SAMPLE* sample_new();  // count 0, capacity 32
void sample_free(SAMPLE** owner);
void sample_reserve(SAMPLE* s, int32_t capacity);
void sample_resize(SAMPLE* s, int32_t count);
SAMPLE* sample_push(SAMPLE* s, int32_t value);

int32_t sample_get(const SAMPLE* s, int32_t index);
void sample_set(SAMPLE* s, int32_t index, int32_t value);

void sample_clear(SAMPLE* s);
void sample_mul(SAMPLE* s, int32_t factor);
void sample_div(SAMPLE* s, int32_t divisor);
void sample_shift_right(SAMPLE* s, int32_t n);  // 0..32; 32 gives 0 or -1
void sample_add(SAMPLE* dst, const SAMPLE* src);
void sample_mul_sample(SAMPLE* dst, const SAMPLE* src);
int32_t sample_min(const SAMPLE* s);
int32_t sample_max(const SAMPLE* s);
int32_t sample_min_index(const SAMPLE* s);
int32_t sample_max_index(const SAMPLE* s);
void sample_normalize(SAMPLE* s, int32_t peak);
void sample_rotate(SAMPLE* s, int32_t amount);
void sample_copy_range(const SAMPLE* src, SAMPLE* dst, int32_t n, int32_t src_index, int32_t dst_index);
void sample_ramp(SAMPLE* s, int32_t first, int32_t first_value, int32_t last, int32_t last_value);
// The same ramp with the error term's inner stepping counted by a 64-bit division per
// item; sample_ramp gives exactly its items.
void sample_ramp_reference(SAMPLE* s, int32_t first, int32_t first_value, int32_t last, int32_t last_value);

void sample_error();
