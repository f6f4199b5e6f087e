// How much memory this process can still obtain, so that a run too large for
// the machine ends with "Out of memory" before the system kills it.
#ifndef STAFFPLAN_PLATFORM_MEMORY_H_
#define STAFFPLAN_PLATFORM_MEMORY_H_

#include <cstdint>

// The least of: the machine's available memory, the room left under the
// control group's limit, and the address-space and data-size limits.
uint64_t ObtainableMemory();

// Raises OutOfMemory when bytes exceed ObtainableMemory().
void RequireMemory(uint64_t bytes);

#endif  // STAFFPLAN_PLATFORM_MEMORY_H_
