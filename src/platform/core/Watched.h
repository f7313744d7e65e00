#pragma once

#include <cstdint>

namespace cs {

// Dirty Flag for plain settings: a value that reads like a T and counts every write in one
// process-wide counter, so that a service holding derived state (the physics world's shapes and
// modes) looks at its settings again only after some setting was written.
inline std::uint64_t watched_writes = 0;
// Above 0 while objects that are not yet part of the running world are being built: whoever
// registers them reads all their settings then, so their writes need no notice.
inline int watched_quiet = 0;

class QuietWatched {
public:
    QuietWatched() { ++watched_quiet; }
    ~QuietWatched() { --watched_quiet; }
    QuietWatched(const QuietWatched&) = delete;
    QuietWatched& operator=(const QuietWatched&) = delete;
};

template <class T>
class Watched {
public:
    Watched(const T& value = T()) : value_(value) {}
    Watched(const Watched& other) : value_(other.value_) {}
    Watched& operator=(const Watched& other) { return *this = other.value_; }
    Watched& operator=(const T& value) {
        value_ = value;
        if (watched_quiet == 0) ++watched_writes;
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }

private:
    T value_;
};

}  // namespace cs
