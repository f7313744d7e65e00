#include "platform/store/ProgressStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <limits>
#include <thread>
#include <vector>

#include "platform/core/Compat.h"

namespace cs {

namespace {

namespace fs = std::filesystem;

// SQLite keeps this text verbatim in sqlite_master; the damage check compares against it.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
// Marks a file as a progress store, so another program's empty database is not taken for ours.
constexpr int kApplicationId = 0x43537073;

// These numbers are in players' files: never renumber.
enum Kind : std::int64_t { kInt = 0, kFloat = 1, kString = 2 };

constexpr auto kWriteThroughDelay = std::chrono::seconds(1);
// A file another process holds is tried this often, without waiting, so it is read as soon as
// it frees and no frame stalls on it.
constexpr auto kRetryLocked = std::chrono::milliseconds(100);
// A save while the file is held waits this long; only the one at exit waits the full time.
constexpr auto kShortWait = std::chrono::milliseconds(200);
// The first start of a campaign on a file is marked under this name in the campaign's scope.
constexpr const char* kCarriedMark = ".carried";

struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }
};

// Why a file could not be read. Only a damaged file is moved aside; one that merely cannot be
// read now (locked, I/O error) is left alone so a later session can still have it.
struct Problem {
    bool damaged = false;
    std::string why;
    bool locked = false;   // another process holds it: it is tried again later
    bool foreign = false;  // a sound database of another program: never moved, never written
};

Problem problem_from(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return {false, std::string("another program holds it locked: ") + sqlite3_errmsg(db), true};
    return {primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT, sqlite3_errmsg(db)};
}

Problem damaged(std::string why) { return {true, std::move(why)}; }

std::optional<Problem> quick_check(sqlite3* db) {
    Statement st;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st.handle, nullptr);
    if (rc != SQLITE_OK) return problem_from(db, rc);
    while ((rc = sqlite3_step(st.handle)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.handle, 0));
        const std::string result = text ? text : "";
        if (result != "ok") return damaged("quick_check: " + result);
    }
    if (rc != SQLITE_DONE) return problem_from(db, rc);
    return std::nullopt;
}

// Sets `fresh` when the file holds nothing yet and the table is still to be made.
std::optional<Problem> check_schema(sqlite3* db, bool& fresh) {
    Statement st;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master", -1, &st.handle, nullptr);
    if (rc != SQLITE_OK) return problem_from(db, rc);
    int objects = 0;
    bool ours = true;
    bool has_prefs = false;
    while ((rc = sqlite3_step(st.handle)) == SQLITE_ROW) {
        ++objects;
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st.handle, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st.handle, 1));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(st.handle, 2));
        has_prefs = has_prefs || (name && std::string(name) == "prefs");
        ours = ours && type && name && sql && std::string(type) == "table" && std::string(name) == "prefs" &&
               std::string(sql) == kCreateTable;
    }
    if (rc != SQLITE_DONE) return problem_from(db, rc);

    Statement app;
    rc = sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &app.handle, nullptr);
    if (rc != SQLITE_OK) return problem_from(db, rc);
    rc = sqlite3_step(app.handle);
    if (rc != SQLITE_ROW) return problem_from(db, rc);
    const int application_id = sqlite3_column_int(app.handle, 0);

    fresh = objects == 0 && application_id == 0;
    if (fresh || (objects == 1 && ours && application_id == kApplicationId)) return std::nullopt;
    // Our mark, or our table in a file with no mark at all: a progress store gone wrong. Anything
    // else is another program's database, which stays where its owner looks for it.
    if (application_id == kApplicationId || (application_id == 0 && has_prefs))
        return damaged("its tables are not those of a progress store");
    Problem foreign{false, "it is another program's database"};
    foreign.foreign = true;
    return foreign;
}

