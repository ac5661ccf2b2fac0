#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace vantage {

// Lock-free queue for exactly one producer thread and one consumer thread.
// Neither side blocks or allocates: a full queue refuses the push.
template <typename T, size_t Capacity>
class SpscQueue {
    static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "capacity: a power of two");
    static_assert(std::is_trivially_copyable_v<T>, "elements are copied across threads");

public:
    // Producer side.
    bool tryPush(const T& value) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head - tailCache_ == Capacity) {
            tailCache_ = tail_.load(std::memory_order_acquire);
            if (head - tailCache_ == Capacity) return false;
        }
        items_[head & (Capacity - 1)] = value;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer side.
    bool tryPop(T& out) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == headCache_) {
            headCache_ = head_.load(std::memory_order_acquire);
            if (tail == headCache_) return false;
        }
        out = items_[tail & (Capacity - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Either side; exact only when the other side is idle.
    size_t sizeApprox() const {
        return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
    }
    static constexpr size_t capacity() { return Capacity; }

private:
    // Producer and consumer indices on separate cache lines, each with its own
    // cached copy of the other's index.
    alignas(64) std::atomic<size_t> head_{0};
    size_t tailCache_ = 0;
    alignas(64) std::atomic<size_t> tail_{0};
    size_t headCache_ = 0;
    alignas(64) std::array<T, Capacity> items_{};
};

}  // namespace vantage
