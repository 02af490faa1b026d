#include "port/Memory.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ReturnLargeBlocksToSystem()
{
#if defined(__GLIBC__)
    // A fixed threshold also stops the allocator from raising it after the first
    // large block is freed, which would put every later picture on the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}
