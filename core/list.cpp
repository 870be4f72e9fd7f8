/*
 * Items sit in slots 0 to count - 1. A push into a full array goes through list_grow to
 * list_reserve, which moves the items to a new array, so a copy of the items pointer does not
 * outlive a growth. A refused call reports through list_error and leaves the list unchanged.
 */
#include "core/list.h"

#include <cstdio>
#include <cstdlib>

const INFO list_info = {{"LIST    ", nullptr, info_author, "C       ", "CODE    "}};
const unsigned char list_debug = 0;

void list_error() {
  if (list_debug) std::fputs("LIST error\n", stdout);
}

LIST* list_new() {
  LIST* l = static_cast<LIST*>(std::calloc(1, sizeof(LIST)));
  if (!l) {
    list_error();
    return nullptr;
  }
  l->items = static_cast<void**>(std::calloc(2, sizeof(void*)));
  if (!l->items) {
    std::free(l);
    list_error();
    return nullptr;
  }
  l->capacity = 2;
  return l;
}

void list_free(LIST** owner) {
  if (!owner || !*owner) {
    list_error();
    return;
  }
  std::free((*owner)->items);
  std::free(*owner);
  *owner = nullptr;
}

bool list_reserve(LIST* l, int capacity) {
  if (!l || capacity < l->count || capacity <= 0) {
    list_error();
    return false;
  }
  // The new array is filled before the old one is freed, so a failed allocation leaves the list
  // intact.
  void** items = static_cast<void**>(std::calloc(static_cast<size_t>(capacity), sizeof(void*)));
  if (!items) {
    list_error();
    return false;
  }
  for (int i = l->count - 1; i >= 0; i--) items[i] = l->items[i];
  std::free(l->items);
  l->items = items;
  l->capacity = capacity;
  return true;
}

bool list_grow(LIST* l) {
  if (!l) {
    list_error();
    return false;
  }
  // Doubling 1073741824 would pass INT32_MAX, so a list of that capacity is refused.
  if (l->capacity > INT32_MAX / 2) {
    list_error();
    return false;
  }
  return list_reserve(l, l->capacity > 0 ? l->capacity * 2 : 2);
}

void list_push(LIST* l, void* item) {
  if (!l) {
    list_error();
    return;
  }
  if (l->count >= l->capacity && !list_grow(l)) return;
  l->items[l->count++] = item;
}

void* list_pop(LIST* l) {
  if (!l || l->count <= 0) {
    list_error();
    return nullptr;
  }
  void* item = l->items[--l->count];
  l->items[l->count] = nullptr;
  return item;
}

void* list_get(const LIST* l, int index) {
  if (!l || index < 0 || index >= l->count) {
    list_error();
    return nullptr;
  }
  return l->items[index];
}

void list_remove(LIST* l, int index) {
  if (!l || index < 0 || index >= l->count) {
    list_error();
    return;
  }
  // Order is kept: removing index 1 from A B C D gives A C D and nulls slot 3.
  for (int i = index; i < l->count - 1; i++) l->items[i] = l->items[i + 1];
  l->items[--l->count] = nullptr;
}
