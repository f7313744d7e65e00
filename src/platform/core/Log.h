#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

// A line of text no input can forge or stretch: control characters (C0, DEL, C1) are written as
// escapes (\n, \t, \x1b, \u0085) and bytes that are not UTF-8 as \xNN, so nothing starts a line
// of its own or moves a terminal's cursor; past `limit` bytes the rest is cut, and a note at the
// end says how many bytes were.
inline constexpr std::size_t kMaxLineBytes = 4096;
std::string printable(std::string_view text, std::size_t limit = kMaxLineBytes);

// The debug log: plain lines, no levels; each line goes through printable as it is written. Listeners see each line as
// it is written; the last lines are kept so that tests can look back at them.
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