// The value in columns (kind, value) from `first` of a row; a problem when it does not fit.
std::optional<Problem> decode(sqlite3_stmt* st, int first, ProgressStore::Value& out) {
    if (sqlite3_column_type(st, first) != SQLITE_INTEGER) return damaged("a key or kind is of the wrong type");
    const std::int64_t kind = sqlite3_column_int64(st, first);
    const int type = sqlite3_column_type(st, first + 1);
    const std::int64_t number = type == SQLITE_INTEGER ? sqlite3_column_int64(st, first + 1) : 0;
    if (kind == kInt && type == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max()) {
        out = static_cast<std::int32_t>(number);
    } else if (kind == kFloat && type == SQLITE_FLOAT) {
        out = static_cast<float>(sqlite3_column_double(st, first + 1));
    } else if (kind == kFloat && type == SQLITE_INTEGER && number >= 0 &&
               number <= std::numeric_limits<std::uint32_t>::max()) {
        // Files written before floats were REAL hold the bit pattern; so does a NaN today.
        out = compat::bit_cast<float>(static_cast<std::uint32_t>(number));
    } else if (kind == kString && type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, first + 1));
        out = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, first + 1)));
    } else if (kind == kInt || kind == kFloat || kind == kString) {
        return damaged("a value does not fit its kind " + std::to_string(kind));
    } else {
        return damaged("a value is of unknown kind " + std::to_string(kind));
    }
    return std::nullopt;
}

std::optional<Problem> read_values(sqlite3* db, ProgressStore::Values& out) {
    Statement st;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st.handle, nullptr);
    if (rc != SQLITE_OK) return problem_from(db, rc);
    while ((rc = sqlite3_step(st.handle)) == SQLITE_ROW) {
        if (sqlite3_column_type(st.handle, 0) != SQLITE_TEXT) return damaged("a key or kind is of the wrong type");
        const auto* key_text = reinterpret_cast<const char*>(sqlite3_column_text(st.handle, 0));
        std::string key(key_text, static_cast<std::size_t>(sqlite3_column_bytes(st.handle, 0)));
        ProgressStore::Value value;
        if (auto problem = decode(st.handle, 1, value)) return problem;
        out[std::move(key)] = std::move(value);
    }
    if (rc != SQLITE_DONE) return problem_from(db, rc);
    return std::nullopt;
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Reads the whole file inside one read transaction, so another process's save is seen whole
// or not at all.
std::optional<Problem> read_file(sqlite3* db, bool& fresh, ProgressStore::Values& out) {
    const int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return problem_from(db, rc);
    std::optional<Problem> problem = quick_check(db);
    if (!problem) problem = check_schema(db, fresh);
    if (!problem && !fresh) problem = read_values(db, out);
    exec(db, problem ? "ROLLBACK" : "COMMIT");
    return problem;
}

// Identifies the file at `path`, so that a damaged file is moved aside only while it is still
// the one that was read (another game may have moved it and started a new one meanwhile).
std::optional<std::pair<dev_t, ino_t>> file_identity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
}

