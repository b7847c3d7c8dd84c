// Counts heap allocations made on each thread, so a benchmark can tell whether a frame allocates, and the heap
// bytes in use by the whole process, so one can weigh what a device keeps: the C allocator's entry points are
// wrapped here and forward to glibc's own.
#include "bench/alloc_count.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace {
// Static TLS of the executable: reading it never allocates.
thread_local long t_Allocations = 0;
std::atomic<long long> s_LiveBytes{0};

void* Counted(void* p) {
  ++t_Allocations;
  if (p) s_LiveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}

void Uncount(void* p) {
  if (p) s_LiveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(size_t count, size_t size) { return Counted(__libc_calloc(count, size)); }

void* realloc(void* p, size_t size) {
  long long before = p ? static_cast<long long>(malloc_usable_size(p)) : 0;
  void* q = __libc_realloc(p, size);
  if (q || size == 0) s_LiveBytes.fetch_sub(before, std::memory_order_relaxed);
  return Counted(q);
}

void free(void* p) {
  Uncount(p);
  __libc_free(p);
}

void* memalign(size_t alignment, size_t size) { return Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(size_t alignment, size_t size) { return Counted(__libc_memalign(alignment, size)); }

int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = Counted(__libc_memalign(alignment, size));
  if (!p && size) return ENOMEM;
  *out = p;
  return 0;
}
}

namespace bench {

long ThreadAllocations() { return t_Allocations; }
long long HeapBytesInUse() { return s_LiveBytes.load(std::memory_order_relaxed); }

}  // namespace bench
