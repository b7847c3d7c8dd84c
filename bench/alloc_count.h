// The heap as the benchmarks see it: allocations made so far on the calling thread (malloc, calloc, realloc and
// everything built on them), and the bytes the whole process holds allocated at the moment.
#pragma once

namespace bench {

long ThreadAllocations();
long long HeapBytesInUse();

}  // namespace bench
