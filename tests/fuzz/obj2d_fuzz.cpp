// Feeds arbitrary bytes to the 2D text reader and uses what it returns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/list.h"
#include "gfx/img.h"
#include "gfx/obj2d.h"

namespace {

// Points small enough that drawing them stays quick.
bool small(const OBJ2D* o) {
  for (int i = 0; i < o->points->count; ++i) {
    const VEC2D* p = static_cast<const VEC2D*>(list_get(o->points, i));
    if (p->x < -1024 || p->x > 1024 || p->y < -1024 || p->y > 1024) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char* text = static_cast<char*>(std::malloc(size + 1));
  if (!text) return 0;
  std::memcpy(text, data, size);
  text[size] = '\0';
  LIST* list = obj2d_parse(text);
  std::free(text);
  LIST* reset = obj2d_parse("0");  // a stray number clears the minus flag that lasts across texts
  list_free(&reset);

  IMG* img = img_new();
  img_resize(img, 64, 64);
  for (int i = 0; i < list->count; ++i) {
    const OBJ2D* o = static_cast<const OBJ2D*>(list_get(list, i));
    if (!o) continue;
    if (o->points->count != 2 * o->segments->count) std::abort();
    if (o->name) (void)std::strlen(o->name);
    if (!small(o)) continue;
    OBJ2D* c = obj2d_clone(o);
    c->scale->x = 3;
    c->scale->y = -2;
    c->angle = 300;
    c->position->x = 20;
    obj2d_draw(c, img);
    obj2d_apply(c);
    obj2d_divide(c, 32);
    obj2d_draw_plain(c, img);
    obj2d_free(&c);
  }
  img_free(&img);
  obj2d_list_free(&list);
  return 0;
}
