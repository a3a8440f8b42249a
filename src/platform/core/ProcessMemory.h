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

}  // namespace ty
