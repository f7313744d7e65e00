#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace cs {

// Object Pool: memory for what a running scene makes and drops every frame (cloned objects, their
// components and control blocks, physics objects), so that a clone/destroy cycle stops reaching the
// general heap once the free lists have grown. Requests round up to 16-byte size classes; each class
// keeps a free list carved from chunks that are never returned while the process runs. Larger or
// over-aligned requests go to the heap, and so does every request when the environment variable
// CITYSTRIKE_NO_POOL is set (to anything but 0), so that a sanitizer sees each block on its own.
// Single-threaded by contract: only the engine's main loop allocates and frees here.

inline constexpr std::size_t pool_granule = 16;
// Bullet's rigid body (744 bytes) is the largest thing a clone makes.
inline constexpr std::size_t pool_largest_block = 1024;

void* pool_allocate(std::size_t size, std::size_t alignment);
// `size` and `alignment` as given to pool_allocate.
void pool_free(void* block, std::size_t size, std::size_t alignment) noexcept;
// Whether a request of this size and alignment comes from a free list rather than the heap.
bool pool_serves(std::size_t size, std::size_t alignment);

// A standard allocator over the pool, for std::allocate_shared: the object and its control block
// come from one block, which goes back when the last shared and weak reference goes.
template <class T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(pool_allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { pool_free(p, n * sizeof(T), alignof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// A list whose buffer comes from the pool while it is small.
template <class T>
using PooledVector = std::vector<T, PoolAllocator<T>>;

template <class T, class... Args>
std::shared_ptr<T> make_pooled(Args&&... args) {
    return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
}

// Frees what make_pool_unique made. The type must be exact, so no polymorphic base may own it.
template <class T>
struct PoolDelete {
    static_assert(!std::is_polymorphic_v<T> || std::is_final_v<T>, "the block's size is that of T");
    void operator()(T* p) const noexcept {
        std::destroy_at(p);
        pool_free(p, sizeof(T), alignof(T));
    }
};

template <class T>
using PoolPtr = std::unique_ptr<T, PoolDelete<T>>;

template <class T, class... Args>
PoolPtr<T> make_pool_unique(Args&&... args) {
    void* block = pool_allocate(sizeof(T), alignof(T));
    try {
        return PoolPtr<T>(::new (block) T(std::forward<Args>(args)...));
    } catch (...) {
        pool_free(block, sizeof(T), alignof(T));
        throw;
    }
}

}  // namespace cs
