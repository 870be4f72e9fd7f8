// Failed allocations of the capture tool's own code (the demo, the back end, the outputs):
// the tool links with --wrap=malloc, --wrap=calloc and --wrap=realloc, so that their calls
// come here, and a request that cannot be met runs the handler instead of handing back null.
// Without it the demo would go on with a record missing and show other frames.
#pragma once
#include <cstddef>

// The handler, which ends the process and does not return.
void memory_on_failure(void (*handler)());

extern "C" {
void* __wrap_malloc(size_t size);
void* __wrap_calloc(size_t count, size_t size);
void* __wrap_realloc(void* pointer, size_t size);
}
