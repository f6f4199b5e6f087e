// How much memory this process can still obtain, so that a run too large for
// the machine ends with "Out of memory" before the system kills it.
#ifndef STAFFPLAN_PLATFORM_MEMORY_H_
#define STAFFPLAN_PLATFORM_MEMORY_H_

#include <cstddef>
#include <cstdint>

// The least of: the machine's available memory, the room left under the
// control group's limit, and the address-space and data-size limits.
uint64_t ObtainableMemory();

// Raises OutOfMemory when bytes exceed ObtainableMemory().
void RequireMemory(uint64_t bytes);

// Asks the system to back [data, data + bytes), not yet touched, with large
// pages where it can: an array of tens of megabytes is then mapped in tens
// of faults instead of thousands, which on a virtual machine cost more than
// filling it. Only a hint; where it is not taken nothing changes.
void PreferLargePages(void* data, std::size_t bytes);

#endif  // STAFFPLAN_PLATFORM_MEMORY_H_
