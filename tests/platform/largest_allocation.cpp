/*
 * Replaces the global operator new and delete with malloc and free. Between
 * StartTrackingAllocations and StopTrackingAllocations, the largest single request size is kept in
 * an atomic.
 */
#include "largest_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gTracking{false};
std::atomic<std::size_t> gLargest{0};

}  // namespace

namespace vx::test {

void StartTrackingAllocations() {
    // The value is reset before tracking is enabled, so no earlier size is reported.
    gLargest = 0;
    gTracking = true;
}

std::size_t StopTrackingAllocations() {
    gTracking = false;
    return gLargest.load();
}

}  // namespace vx::test

void* operator new(std::size_t size) {
    if (gTracking.load(std::memory_order_relaxed)) {
        std::size_t largest = gLargest.load();
        // On failure, compare_exchange_weak reloads largest. The loop ends once size is no longer
        // larger or the store succeeds.
        while (size > largest && !gLargest.compare_exchange_weak(largest, size)) {
        }
    }
    // A zero-size request asks malloc for one byte.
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