bool bind_value(sqlite3_stmt* st, const ProgressStore::Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return sqlite3_bind_int64(st, 2, kInt) == SQLITE_OK && sqlite3_bind_int64(st, 3, *i) == SQLITE_OK;
    // A REAL holds every float exactly and reads as a number in any SQLite tool. SQLite turns
    // NaN into NULL, so a NaN keeps its bit pattern in an integer, as older files hold floats.
    if (const auto* f = std::get_if<float>(&value)) {
        if (sqlite3_bind_int64(st, 2, kFloat) != SQLITE_OK) return false;
        if (std::isnan(*f)) return sqlite3_bind_int64(st, 3, compat::bit_cast<std::uint32_t>(*f)) == SQLITE_OK;
        return sqlite3_bind_double(st, 3, static_cast<double>(*f)) == SQLITE_OK;
    }
    const auto& s = std::get<std::string>(value);
    return sqlite3_bind_int64(st, 2, kString) == SQLITE_OK &&
           sqlite3_bind_text64(st, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

// Floats compare by bits so that writing -0.0 over 0.0, or one NaN over another, is kept.
bool same_value(const ProgressStore::Value& a, const ProgressStore::Value& b) {
    const auto* fa = std::get_if<float>(&a);
    const auto* fb = std::get_if<float>(&b);
    if (fa && fb) return compat::bit_cast<std::uint32_t>(*fa) == compat::bit_cast<std::uint32_t>(*fb);
    return a == b;
}

std::string timestamp() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

}  // namespace

struct ProgressStore::Db {
    sqlite3* handle = nullptr;
    bool write_failing = false;  // so a failing disk gives one line, not one a second
    std::optional<std::pair<dev_t, ino_t>> identity;
    std::chrono::milliseconds lock_wait{0};
    std::chrono::steady_clock::time_point waiting_since{};
    ~Db() { sqlite3_close(handle); }

    // SQLite's own timeout backs off to sleeps of 100 ms, so against another game that saves
    // in a loop it keeps waking up to a lock taken again and can starve for the whole wait.
    // Polling every millisecond finds the gaps between the other's transactions.
    void wait_for_locks(std::chrono::milliseconds wait) {
        lock_wait = wait;
        sqlite3_busy_handler(handle, &Db::on_busy, this);
    }
    static int on_busy(void* self, int attempt) {
        auto& db = *static_cast<Db*>(self);
        const auto now = std::chrono::steady_clock::now();
        if (attempt == 0) db.waiting_since = now;
        if (now - db.waiting_since >= db.lock_wait) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    }
};

ProgressStore::ProgressStore(std::string path, LogFn log, std::chrono::milliseconds lock_wait)
    : path_(std::move(path)), log_(std::move(log)), lock_wait_(lock_wait) {
    open_file();
}

ProgressStore::~ProgressStore() {
    try {
        if (reopen_) reopen(lock_wait_);
        save();
    } catch (...) {
        // Out of memory at exit: the last second of progress is lost, as in a crash.
    }
}

void ProgressStore::report(const std::string& line) const {
    try {
        if (log_)
            log_(line);
        else
            std::cerr << line << '\n';
    } catch (...) {
        // A failing log must not stop the store from saving.
    }
}

void ProgressStore::memory_only(const std::string& what) {
    report("progress store " + path_ + " " + what + "; progress is kept in memory only this session");
    db_.reset();
}

std::chrono::steady_clock::time_point ProgressStore::now() const {
    return clock_ ? clock_() : std::chrono::steady_clock::now();
}

void ProgressStore::open_file() {
    if (path_ == ":memory:") return;

    const fs::path parent = fs::path(path_).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        report("progress store " + path_ + " cannot be created (folder " + parent.string() + ": " + ec.message() +
               "); progress is kept in memory only this session");
        return;
    }
    if (!open_handle()) return;
    load_file();

    if (db_ && sqlite3_db_readonly(db_->handle, "main") == 1) memory_only("is read-only");
}

// Opens (or creates) the file at path_ into db_; false, with a line said, when it cannot be.
bool ProgressStore::open_handle(std::chrono::milliseconds lock_wait) {
    auto db = std::make_unique<Db>();
    // SQLite reads a name that starts with "file:" as a URI, which may name another file than
    // the one stat() and rename() see; "./" keeps it the plain path it is for everyone else.
    const std::string name = path_.rfind("file:", 0) == 0 ? "./" + path_ : path_;
    const int rc = sqlite3_open_v2(name.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        report("progress store " + path_ + " cannot be opened (" +
               (db->handle ? sqlite3_errmsg(db->handle) : sqlite3_errstr(rc)) +
               "); progress is kept in memory only this session");
        return false;
    }
    // FULL syncs the rollback journal before each commit, so a crash or power cut mid-save
    // leaves the previous save intact.
    exec(db->handle, "PRAGMA synchronous=FULL");
    db->wait_for_locks(lock_wait);
    db->identity = file_identity(path_);
    db_ = std::move(db);
    return true;
}

