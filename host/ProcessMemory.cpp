#include "ProcessMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKERRIN_HOST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SKERRIN_HOST_ASAN)
// From the sanitizer's runtime (its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define SKERRIN_HOST_HEAP_FROM_SANITIZER 1
#endif

namespace host {

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakResidentMegabytes() {
    // The kernel's high-water mark of the process (VmHWM), which counts the resident set of now;
    // getrusage's maximum is only brought up to date now and then and may lag below it.
    long kilobytes = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%ld", &kilobytes) == 1) break;
        std::fclose(f);
    }
    return std::max(static_cast<double>(kilobytes) / 1024.0, residentMegabytes());
}

double heapMegabytes() {
#ifdef SKERRIN_HOST_HEAP_FROM_SANITIZER
    // The sanitizer's allocator stands in for malloc's: malloc's figures are empty.
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#endif
}

} // namespace host
