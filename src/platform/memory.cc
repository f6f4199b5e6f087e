/*
 * Turns a shortage into OutOfMemory; a request for exactly the obtainable amount passes.
 */
#include "platform/memory.h"

#include "platform/failure.h"

void RequireMemory(uint64_t bytes) {
  if (bytes > ObtainableMemory()) throw OutOfMemory();
}
