#pragma once

#include <stdexcept>
#include <string>

namespace cs {

// A missing reference, an index outside its list or a missing component. The engine catches
// it around every hook and operation call, logs it and goes on: the step it stopped is lost,
// the next call starts afresh. This is the only use of exceptions in the engine.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A scene, template, controller or campaign file that cannot be used; the message names the
// file and the place inside it.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Checked indexing into a list, in the failure convention above.
template <class List>
auto& at_index(List& list, long long index, const char* what) {
    if (index < 0 || static_cast<unsigned long long>(index) >= list.size())
        throw PlatformError(std::string("index ") + std::to_string(index) + " outside " + what + " (size " +
                            std::to_string(list.size()) + ")");
    return list[static_cast<std::size_t>(index)];
}

}  // namespace cs
