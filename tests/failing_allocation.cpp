/*
 * Routes global new and delete through malloc and free, asking one byte for size zero because
 * malloc(0) may return null.
 */
#include "tests/failing_allocation.h"

#include <cstdlib>
#include <new>

bool allocations_fail = false;

void* operator new(std::size_t size) {
    if (allocations_fail) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
