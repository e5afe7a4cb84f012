#include "platform/base/Alokator.h"

#include <cstdlib>   // defines __GLIBC__ where the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void UstawAlokatorPamieci()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MB from the heap (a fixed threshold, not the one the
    // library raises by itself after the first frees) and up to 64 MB of free
    // heap top kept.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

void OddajPamiec()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
