/*
 * Keeps the newest lines, then passes each new one to the listeners in the order they were added.
 */
#include "platform/core/Log.h"

#include <algorithm>

namespace cs {

void Log::write(const std::string& line) {
    lines_.push_back(line);
    if (lines_.size() > kept) {
        lines_.pop_front();
        // Rises with each drop, so the remaining lines keep their numbers.
        ++first_index_;
    }
    for (auto& [id, listener] : listeners_) listener(line);
}

int Log::add_listener(Listener listener) {
    listeners_.emplace_back(next_listener_, std::move(listener));
    return next_listener_++;
}

void Log::remove_listener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace cs
