#include "platform/core/ProcessMemory.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace ty {

namespace {
constexpr double kMb = 1024.0 * 1024.0;

double ResidentMb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
    }
    return 0;
}
}  // namespace

ProcessMemory ReadProcessMemory() {
    ProcessMemory m;
    m.residentMb = ResidentMb();
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 mi = mallinfo2();
    m.heapInUseMb = double(mi.uordblks + mi.hblkhd) / kMb;
    m.heapHeldMb = double(mi.arena + mi.hblkhd) / kMb;
#endif
    return m;
}

bool LimitHeapArenas(int count) {
#if defined(__GLIBC__)
    return mallopt(M_ARENA_MAX, count) == 1;
#else
    (void)count;
    return false;
#endif
}

int HeapArenaCount() {
#if defined(__GLIBC__)
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out) return 0;
    malloc_info(0, out);
    std::fclose(out);
    int heaps = 0;
    for (const char* p = text; (p = std::strstr(p, "<heap nr=")); ++p) ++heaps;
    std::free(text);
    return heaps;
#else
    return 0;
#endif
}

bool TrimHeap() {
#if defined(__GLIBC__)
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

}  // namespace ty
