#include "hosts/capture/memory.h"

namespace {

void (*on_failure)() = nullptr;

}  // namespace

void memory_on_failure(void (*handler)()) { on_failure = handler; }

#ifndef __EMSCRIPTEN__  // the web build has no --wrap: its memory grows as needed
namespace {

// The pointer, or the handler's end when a request of some bytes was not met. The handler runs
// once: what it allocates itself is not checked again.
void* checked(void* pointer, size_t size) {
  if (!pointer && size > 0 && on_failure) {
    void (*handler)() = on_failure;
    on_failure = nullptr;
    handler();
  }
  return pointer;
}

}  // namespace

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* pointer, size_t size);

void* __wrap_malloc(size_t size) { return checked(__real_malloc(size), size); }
void* __wrap_calloc(size_t count, size_t size) { return checked(__real_calloc(count, size), count * size); }
void* __wrap_realloc(void* pointer, size_t size) { return checked(__real_realloc(pointer, size), size); }
}
#endif
