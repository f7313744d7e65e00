#include "platform/core/Pool.h"

#include <cstdlib>
#include <string_view>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace cs {

namespace {

constexpr std::size_t class_count = pool_largest_block / pool_granule;
constexpr std::size_t chunk_bytes = 32 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Every chunk starts with a link to the one before, so that all of them stay reachable (a leak
// checker sees them held, not lost) and none is ever handed back.
struct alignas(pool_granule) Chunk {
    Chunk* previous;
};

// Plain globals with constant initialisation: usable before any constructor and after every
// destructor of static objects, whose last references may come back here.
constinit FreeBlock* free_lists[class_count] = {};
constinit Chunk* newest_chunk = nullptr;

bool pool_off() {
    static const bool off = [] {
        const char* value = std::getenv("CITYSTRIKE_NO_POOL");
        return value && *value && std::string_view(value) != "0";
    }();
    return off;
}

std::size_t class_of(std::size_t size) { return size == 0 ? 0 : (size - 1) / pool_granule; }

std::size_t block_size(std::size_t size_class) { return (size_class + 1) * pool_granule; }

// Splits a new chunk into blocks of one class. Free blocks stay poisoned for AddressSanitizer, so
// a stray access to one is still reported.
void refill(std::size_t size_class) {
    // Chunks start on a granule; where new's own alignment is less (wasm32), they ask for it.
    void* memory = nullptr;
    if constexpr (__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= pool_granule)
        memory = ::operator new(chunk_bytes);
    else
        memory = ::operator new (chunk_bytes, std::align_val_t{pool_granule});
    auto* chunk = static_cast<Chunk*>(memory);
    chunk->previous = newest_chunk;
    newest_chunk = chunk;
    const std::size_t size = block_size(size_class);
    char* first = reinterpret_cast<char*>(chunk) + sizeof(Chunk);
    const std::size_t count = (chunk_bytes - sizeof(Chunk)) / size;
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(first + i * size);
        block->next = free_lists[size_class];
        free_lists[size_class] = block;
        ASAN_POISON_MEMORY_REGION(block, size);
    }
}

void* heap_allocate(std::size_t size, std::size_t alignment) {
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new (size, std::align_val_t{alignment});
    return ::operator new(size);
}

void heap_free(void* block, std::size_t alignment) noexcept {
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        ::operator delete (block, std::align_val_t{alignment});
    else
        ::operator delete(block);
}

}  // namespace

bool pool_serves(std::size_t size, std::size_t alignment) {
    return size <= pool_largest_block && alignment <= pool_granule && !pool_off();
}

void* pool_allocate(std::size_t size, std::size_t alignment) {
    if (!pool_serves(size, alignment)) return heap_allocate(size, alignment);
    const std::size_t size_class = class_of(size);
    if (!free_lists[size_class]) refill(size_class);
    FreeBlock* block = free_lists[size_class];
    ASAN_UNPOISON_MEMORY_REGION(block, block_size(size_class));
    free_lists[size_class] = block->next;
    return block;
}

void pool_free(void* block, std::size_t size, std::size_t alignment) noexcept {
    if (!block) return;
    if (!pool_serves(size, alignment)) {
        heap_free(block, alignment);
        return;
    }
    const std::size_t size_class = class_of(size);
    auto* free_block = static_cast<FreeBlock*>(block);
    free_block->next = free_lists[size_class];
    free_lists[size_class] = free_block;
    ASAN_POISON_MEMORY_REGION(block, block_size(size_class));
}

}  // namespace cs
