// Large blocks start on a page boundary, as the native allocators' mapped blocks do. The
// wasm heap would otherwise place two images 16 bytes apart modulo 4 KiB, and a copy from
// one to the other then reads each address just after writing its 4 KiB alias: copying a
// picture took twenty times as long. Replaces the C library's weak malloc and calloc.
#include <emscripten/emmalloc.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
constexpr size_t large = 64 * 1024;
constexpr size_t page = 4096;
}  // namespace

extern "C" void* malloc(size_t size) {
  return size >= large ? emscripten_builtin_memalign(page, size) : emscripten_builtin_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  void* block = malloc(count * size);
  if (block) std::memset(block, 0, count * size);
  return block;
}
