#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace cs {

// The persistent key-value store of the player's progress. Reads and writes happen in
// memory at once; the file is brought up to date in one transaction at save(), at each
// scene load, at normal exit and within a second of any other write (see tick()).
// Several game processes may share one file: a save writes only the keys this process
// changed, and a file another process holds locked is waited for, up to `lock_wait`.
class ProgressStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    using LogFn = std::function<void(const std::string&)>;

    // How a save merges a number that another process changed since this one read it.
    enum class Merge {
        last,     // this process's value wins (strings always do)
        add,      // theirs plus this process's change: an amount such as a balance
        highest,  // the larger: a mark that only rises, such as the highest open mission
    };
    struct KeyRules {
        std::set<std::string, std::less<>> game_keys;  // shared by every campaign; every other key is scoped
        std::map<std::string, Merge> merge;            // by the key's name as components spell it
    };

    static constexpr std::chrono::milliseconds kLockWait{2000};

    // Opens PATH (":memory:" keeps nothing on disk; "file:..." is a plain path, not a URI). A
    // damaged file is kept aside under a new name, a line saying so goes to `log`, and the store
    // starts empty; another program's database is left as it is, and progress stays in memory. A file that
    // cannot be used (read-only, not creatable) is left as it is and the store keeps this
    // session's progress in memory, with a line saying so. A file locked past `lock_wait` is
    // tried again every second (see tick) and at save(); once read, this session's writes go
    // over what it holds and are saved into it.
    explicit ProgressStore(std::string path = ":memory:", LogFn log = {},
                           std::chrono::milliseconds lock_wait = kLockWait);
    ~ProgressStore();  // saves
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // A read of an absent key, or of a key stored with another kind, gives the default.
    // Reads take the key as a view: a game's constant names are looked up as they are, with no
    // string built for them, however long.
    std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    std::string get_string(std::string_view key, const std::string& fallback = "") const;
    std::optional<Value> get(std::string_view key) const;

    void set_int(const std::string& key, std::int32_t value);
    void set_float(const std::string& key, float value);
    void set_string(const std::string& key, const std::string& value);
    // A value under the key the file keeps it by (a campaign's own keys carry its scope,
    // "hero/level"): a replay's starting store, as values() showed it when the session began.
    void set_stored(const std::string& stored_key, Value value);

    bool has_key(std::string_view key) const;

    void set_rules(KeyRules rules) {
        rules_ = std::move(rules);
        rules_set_ = true;
    }
    bool rules_set() const { return rules_set_; }
    // Scopes every key but the game's to CAMPAIGN: components keep the names they use and
    // each campaign keeps its own values under "CAMPAIGN/KEY". The first time a campaign
    // runs on a file, it takes a copy of the file's unscoped values (an older store's), so
    // nothing unlocked before is lost. An empty name scopes nothing.
    void set_scope(const std::string& campaign);
    const std::string& scope() const { return scope_; }
    // The name KEY is kept under in the file while the present scope holds. The returned
    // name lasts until the next call: scoped names are built in one kept buffer, so that the
    // reads game code makes every frame allocate nothing.
    std::string_view stored_key(std::string_view key) const;

    // Writes the keys changed since the last save to the file now, in one transaction. A
    // number another process saved since this one read it is merged by its key's rule.
    void save();
    // What a killed process leaves: unsaved writes are dropped and nothing is saved from now on,
    // so a test can start the next "process" on the file as it stands.
    void abandon() {
        abandoned_ = true;
        changed_.clear();
        reopen_ = false;
    }
    // Saves when a write is older than one second of wall time; the engine calls it every frame.
    // It waits for another process's lock only briefly, so a frame never stalls for long.
    void tick();

    // Replaces steady_clock::now as the time of writes and ticks, so tests need not sleep.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    void set_clock(Clock clock) { clock_ = std::move(clock); }

    const std::string& path() const { return path_; }
    // Every value under its stored name (see stored_key).
    using Values = std::map<std::string, Value, std::less<>>;  // found by a view of the key too
    const Values& values() const { return values_; }
    // True when the file is in use; false for ":memory:" and for a file that could not be used.
    bool on_disk() const { return db_ != nullptr; }
    // Where a damaged file was kept aside at opening, or empty when none was.
    const std::string& kept_aside_as() const { return kept_aside_as_; }

private:
    void open_file();
    bool open_handle(std::chrono::milliseconds lock_wait);
    bool open_handle() { return open_handle(lock_wait_); }
    void wait_for_unlock(const std::string& why);
    void reopen(std::chrono::milliseconds lock_wait);
    void load_file();
    void keep_damaged_file_aside(const std::string& why);
    void mark_dirty(const std::string& key);
    void put(const std::string& key, Value value);
    void create_schema();
    void write_changes(std::chrono::milliseconds lock_wait);
    void memory_only(const std::string& what);
    void report(const std::string& line) const;
    Value merged(const std::string& stored, const Value& ours, const Value& theirs) const;
    void carry_into_scope();
    void finish_save(const std::string& key);
    std::chrono::steady_clock::time_point now() const;

    std::string path_;
    LogFn log_;
    std::chrono::milliseconds lock_wait_;
    Values values_;
    mutable std::string scoped_name_;  // stored_key's buffer
    std::set<std::string> changed_;    // keys written since the last save that reached the file
    Values known_;                     // what the file held, as this process last read or wrote it
    Values origin_;                    // a changed key's value before this process first wrote it
    KeyRules rules_;
    bool rules_set_ = false;
    bool abandoned_ = false;
    std::string scope_;
    bool carry_pending_ = false;  // the scope's first start waits for the file to be read
    struct Db;
    std::unique_ptr<Db> db_;
    std::chrono::steady_clock::time_point dirty_since_{};
    std::string kept_aside_as_;
    Clock clock_;
    bool reopen_ = false;          // the file was locked: try it again
    bool waiting_said_ = false;    // the line about the lock was written
    bool moved_under_us_ = false;  // a damaged file was found replaced by another game once
    std::chrono::steady_clock::time_point reopen_tried_{};
};

// The default progress file: $XDG_DATA_HOME/citystrike/progress.db when XDG_DATA_HOME is an
// absolute path (a relative one is ignored, as the XDG rule says), else under
// $HOME/.local/share; ":memory:" when neither gives a place. `note` receives a line for the
// player when a variable was ignored or progress will not be kept.
std::string default_progress_file(const char* xdg_data_home, const char* home, std::string& note);

}  // namespace cs