void ProgressStore::load_file() {
    // Writes made while the file was locked are merged into what it holds, by each key's rule,
    // and saved into it: a game that could not read the file never puts its defaults over it.
    Values session;
    for (const auto& key : changed_) session.emplace(key, values_.at(key));
    bool fresh = false;
    Values loaded;
    const std::optional<Problem> problem = read_file(db_->handle, fresh, loaded);
    if (!problem) {
        values_ = loaded;
        if (fresh) create_schema();
        if (carry_pending_) carry_into_scope();
        for (auto& [key, ours] : session) {
            const auto theirs = values_.find(key);
            if (theirs != values_.end()) ours = merged(key, ours, theirs->second);
            values_.insert_or_assign(key, std::move(ours));
        }
        known_ = std::move(loaded);
    } else if (problem->damaged) {
        keep_damaged_file_aside(problem->why);
    } else if (problem->locked) {
        wait_for_unlock(problem->why);
    } else if (problem->foreign) {
        memory_only("is not a progress store (" + problem->why + "), so it is left as it is");
    } else {
        // Never an empty start written over the file: it stays as it is for a later session.
        memory_only("cannot be read (" + problem->why + ")");
    }
}

void ProgressStore::create_schema() {
    // One transaction, so a crash cannot leave a table without the mark that it is ours. Two
    // games starting on a new file at once: the second finds the first one's table here.
    sqlite3* db = db_->handle;
    bool fresh = false;
    std::optional<Problem> problem;
    if (!exec(db, "BEGIN IMMEDIATE")) {
        problem = problem_from(db, sqlite3_errcode(db));
    } else {
        problem = check_schema(db, fresh);
        if (!problem && !fresh) problem = read_values(db, values_);
        const std::string create =
            std::string(kCreateTable) + "; PRAGMA application_id=" + std::to_string(kApplicationId) + ";";
        if (!problem && fresh && !exec(db, create.c_str())) problem = Problem{false, sqlite3_errmsg(db)};
        if (!problem && !exec(db, "COMMIT")) problem = Problem{false, sqlite3_errmsg(db)};
        if (problem && !sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    }
    if (problem && problem->locked)
        wait_for_unlock(problem->why);
    else if (problem)
        memory_only("cannot be written (" + problem->why + ")");
}

// A file another game holds locked past the wait is not given up: the session's progress is
// kept in memory and the file is tried again until it frees, and once more at the final save.
void ProgressStore::wait_for_unlock(const std::string& why) {
    if (!waiting_said_)
        report("progress store " + path_ + " cannot be used now (" + why +
               "); progress is kept in memory and the file is read as soon as it frees");
    waiting_said_ = true;
    reopen_ = true;
    reopen_tried_ = now();
    db_.reset();
}

void ProgressStore::reopen(std::chrono::milliseconds lock_wait) {
    reopen_ = false;
    if (!open_handle(lock_wait)) return;
    load_file();
    if (db_ && sqlite3_db_readonly(db_->handle, "main") == 1) memory_only("is read-only");
    if (db_ && waiting_said_)
        report("progress store " + path_ + " is free again: its progress is read and saving resumes");
    if (db_) waiting_said_ = false;
}

void ProgressStore::keep_damaged_file_aside(const std::string& why) {
    const auto identity = db_->identity;
    db_.reset();  // close before moving the file under SQLite's feet
    if (!identity || file_identity(path_) != identity) {
        // Another game set it aside first and started a new file: use that one. Once: a file
        // that changes under every read is not chased for ever.
        if (moved_under_us_) {
            memory_only("is damaged (" + why + ") and changes while it is read");
            return;
        }
        moved_under_us_ = true;
        if (open_handle()) load_file();
        return;
    }

    const std::string base = path_ + ".damaged-" + timestamp();
    std::string aside = base;
    for (int n = 2; exists(aside); ++n) aside = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        report("progress store " + path_ + " is damaged (" + why + ") and cannot be moved aside (" + ec.message() +
               "); progress is kept in memory only this session");
        return;
    }
    // A leftover journal would be replayed into the fresh file, so it goes with the damaged one.
    for (const char* suffix : kCompanionSuffixes) {
        const std::string companion = path_ + suffix;
        if (!exists(companion)) continue;
        fs::rename(companion, aside + suffix, ec);
        if (ec) fs::remove(companion, ec);
    }
    kept_aside_as_ = aside;
    report("progress store " + path_ + " is damaged (" + why + "); kept it as " + aside +
           " and started from an empty store");
    if (open_handle()) create_schema();
}

