#pragma once

#include <cstdint>

namespace cs::desktop {

// How many times the program has asked the C++ heap for memory so far (every operator new,
// any thread). The game program replaces the global operator new to count; the benchmark
// reads it around its frames.
std::uint64_t heap_allocations();

}  // namespace cs::desktop
