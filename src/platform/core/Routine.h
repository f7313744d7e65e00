#pragma once

#include <cstddef>
#include <exception>
#include <utility>

#include "platform/core/Compat.h"
#include "platform/core/Pool.h"

namespace cs {

// A stepwise routine: a C++20 coroutine that waits in game time between its steps.
//   Routine Typewriter() { for (...) { step(); co_await wait_seconds(0.125f); } }
// Started with Component::start_routine; the engine resumes it and ends it with its object.
class Routine {
public:
    struct promise_type {
        float wait = 0.0f;  // seconds asked for at the last suspension
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Frames come from the pool: routines started every frame stay off the general heap.
        static void* operator new(std::size_t size) { return pool_allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            pool_free(frame, size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

// co_await wait_seconds(s): resume after s seconds of game time (0: the next frame).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = seconds; }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(float seconds) { return WaitSeconds{seconds}; }
inline WaitSeconds next_frame() { return WaitSeconds{0.0f}; }

}  // namespace cs