std::int32_t ProgressStore::get_int(std::string_view key, std::int32_t fallback) const {
    const auto it = values_.find(stored_key(key));
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float ProgressStore::get_float(std::string_view key, float fallback) const {
    const auto it = values_.find(stored_key(key));
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string ProgressStore::get_string(std::string_view key, const std::string& fallback) const {
    const auto it = values_.find(stored_key(key));
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

std::optional<ProgressStore::Value> ProgressStore::get(std::string_view key) const {
    const auto it = values_.find(stored_key(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void ProgressStore::set_int(const std::string& key, std::int32_t value) { put(key, value); }
void ProgressStore::set_float(const std::string& key, float value) { put(key, value); }
void ProgressStore::set_string(const std::string& key, const std::string& value) { put(key, value); }

bool ProgressStore::has_key(std::string_view key) const { return values_.contains(stored_key(key)); }

std::string_view ProgressStore::stored_key(std::string_view key) const {
    if (scope_.empty() || rules_.game_keys.contains(key)) return key;
    scoped_name_.assign(scope_).append(1, '/').append(key);
    return scoped_name_;
}

void ProgressStore::set_scope(const std::string& campaign) {
    scope_ = campaign;
    carry_pending_ = !scope_.empty();
    // A file still held by another process is carried from once it has been read.
    if (!reopen_) carry_into_scope();
}

// The first start of a campaign copies the unscoped values of its keys (a store from before
// campaigns kept their own progress) into its scope; values it already has stay.
void ProgressStore::carry_into_scope() {
    carry_pending_ = false;
    if (scope_.empty()) return;
    const std::string mark = scope_ + "/" + kCarriedMark;
    if (values_.contains(mark)) return;
    std::vector<std::pair<std::string, Value>> carried;
    for (const auto& [key, value] : values_)
        if (key.find('/') == std::string::npos && !rules_.game_keys.contains(key) &&
            !values_.contains(scope_ + "/" + key))
            carried.emplace_back(scope_ + "/" + key, value);
    carried.emplace_back(mark, std::int32_t{1});
    for (auto& [key, value] : carried) {
        origin_.emplace(key, value);
        values_.insert_or_assign(key, std::move(value));
        mark_dirty(key);
    }
}

void ProgressStore::put(const std::string& name, Value value) {
    set_stored(std::string(stored_key(name)), std::move(value));
}

void ProgressStore::set_stored(const std::string& key, Value value) {
    // Game code may write the same value every frame; that should not touch the disk.
    const auto it = values_.find(key);
    if (it != values_.end() && same_value(it->second, value)) return;
    // What this process's change is measured from when the file's value is not known: the value
    // it had before its first write, or the first write itself (a default being created).
    if (!known_.contains(key) && !origin_.contains(key)) origin_.emplace(key, it != values_.end() ? it->second : value);
    values_.insert_or_assign(key, std::move(value));
    mark_dirty(key);
}

// OURS for a key whose file value is THEIRS, another process having changed it since this one
// read it (or never having been read). Numbers of one kind merge by the key's rule.
ProgressStore::Value ProgressStore::merged(const std::string& stored, const Value& ours, const Value& theirs) const {
    if (const auto known = known_.find(stored); known != known_.end() && same_value(known->second, theirs)) return ours;
    const auto slash = stored.find('/');
    const std::string name = slash == std::string::npos ? stored : stored.substr(slash + 1);
    const auto rule = rules_.merge.find(name);
    if (rule == rules_.merge.end() || rule->second == Merge::last || ours.index() != theirs.index()) return ours;
    const auto base_it = known_.find(stored);
    const auto origin_it = origin_.find(stored);
    const Value& base = base_it != known_.end()      ? base_it->second
                        : origin_it != origin_.end() ? origin_it->second
                                                     : ours;
    if (base.index() != ours.index()) return ours;
    if (const auto* i = std::get_if<std::int32_t>(&ours)) {
        const std::int64_t a = *i, b = std::get<std::int32_t>(theirs), o = std::get<std::int32_t>(base);
        const std::int64_t v = rule->second == Merge::add ? b + (a - o) : std::max(a, b);
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
    }
    if (const auto* f = std::get_if<float>(&ours)) {
        const float b = std::get<float>(theirs);
        return rule->second == Merge::add ? b + (*f - std::get<float>(base)) : std::max(*f, b);
    }
    return ours;
}

void ProgressStore::mark_dirty(const std::string& key) {
    if (abandoned_) return;
    // The oldest unsaved write sets the deadline; later ones must not push it back.
    if (changed_.empty()) dirty_since_ = now();
    changed_.insert(key);
}

void ProgressStore::tick() {
    if (reopen_) {
        if (now() - reopen_tried_ >= kRetryLocked) reopen(std::chrono::milliseconds(0));
        if (!db_) return;
    }
    if (!changed_.empty() && now() - dirty_since_ >= kWriteThroughDelay)
        write_changes(std::min(lock_wait_, kShortWait));
}

void ProgressStore::save() {
    if (reopen_) reopen(std::min(lock_wait_, kShortWait));
    write_changes(lock_wait_);
}

// Only the keys this process changed: another game on the same file keeps what it saved.
void ProgressStore::write_changes(std::chrono::milliseconds lock_wait) {
    if (changed_.empty()) return;
    if (!db_) {
        if (!reopen_) changed_.clear();  // kept for the file once it is free
        return;
    }
    sqlite3* db = db_->handle;
    db_->wait_for_locks(lock_wait);

    bool ok = exec(db, "BEGIN IMMEDIATE");
    Statement insert, select;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                                  &insert.handle, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &select.handle, nullptr) ==
                   SQLITE_OK;
    // What each key holds once written: this process's value, merged with another's save
    // made since this one read the file.
    Values written;
    for (auto it = changed_.begin(); ok && it != changed_.end(); ++it) {
        const std::string& key = *it;
        Value value = values_.at(key);
        ok = sqlite3_bind_text64(select.handle, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
        const int rc = ok ? sqlite3_step(select.handle) : SQLITE_ERROR;
        Value theirs;
        if (rc == SQLITE_ROW && !decode(select.handle, 0, theirs)) value = merged(key, value, theirs);
        ok = ok && (rc == SQLITE_ROW || rc == SQLITE_DONE) && sqlite3_reset(select.handle) == SQLITE_OK;
        ok = ok &&
             sqlite3_bind_text64(insert.handle, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK &&
             bind_value(insert.handle, value) && sqlite3_step(insert.handle) == SQLITE_DONE &&
             sqlite3_reset(insert.handle) == SQLITE_OK;
        written.insert_or_assign(key, std::move(value));
    }
    ok = ok && exec(db, "COMMIT");
    if (ok) {
        for (auto& [key, value] : written) {
            known_.insert_or_assign(key, value);
            origin_.erase(key);
            values_.insert_or_assign(key, std::move(value));
        }
        changed_.clear();
        if (db_->write_failing) report("progress store " + path_ + " is being written again");
        db_->write_failing = false;
        return;
    }

    const std::string why = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    if (!db_->write_failing)
        report("progress store " + path_ + " cannot be written (" + why +
               "); progress is kept in memory and saving will be retried");
    db_->write_failing = true;
    // Retry after another second rather than every frame.
    dirty_since_ = now();
}

std::string default_progress_file(const char* xdg_data_home, const char* home, std::string& note) {
    note.clear();
    const std::string data = xdg_data_home ? xdg_data_home : "";
    if (!data.empty() && data.front() == '/') return data + "/citystrike/progress.db";
    if (!data.empty()) note = "XDG_DATA_HOME (" + data + ") is not an absolute path and is ignored";
    const std::string home_dir = home ? home : "";
    if (!home_dir.empty()) return home_dir + "/.local/share/citystrike/progress.db";
    note = (note.empty() ? std::string("neither XDG_DATA_HOME nor HOME is set") : note + ", and HOME is not set") +
           ": progress is kept in memory only this session (--store PATH keeps it in a file)";
    return ":memory:";
}

}  // namespace cs
