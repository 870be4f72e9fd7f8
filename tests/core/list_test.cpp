/*
 * Checks the growable pointer list through its functions and its visible count, capacity and items
 * fields. The list stores bare addresses, so the tests push the addresses of a few globals and
 * compare pointers.
 */
#include "core/list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int a, b, c, d, e;

std::vector<void*> items(const LIST* l) {
  std::vector<void*> v;
  for (int i = 0; i < l->count; i++) v.push_back(list_get(l, i));
  return v;
}

TEST(List, GrowthDoublesFromTwo) {
  LIST* l = list_new();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->capacity, 2);
  EXPECT_EQ(l->count, 0);
  // Capacity after each push: the third finds 2 slots full and doubles to 4, the fifth doubles 4
  // to 8.
  const int want_capacity[] = {2, 2, 4, 4, 8};
  int* p[] = {&a, &b, &c, &d, &e};
  for (int i = 0; i < 5; i++) {
    list_push(l, p[i]);
    EXPECT_EQ(l->capacity, want_capacity[i]) << i;
  }
  EXPECT_EQ(items(l), (std::vector<void*>{&a, &b, &c, &d, &e}));
  list_free(&l);
  EXPECT_EQ(l, nullptr);
  // The first call set the pointer to null, so freeing again does nothing, and neither does a null
  // argument.
  list_free(&l);
  list_free(nullptr);
}

TEST(List, GetOutOfRangeIsNull) {
  LIST* l = list_new();
  list_push(l, &a);
  list_push(l, &b);
  EXPECT_EQ(list_get(l, -1), nullptr);
  EXPECT_EQ(list_get(l, 2), nullptr);
  EXPECT_EQ(list_get(nullptr, 0), nullptr);
  EXPECT_EQ(items(l), (std::vector<void*>{&a, &b}));
  list_free(&l);
}

TEST(List, RemoveAndPop) {
  LIST* l = list_new();
  list_push(l, &a);
  list_push(l, &b);
  list_push(l, &c);
  list_remove(l, 0);
  EXPECT_EQ(items(l), (std::vector<void*>{&b, &c}));
  EXPECT_EQ(l->items[2], nullptr);  // vacated slot cleared
  list_remove(l, 2);                // out of range: no change
  list_remove(l, -1);
  EXPECT_EQ(l->count, 2);
  EXPECT_EQ(list_pop(l), &c);
  EXPECT_EQ(list_pop(l), &b);
  EXPECT_EQ(list_pop(l), nullptr);
  EXPECT_EQ(l->count, 0);
  EXPECT_EQ(l->capacity, 4);  // never shrinks
  list_free(&l);
}

TEST(List, NullItemsCount) {
  LIST* l = list_new();
  list_push(l, nullptr);
  list_push(l, &a);
  list_push(l, nullptr);
  EXPECT_EQ(l->count, 3);
  // list_get returns null both for a stored null and for a bad index, so only the count tells them
  // apart.
  EXPECT_EQ(items(l), (std::vector<void*>{nullptr, &a, nullptr}));
  list_free(&l);
}

TEST(List, ReserveKeepsItemsAndRefusesLessThanCount) {
  LIST* l = list_new();
  list_push(l, &a);
  list_push(l, &b);
  list_push(l, &c);
  EXPECT_FALSE(list_reserve(l, 2));
  EXPECT_EQ(l->capacity, 4);
  // Unlike growth, reserve takes the exact number and may shrink the storage, here from 4 to 3.
  EXPECT_TRUE(list_reserve(l, 3));
  EXPECT_EQ(l->capacity, 3);
  EXPECT_EQ(items(l), (std::vector<void*>{&a, &b, &c}));
  EXPECT_FALSE(list_reserve(nullptr, 4));
  EXPECT_FALSE(list_grow(nullptr));
  list_free(&l);
}

}  // namespace
