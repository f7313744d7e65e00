// The pool behind pooled objects, components and Bullet's blocks: size classes, reuse, the heap
// beyond the largest class, alignment, and lifetimes through shared and weak references.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/core/Pool.h"

namespace {

bool aligned(const void* p, std::size_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

constexpr const char* pool_off_note = "CITYSTRIKE_NO_POOL: every request goes to the heap";

TEST(PoolTest, a_freed_block_is_handed_out_again_within_its_size_class) {
    if (!cs::pool_serves(48, 8)) GTEST_SKIP() << pool_off_note;
    void* first = cs::pool_allocate(40, 8);
    void* other_class = cs::pool_allocate(100, 8);
    EXPECT_NE(first, other_class);
    cs::pool_free(first, 40, 8);
    void* again = cs::pool_allocate(48, 8);  // 33 to 48 bytes share a class
    EXPECT_EQ(again, first);
    void* next = cs::pool_allocate(48, 8);
    EXPECT_NE(next, again);
    for (void* p : {again, next}) cs::pool_free(p, 48, 8);
    cs::pool_free(other_class, 100, 8);
}

TEST(PoolTest, sizes_above_the_largest_class_and_over_aligned_requests_go_to_the_heap) {
    EXPECT_FALSE(cs::pool_serves(cs::pool_largest_block + 1, 8));
    EXPECT_FALSE(cs::pool_serves(64, 64));
    if (std::getenv("CITYSTRIKE_NO_POOL")) {
        EXPECT_FALSE(cs::pool_serves(16, 8)) << pool_off_note;
    } else {
        EXPECT_TRUE(cs::pool_serves(cs::pool_largest_block, 16));
    }
    // Written end to end: a block cut short would show under the sanitizer.
    constexpr std::size_t big = 4 * cs::pool_largest_block;
    void* p = cs::pool_allocate(big, 8);
    std::memset(p, 0xab, big);
    void* over = cs::pool_allocate(64, 64);
    EXPECT_TRUE(aligned(over, 64));
    std::memset(over, 0xcd, 64);
    cs::pool_free(over, 64, 64);
    cs::pool_free(p, big, 8);
}

TEST(PoolTest, every_block_keeps_the_alignment_asked_for) {
    for (std::size_t size : {1u, 8u, 15u, 16u, 17u, 100u, 232u, 760u, 1024u, 1025u}) {
        for (std::size_t alignment : {1u, 2u, 4u, 8u, 16u}) {
            void* p = cs::pool_allocate(size, alignment);
            EXPECT_TRUE(aligned(p, alignment)) << size << " bytes aligned to " << alignment;
            std::memset(p, 0x5a, size);
            cs::pool_free(p, size, alignment);
        }
    }
}

struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() { --alive; }
    char payload[200] = {};
};

TEST(PoolTest, a_pooled_object_dies_with_its_last_owner_and_its_block_returns_with_the_last_watcher) {
    auto owner = cs::make_pooled<Counted>();
    const void* block = owner.get();
    std::weak_ptr<Counted> watcher = owner;
    owner.reset();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(watcher.expired());

    // The control block shares the block, so it is not handed out while a watcher holds it.
    auto second = cs::make_pooled<Counted>();
    EXPECT_NE(static_cast<const void*>(second.get()), block);
    second.reset();
    watcher.reset();
    if (!cs::pool_serves(sizeof(Counted), alignof(Counted))) GTEST_SKIP() << pool_off_note;
    auto third = cs::make_pooled<Counted>();
    EXPECT_EQ(static_cast<const void*>(third.get()), block);  // freed last, handed out first
    EXPECT_EQ(Counted::alive, 1);
}

TEST(PoolTest, pool_unique_pointers_and_pooled_vectors_free_what_they_hold) {
    {
        auto counted = cs::make_pool_unique<Counted>();
        cs::PooledVector<int> list;
        for (int i = 0; i < 1000; ++i) list.push_back(i);  // grows past the largest class
        EXPECT_EQ(list[999], 999);
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
