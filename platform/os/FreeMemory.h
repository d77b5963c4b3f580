#pragma once

#include <cstdint>

/// Free physical memory plus free swap, in bytes, as the system reports them (the free-memory
/// query of the memory manager and "PrintFreeMem"); 0 when the system does not answer. Any thread.
uint64_t GetFreeMemory();
