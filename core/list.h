// LIST: a growable array of pointer-sized items; it never owns what they point to.
#pragma once
#include <cstdint>
#include "core/info.h"

struct LIST {
  int32_t capacity;
  int32_t count;
  void** items;
};

extern const INFO list_info;
extern const unsigned char list_debug;

LIST* list_new();                          // capacity 2, count 0; null when memory runs out
void list_free(LIST** owner);              // frees the array and the record, not the items
bool list_reserve(LIST* l, int capacity);  // capacity >= count
bool list_grow(LIST* l);                   // doubles the capacity
void list_push(LIST* l, void* item);
void* list_pop(LIST* l);                   // null on an empty list
void* list_get(const LIST* l, int index);  // null unless 0 <= index < count
void list_remove(LIST* l, int index);

void list_error();
