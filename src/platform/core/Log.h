#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace cs {

// The debug log: plain lines, no levels. Listeners see each line as it is written; the last
// lines are kept so that tests can look back at them.
class Log {
public:
    using Listener = std::function<void(const std::string&)>;

    void write(const std::string& line);
    int add_listener(Listener listener);
    void remove_listener(int id);

    // Lines are numbered from 0 for the whole run; only the newest `kept` stay readable.
    std::uint64_t next_index() const { return first_index_ + lines_.size(); }
    std::uint64_t first_index() const { return first_index_; }
    const std::string& line(std::uint64_t index) const { return lines_[index - first_index_]; }

    static constexpr std::size_t kept = 20000;

private:
    std::deque<std::string> lines_;
    std::uint64_t first_index_ = 0;
    std::vector<std::pair<int, Listener>> listeners_;
    int next_listener_ = 1;
};

}  // namespace cs
