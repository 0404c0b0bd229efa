// Every allocation of the process, counted: operator new, and (outside
// AddressSanitizer, which owns malloc itself) the C allocator.
#include "allocation_counting.h"

#include <cstdlib>
#include <new>

namespace {

// Initialised as a constant, before any constructor of a static object runs, so allocations made
// by those are counted too.
long g_allocations = 0;

}  // namespace

long AllocationsSoFar() {
    return g_allocations;
}

void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would be thrown as bad_alloc below. Where malloc is
    // replaced too, one new adds two to the count.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

#if !defined(__SANITIZE_ADDRESS__) && defined(__GLIBC__)
extern "C" {
// glibc's own entry points: forwarding to malloc itself would call the replacement again without
// end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) {
    ++g_allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++g_allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    ++g_allocations;
    return __libc_realloc(block, size);
}
}
#endif
