/*
 * Checks a fixed-capacity queue on one thread, for order and its full and empty limits, then
 * between a producer and a consumer thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/audio/SpscQueue.h"

namespace vantage::test {
namespace {

TEST(SpscQueueTest, RefusesWhenFullAndKeepsOrder) {
    // All four slots hold items; none is kept free to tell full from empty.
    SpscQueue<int, 4> q;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(q.tryPush(i));
    EXPECT_FALSE(q.tryPush(99));
    int v = -1;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(q.tryPop(v));
        EXPECT_EQ(v, i);
    }
    EXPECT_FALSE(q.tryPop(v));
}

TEST(SpscQueueTest, ProducerAndConsumerThreadsPassEveryItemInOrder) {
    struct Item {
        uint64_t seq;
        uint64_t check;
    };
    constexpr uint64_t count = 200000;
    SpscQueue<Item, 256> q;
    std::thread producer([&] {
        for (uint64_t i = 1; i <= count; ++i)
            while (!q.tryPush({i, i * 2654435761u}))
                std::this_thread::yield();
    });
    uint64_t expected = 1;
    // Gathered in a flag because a failed ASSERT would return while the producer is still
    // joinable, and destroying such a thread ends the program.
    bool intact = true;
    while (expected <= count) {
        Item item;
        if (!q.tryPop(item)) {
            std::this_thread::yield();
            continue;
        }
        intact = intact && item.seq == expected && item.check == expected * 2654435761u;
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(intact);
    EXPECT_EQ(q.sizeApprox(), 0u);
}

}  // namespace
}  // namespace vantage::test
