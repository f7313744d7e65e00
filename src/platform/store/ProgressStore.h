#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace cs {

// The persistent key-value store of the player's progress. Reads and writes happen in
// memory at once; the file is brought up to date in one transaction at save(), at each
// scene load, at normal exit and within a second of any other write (see tick()).
class ProgressStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    using LogFn = std::function<void(const std::string&)>;

    // Opens PATH (":memory:" keeps nothing on disk). A damaged file is kept aside under a
    // new name, a line saying so goes to `log`, and the store starts empty.
    explicit ProgressStore(std::string path = ":memory:", LogFn log = {});
    ~ProgressStore();  // saves
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // A read of an absent key, or of a key stored with another kind, gives the default.
    std::int32_t get_int(const std::string& key, std::int32_t fallback = 0) const;
    float get_float(const std::string& key, float fallback = 0.0f) const;
    std::string get_string(const std::string& key, const std::string& fallback = "") const;
    std::optional<Value> get(const std::string& key) const;

    void set_int(const std::string& key, std::int32_t value);
    void set_float(const std::string& key, float value);
    void set_string(const std::string& key, const std::string& value);

    bool has_key(const std::string& key) const;

    // Writes every value to the file now, in one transaction.
    void save();
    // Saves when a write is older than one second of wall time; the engine calls it every frame.
    void tick();

    // Replaces steady_clock::now as the time of writes and ticks, so tests need not sleep.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    void set_clock(Clock clock) { clock_ = std::move(clock); }

    const std::string& path() const { return path_; }
    const std::map<std::string, Value>& values() const { return values_; }

private:
    void open_file();
    void load_file();
    void keep_damaged_file_aside(const std::string& why);
    void mark_dirty();
    void put(const std::string& key, Value value);
    void create_schema();
    void report(const std::string& line) const;
    std::chrono::steady_clock::time_point now() const;

    std::string path_;
    LogFn log_;
    std::map<std::string, Value> values_;
    struct Db;
    std::unique_ptr<Db> db_;
    bool dirty_ = false;
    std::chrono::steady_clock::time_point dirty_since_{};
    Clock clock_;
};

}  // namespace cs
