#pragma once
// This process's memory as the kernel and the allocator see it, for soak runs that
// must tell a growing heap from a growing rest (driver buffers, mapped files).
#include <cstddef>

namespace ty {

struct ProcessMemory {
    double residentMb = 0;   // VmRSS
    double heapInUseMb = 0;  // allocator blocks handed out and not yet freed
    double heapHeldMb = 0;   // what the allocator holds from the system, in use or not
};

// Zeros where a figure cannot be read.
ProcessMemory ReadProcessMemory();

// Hands the allocator's free pages back to the system; returns true when any went.
bool TrimHeap();

// Caps the allocator's per-thread heaps. Each worker that allocates gets a heap of
// its own by default, and their free space is never shared, so an hour of play kept
// growing in resident memory with the live heap flat. Call before any thread starts;
// false where the allocator has no such setting.
bool LimitHeapArenas(int count);

// How many heaps the allocator has made so far; 0 where it cannot say.
int HeapArenaCount();

}  // namespace ty
