/*
 * Checks a key-value store kept in an SQLite file: what it returns, when it writes, and what it
 * does with a file that is damaged, locked or shared. Most tests write through one store, let
 * save() or the destructor commit, and then look at the file through a second store or plain
 * SQLite. The fixture gives each test its own folder and gathers the store's log lines, so an
 * empty log means that the store had nothing to complain of. Where a kill or a rival process
 * matters, the tests fork, and pipes fix the order of events. The later tests cover campaign
 * scopes, the merging of two sessions' changes and the choice of the default path.
 */
#include "platform/store/ProgressStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <vector>

#include "platform/core/Compat.h"

namespace cs {
namespace {

namespace fs = std::filesystem;
using Value = ProgressStore::Value;
using namespace std::chrono_literals;

// Floats by bits: == would take -0.0 for 0.0 and never match a NaN.
bool same_bits(const Value& a, const Value& b) {
    // The kinds are compared first, because std::get<float>(b) below would throw if b held
    // something else.
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return cs::compat::bit_cast<std::uint32_t>(*f) == cs::compat::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// Picks the setter by the kind that the variant holds, so a table of mixed values can be written
// in one loop. If Value gained another kind, this would store nothing for it without a word.
void put(ProgressStore& store, const std::string& key, const Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) store.set_int(key, *i);
    if (const auto* f = std::get_if<float>(&value)) store.set_float(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) store.set_string(key, *s);
}

// First column of the first row, straight from SQLite rather than through the store.
std::string query(const std::string& path, const std::string& sql) {
    // The create flag lets the tests use this to make a new database as well as to read one. Only
    // the first statement in sql is run.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_stmt* st = nullptr;
    // Errors come back in angle brackets, so they cannot be mistaken for a value in a comparison.
    // A statement that gives no row returns an empty string.
    std::string result = "<" + std::string(sqlite3_errmsg(db)) + ">";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else if (rc == SQLITE_DONE)
            result = "";
        else
            result = "<" + std::string(sqlite3_errmsg(db)) + ">";
    }
    // Finalized before closing, because sqlite3_close() refuses while a statement is open. The
    // column text was copied into result first, since its pointer dies with the statement.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file when
    // this returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ProgressStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array and not a string literal, because mkdtemp() writes the folder's final
        // name over the X's.
        char name[] = "/tmp/progress-store-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override {
        // The error_code form does not throw, so a failed clean-up cannot hide the test's own
        // result.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string file(const std::string& name = "progress.db") const { return (dir_ / name).string(); }
    ProgressStore::LogFn collect() {
        // Captures the fixture, so a store given this must end before the test does. Lines from
        // several stores land in one list, and tests clear it where they count per store.
        return [this](const std::string& line) { log_.push_back(line); };
    }
    std::set<fs::path> damaged_copies() const {
        std::set<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("progress.db.damaged-")) found.insert(entry.path());
        return found;
    }

    // Holds paths and types, not contents, and includes subfolders. Two listings compare equal
    // only if nothing was added, removed, renamed or replaced by another type.
    std::set<std::pair<std::string, fs::file_type>> listing() const {
        std::set<std::pair<std::string, fs::file_type>> found;
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            found.emplace(entry.path().string(), entry.symlink_status().type());
        return found;
    }

    fs::path dir_;
    std::vector<std::string> log_;
};

TEST(ProgressStoreKinds, reads_give_the_value_only_for_its_own_kind) {
    // Built without a path, so this test needs neither the folder nor the fixture.
    ProgressStore store;
    EXPECT_FALSE(store.has_key("k"));
    EXPECT_FALSE(store.get("k").has_value());
    EXPECT_EQ(store.get_int("k", -1), -1);
    EXPECT_EQ(store.get_float("k", -1.5f), -1.5f);
    EXPECT_EQ(store.get_string("k", "fallback"), "fallback");
    EXPECT_EQ(store.get_int("k"), 0);

    // One key throughout, so each case also replaces the kind the previous one left.
    const Value cases[] = {std::int32_t{7}, 2.5f, std::string("seven"), std::int32_t{-8}};
    for (const Value& value : cases) {
        SCOPED_TRACE(value.index());
        put(store, "k", value);
        EXPECT_TRUE(store.has_key("k"));
        ASSERT_TRUE(store.get("k").has_value());
        EXPECT_TRUE(same_bits(*store.get("k"), value));
        const auto* i = std::get_if<std::int32_t>(&value);
        const auto* f = std::get_if<float>(&value);
        const auto* s = std::get_if<std::string>(&value);
        // Nothing is converted between kinds. After 2.5f is stored, get_int gives its fallback of
        // -1 and not 2.
        EXPECT_EQ(store.get_int("k", -1), i ? *i : -1);
        EXPECT_EQ(store.get_float("k", -1.5f), f ? *f : -1.5f);
        EXPECT_EQ(store.get_string("k", "fallback"), s ? *s : "fallback");
        EXPECT_EQ(store.values().size(), 1u);
    }
}

TEST_F(ProgressStoreTest, values_survive_restarts_exactly) {
    // Neither folder exists yet, so the store has to create both before it can open the file.
    const std::string path = (dir_ / "not" / "yet" / "progress.db").string();
    // Values that a careless conversion would change: the limits of int, a NaN with a payload, a
    // denormal, and a seven-byte string with a zero byte and an invalid UTF-8 byte in it. The keys
    // include an empty one and one that would break SQL put together from text.
    std::map<std::string, Value> expected = {
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"float.negative_zero", -0.0f},
        {"float.nan_payload", cs::compat::bit_cast<float>(std::uint32_t{0x7fc01234})},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.infinity", -std::numeric_limits<float>::infinity()},
        {"float.third", 1.0f / 3.0f},
        {"string.empty", std::string()},
        {"string.bytes", std::string("a\0b\xff\n\xc3\xa9", 7)},
        {"'); DROP TABLE prefs; --", std::string("x")},
        {"", std::int32_t{1}},
    };
    {
        // No save() in this block: the destructor has to write everything when the scope ends.
        ProgressStore store(path, collect());
        store.set_float("float.negative_zero", 0.0f);  // the later -0.0 must not be taken for "unchanged"
        for (const auto& [key, value] : expected) put(store, key, value);
    }
    {
        ProgressStore store(path, collect());
        ASSERT_EQ(store.values().size(), expected.size());
        for (const auto& [key, value] : expected) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(store.has_key(key));
            EXPECT_TRUE(same_bits(*store.get(key), value));
        }
        // A later session's changes, including a change of kind, must reach the file too.
        expected["int.max"] = std::string("now a string");
        expected["added"] = 3.0f;
        for (const auto& key : {"int.max", "added"}) put(store, key, expected[key]);
        store.save();
    }
    ProgressStore store(path, collect());
    ASSERT_EQ(store.values().size(), expected.size());
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        // Read through values() this time, so the map the store hands out is checked as well as
        // get().
        EXPECT_TRUE(same_bits(store.values().at(key), value));
    }
    // The front() after << is evaluated only when the check fails, so it is never called on an
    // empty list.
    EXPECT_TRUE(log_.empty()) << log_.front();
}

// Runs `child` in a forked process that must end by being killed, and waits for it.
template <typename Child, typename Parent>
void fork_and_kill(Child child, Parent while_running) {
    const pid_t pid = fork();
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its own
    // checks.
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        child();
        // _exit and not exit or return, so that the child never carries on with the parent's tests
        // or runs its clean-up.
        _exit(3);  // only reached when the child forgot to die
    }
    while_running(pid);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Only death by SIGKILL counts. A child that left through one of its _exit codes fails here,
    // with the status shown.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

TEST_F(ProgressStoreTest, save_survives_being_killed_right_after) {
    const std::string path = file();
    fork_and_kill(
        [&] {
            ProgressStore store(path);
            store.set_int("coins", 42);
            store.set_string("name", "runner");
            store.save();
            // Written after the save, and the kill comes before the destructor can store it.
            // Finding it later would mean that the store writes without save(), tick() or its
            // destructor.
            store.set_int("unsaved", 1);
            raise(SIGKILL);
        },
        [](pid_t) {});

    // Asks SQLite itself before the store opens the file, so nothing the store does at opening can
    // affect the answer.
    EXPECT_EQ(query(path, "PRAGMA integrity_check"), "ok");
    ProgressStore store(path, collect());
    EXPECT_EQ(store.get_int("coins"), 42);
    EXPECT_EQ(store.get_string("name"), "runner");
    EXPECT_FALSE(store.has_key("unsaved"));
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(ProgressStoreTest, kill_during_saves_leaves_one_whole_save) {
    const std::string path = file();
    constexpr int kKeys = 50;
    std::int32_t last_generation = 0;
    // Several kills at different moments, as one can land between two saves by luck.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Made before the fork, so both processes share it. The child writes one byte after its
        // first save, which tells the parent that there is something to interrupt.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        fork_and_kill(
            [&] {
                ProgressStore store(path);
                // Carries on from the number the last round left in the file, so the generations
                // keep rising from round to round.
                const std::int32_t first = store.get_int("key0") + 1;
                for (std::int32_t generation = first;; ++generation) {
                    // All fifty keys take the same number in one save. A half-written save would
                    // then show up as two different numbers among the keys.
                    for (int k = 0; k < kKeys; ++k) store.set_int("key" + std::to_string(k), generation);
                    store.save();
                    if (generation == first && write(ready[1], "x", 1) != 1) _exit(4);
                }
            },
            [&](pid_t pid) {
                close(ready[1]);  // so a child that dies early ends the read
                char byte;
                const bool saved = read(ready[0], &byte, 1) == 1;
                // Waits 10, 25, 40 and 55 ms in the four rounds, so the kills land at different
                // points of the save loop.
                if (saved) usleep(10'000 + 15'000 * round);
                kill(pid, SIGKILL);
                EXPECT_TRUE(saved) << "the child died before its first save";
            });
        close(ready[0]);

        EXPECT_EQ(query(path, "PRAGMA integrity_check"), "ok");
        ProgressStore store(path, collect());
        ASSERT_EQ(store.values().size(), static_cast<std::size_t>(kKeys));
        const std::int32_t generation = store.get_int("key0");
        // The first save is known to be complete before the kill, so at least one new generation
        // must be in the file.
        EXPECT_GT(generation, last_generation);
        for (int k = 0; k < kKeys; ++k) EXPECT_EQ(store.get_int("key" + std::to_string(k)), generation) << k;
        last_generation = generation;
    }
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(ProgressStoreTest, writes_reach_the_file_one_second_after_the_first_unsaved_one) {
    const std::string path = file();
    // A hand-moved clock, so no real second is waited for. The store reads it through the
    // reference captured below, and each change to t counts at once.
    auto t = std::chrono::steady_clock::time_point{} + 1h;
    ProgressStore store(path, collect());
    store.set_clock([&] { return t; });
    // Opens a second store on the same file, so it sees what has been committed and not what the
    // first store holds in memory.
    const auto on_disk = [&](const char* key) { return ProgressStore(path).has_key(key); };

    store.set_int("a", 1);
    t += 900ms;
    store.set_int("b", 2);  // must not push the deadline of "a" back
    // 900 and 99 ms make 999 since "a" was written, one short of the limit. The next 1 ms
    // completes the second, and "b" is saved along with "a" though it is only 100 ms old.
    t += 99ms;
    store.tick();
    EXPECT_FALSE(on_disk("a"));
    t += 1ms;
    store.tick();
    EXPECT_TRUE(on_disk("a"));
    EXPECT_TRUE(on_disk("b"));

    t += 5s;  // time without writes does not count towards the next one
    store.set_int("c", 3);
    t += 999ms;
    store.tick();
    EXPECT_FALSE(on_disk("c"));
    t += 1ms;
    store.tick();
    EXPECT_TRUE(on_disk("c"));
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(ProgressStoreTest, damaged_file_is_kept_aside_and_the_store_starts_empty) {
    const std::string path = file();
    const auto valid_store = [&] {
        // Starts from no file, so nothing of the previous case's database is left. The 200 long
        // strings spread over several pages, which the page-damaging cases need, and with "level"
        // the table holds 201 rows.
        fs::remove(path);
        ProgressStore store(path);
        for (int k = 0; k < 200; ++k) store.set_string("key" + std::to_string(k), std::string(100, 'v'));
        store.set_int("level", 3);
    };
    const auto ours_gone_wrong = [&] {
        fs::remove(path);
        // The table has the store's name but no kind column, so it counts as a damaged file of
        // ours and not as another program's database.
        query(path, "CREATE TABLE prefs(key TEXT, value)");
    };
    const auto page_size = [](const std::string& bytes) {
        // SQLite keeps the page size in bytes 16 and 17 of its header, high byte first, so 0x10
        // 0x00 is 4096.
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[16]) << 8 |
                                        static_cast<unsigned char>(bytes[17]));
    };
    const auto broken_page = [&] {
        valid_store();
        std::string bytes = read_bytes(path);
        const std::size_t page = page_size(bytes);
        ASSERT_GT(bytes.size(), 3 * page);
        // Pages count from 1, so offset 2 * page is the start of the third. Overwriting its first
        // 64 bytes destroys the page's header while the file's own header stays good.
        bytes.replace(2 * page, 64, std::string(64, '\xff'));
        write_bytes(path, bytes);
    };
    // Reading every value still works here; only quick_check sees the damage.
    const auto broken_free_list = [&] {
        valid_store();
        {
            ProgressStore store(path);
            // Short numbers replace the 100-byte strings, so the table shrinks and SQLite puts the
            // emptied pages on its free list.
            for (int k = 0; k < 200; ++k) store.set_int("key" + std::to_string(k), k);  // frees pages
        }
        std::string bytes = read_bytes(path);
        std::uint32_t trunk = 0;
        // Header bytes 32 to 35 hold the number of the first free-list trunk page, high byte
        // first. 0 would mean an empty list with nothing to damage.
        for (int i = 32; i < 36; ++i) trunk = trunk << 8 | static_cast<unsigned char>(bytes[i]);
        ASSERT_NE(trunk, 0u);
        // Page n starts at (n - 1) * page size. Bytes 4 to 7 of a trunk page count its leaf pages,
        // and all ones is more than a page can hold.
        bytes.replace((trunk - 1) * page_size(bytes) + 4, 4, "\xff\xff\xff\xff");
        write_bytes(path, bytes);
        // Proves that the rows can still be read, the 200 keys and "level", so this case tests the
        // check and not the reading.
        ASSERT_EQ(query(path, "SELECT count(*) FROM prefs"), "201");
    };
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"not a database", [&] { write_bytes(path, "these are not the bytes of a database"); }},
        {"our table in another shape", ours_gone_wrong},
        {"a broken page", broken_page},
        {"a broken free-page list", broken_free_list},
        {"an unknown kind",
         [&] {
             valid_store();
             query(path, "UPDATE prefs SET kind = 7 WHERE key = 'level'");
         }},
        {"an int out of range",
         [&] {
             valid_store();
             // 1 << 40 is a good SQLite integer but does not fit in 32 bits. The store must treat
             // it as damage and not cut it short.
             query(path, "UPDATE prefs SET value = 1 << 40 WHERE key = 'level'");
         }},
        {"a string that is not text",
         [&] {
             valid_store();
             // x'00' is a blob, so the stored type no longer agrees with the row's kind.
             query(path, "UPDATE prefs SET value = x'00' WHERE key = 'key1'");
         }},
    };

    // All on one path, so the copies kept aside pile up and must not overwrite each other.
    std::set<fs::path> kept;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // Taken before the store opens the file, to prove below that the copy kept aside is the
        // same byte for byte.
        const std::string damaged_bytes = read_bytes(path);
        log_.clear();
        {
            ProgressStore store(path, collect());
            EXPECT_TRUE(store.values().empty());
            // The store must go on with a fresh file under the old name, which the reopening below
            // confirms.
            store.set_int("after", 1);
        }
        const std::set<fs::path> now = damaged_copies();
        // Exactly one new copy per case. If a copy replaced an older one, the set would not grow.
        ASSERT_EQ(now.size(), kept.size() + 1);
        fs::path copy;
        for (const auto& p : now)
            if (!kept.contains(p)) copy = p;
        kept = now;
        EXPECT_EQ(read_bytes(copy), damaged_bytes);
        ASSERT_EQ(log_.size(), 1u);
        // The space matters: the copy's name begins with the same path, so a search for the path
        // alone would also match inside the copy's name.
        EXPECT_NE(log_[0].find(path + " "), std::string::npos) << log_[0];
        EXPECT_NE(log_[0].find(copy.string()), std::string::npos) << log_[0];

        log_.clear();
        ProgressStore reopened(path, collect());
        EXPECT_EQ(reopened.get_int("after"), 1);
        EXPECT_EQ(reopened.values().size(), 1u);
        EXPECT_TRUE(log_.empty()) << log_.front();
    }
}

TEST_F(ProgressStoreTest, unusable_path_keeps_values_in_memory) {
    // Held outside the table because the locking case opens it and the loop closes it after the
    // store has ended.
    sqlite3* other_process = nullptr;
    const struct {
        const char* name;
        std::string path;
        std::function<void()> make;
        bool read_only;
    } cases[] = {
        {"a folder in the way", file(), [&] { fs::create_directory(file()); }, false},
        {"a file where a folder should be", file("blocker") + "/progress.db",
         [&] { write_bytes(file("blocker"), "x"); }, false},
        {"a read-only file", file("readonly.db"),
         [&] {
             // The temporary store writes its value as it is destroyed at the end of this
             // statement, before the permissions are taken away.
             ProgressStore(file("readonly.db")).set_int("kept", 5);
             fs::permissions(file("readonly.db"), fs::perms::owner_read);
         },
         true},
        // Another program's database stays where that program looks for it.
        {"another program's database", file("theirs.db"),
         [&] { query(file("theirs.db"), "CREATE TABLE scores(name TEXT, points INTEGER)"); }, false},
        {"another program's marked database", file("marked.db"),
         [&] { query(file("marked.db"), "PRAGMA application_id=7"); }, false},
        // Left alone rather than taken for damage: the other process may be a second game.
        {"a file another process holds locked", file("locked.db"),
         [&] {
             ProgressStore(file("locked.db")).set_int("kept", 5);
             sqlite3_open(file("locked.db").c_str(), &other_process);
             ASSERT_EQ(sqlite3_exec(other_process, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.read_only && geteuid() == 0) continue;  // root writes regardless of permissions
        c.make();
        // Taken after make() and before the store opens, so any difference later is the store's
        // doing.
        const auto before = listing();
        log_.clear();
        {
            ProgressStore store(c.path, collect());
            ASSERT_EQ(log_.size(), 1u);
            EXPECT_NE(log_[0].find(c.path), std::string::npos) << log_[0];
            // A file that cannot be written can still be read, so its values must be there along
            // with the log line.
            if (c.read_only) {
                EXPECT_EQ(store.get_int("kept"), 5);
            }
            store.set_string("name", "runner");
            // With no file to write to, save() and tick() must leave the session's values as they
            // are.
            store.save();
            store.tick();
            EXPECT_EQ(store.get_string("name"), "runner");
        }
        EXPECT_EQ(listing(), before) << "what is in the way must be left alone, not taken for damage";
        // Drops the lock of the locking case. In the other cases the pointer is null, and SQLite
        // accepts that as nothing to close.
        sqlite3_close(other_process);
        other_process = nullptr;
    }
}

// SQLite reads "file:..." as a URI; the store means the plain path, for reading, checking and
// setting aside alike (a damaged one used to be chased for ever).
TEST_F(ProgressStoreTest, a_path_that_looks_like_a_uri_is_a_plain_path) {
    // The name has to start with "file:", so it must be relative and the working folder has to
    // move. That folder is shared by the whole process, so it is put back at the end.
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    {
        ProgressStore("file:progress.db").set_int("level", 4);
        EXPECT_EQ(ProgressStore("file:progress.db").get_int("level"), 4);
        EXPECT_TRUE(fs::exists(dir_ / "file:progress.db"));
        write_bytes(dir_ / "file:damaged.db", "these are not the bytes of a database");
        log_.clear();
        ProgressStore damaged("file:damaged.db", collect());
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find("is damaged"), std::string::npos) << log_[0];
        // The copy must keep the "file:" part as well. Had the name been read as a URI, the copy
        // would lie next to a different file.
        EXPECT_NE(damaged.kept_aside_as().find("file:damaged.db.damaged-"), std::string::npos);
    }
    fs::current_path(before);
}

}  // namespace
}  // namespace cs

namespace cs {
namespace {

class ProgressStoreFiles : public ProgressStoreTest {};

TEST_F(ProgressStoreFiles, floats_are_reals_and_old_bit_patterns_still_read) {
    const std::string path = file();
    {
        ProgressStore store(path, collect());
        store.set_float("half", 0.5f);
        store.set_float("third", 1.0f / 3.0f);
        store.set_float("negative_zero", -0.0f);
        store.set_float("nan", cs::compat::bit_cast<float>(std::uint32_t{0x7fc01234}));
    }
    const struct {
        const char* key;
        // The type SQLite reports for the stored value. A NaN is kept as an integer bit pattern,
        // because SQLite turns a NaN bound as a real into NULL.
        const char* type;
    } stored[] = {{"half", "real"}, {"third", "real"}, {"negative_zero", "real"}, {"nan", "integer"}};
    for (const auto& s : stored)
        EXPECT_EQ(query(path, std::string("SELECT typeof(value) FROM prefs WHERE key = '") + s.key + "'"), s.type)
            << s.key;
    EXPECT_EQ(query(path, "SELECT value FROM prefs WHERE key = 'half'"), "0.5");

    // A file from before: the float's bit pattern in an integer.
    query(path, "INSERT INTO prefs(key, kind, value) VALUES('old', 1, 1056964608)");
    // The row added above holds 1056964608, which is 0x3F000000, the bit pattern of 0.5f. For a
    // float key, the stored type tells a bit pattern from a plain number.
    ProgressStore store(path, collect());
    EXPECT_EQ(store.get_float("old"), 0.5f);
    EXPECT_EQ(store.get_float("third"), 1.0f / 3.0f);
    // -0.0 == 0.0 is true, so the sign bit has to be asked for by itself.
    EXPECT_TRUE(std::signbit(store.get_float("negative_zero")));
    EXPECT_EQ(cs::compat::bit_cast<std::uint32_t>(store.get_float("nan")), 0x7fc01234u);
    EXPECT_TRUE(log_.empty()) << log_.front();
}

// Two game processes on one file: each saves only what it changed, so neither wipes the
// other's keys, and a start that meets the other's save waits for it instead of starting empty.
TEST_F(ProgressStoreFiles, two_processes_keep_each_others_progress) {
    const std::string path = file();
    { ProgressStore(path).set_int("start", 1); }
    constexpr int kRounds = 150;
    // A long lock wait: on a loaded test machine one save's sync can outlast the game's 2 s,
    // and what is tested here is that the two never lose each other's keys.
    constexpr std::chrono::milliseconds patient{30'000};
    // Does not return: each way out is an _exit, so a child never goes on into the parent's loop
    // below. The codes tell the failures apart: 5 when the main store logged something, 6 when the
    // second one did, 7 for wrong values.
    const auto game = [&](const std::string& me) {
        ProgressStore store(
            path,
            [](const std::string& line) {
                std::fprintf(stderr, "%s\n", line.c_str());
                _exit(5);  // the store had something to say: a lock it gave up on
            },
            patient);
        for (int round = 1; round <= kRounds; ++round) {
            // Each process writes only keys under its own name, while both save to one file.
            // "start" belongs to neither, so its loss would show that a save had replaced the
            // whole table.
            store.set_int(me + ".round", round);
            store.set_string(me + ".name", me + std::to_string(round));
            store.save();
            // A second start in the same process, as a game launched again would do.
            ProgressStore again(
                path, [](const std::string&) { _exit(6); }, patient);
            // Checked after each of the 150 saves, since a key lost for a moment could be written
            // again by the next round.
            if (again.get_int("start") != 1 || again.get_int(me + ".round") != round) _exit(7);
        }
        _exit(0);
    };
    pid_t children[2];
    const char* names[] = {"a", "b"};
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_NE(children[i], -1);
        if (children[i] == 0) game(names[i]);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    ProgressStore store(path, collect());
    EXPECT_EQ(store.get_int("start"), 1);
    for (const char* me : names) {
        // Both processes must have their last round in the file, whichever of them saved last.
        EXPECT_EQ(store.get_int(std::string(me) + ".round"), kRounds) << me;
        EXPECT_EQ(store.get_string(std::string(me) + ".name"), me + std::to_string(kRounds)) << me;
    }
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(ProgressStoreFiles, a_start_waits_for_another_processes_lock) {
    const std::string path = file();
    { ProgressStore(path).set_int("coins", 800); }
    int locked[2];
    ASSERT_EQ(pipe(locked), 0);
    const pid_t holder = fork();
    ASSERT_NE(holder, -1);
    if (holder == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(4);
        if (write(locked[1], "x", 1) != 1) _exit(4);
        // Holds the lock for 300 ms, well inside the game's 2 s wait. The byte was sent after the
        // lock was taken, so the parent is sure to meet it.
        usleep(300'000);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        _exit(0);
    }
    char byte;
    ASSERT_EQ(read(locked[0], &byte, 1), 1);
    {
        ProgressStore store(path, collect());
        EXPECT_EQ(store.get_int("coins"), 800);
        // Separates a store that waited and opened the file from one that gave up and keeps its
        // values in memory.
        EXPECT_TRUE(store.on_disk());
    }
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(log_.empty()) << log_.front();
    close(locked[0]);
    close(locked[1]);
}

// A start that meets a lock must neither lose the file's progress nor the session's.
TEST_F(ProgressStoreFiles, a_locked_file_is_tried_again_and_takes_the_sessions_writes) {
    using namespace std::chrono_literals;
    const std::string path = file();
    {
        ProgressStore first(path);
        first.set_int("level", 3);
        first.set_int("coins", 100);
    }
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto t = std::chrono::steady_clock::now();  // the opening's own time is the real one
        // A 50 ms wait lets the constructor give up soon, while the other connection still holds
        // the lock.
        ProgressStore store(path, collect(), 50ms);
        store.set_clock([&] { return t; });
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find("the file is read as soon as it frees"), std::string::npos) << log_[0];
        store.set_int("coins", 250);  // won while the file was locked
        t += 2s;
        store.tick();  // still locked: one line said, no more
        EXPECT_EQ(log_.size(), 1u);
        EXPECT_FALSE(store.on_disk());

        // Frees the file. Moving the clock on by 2 s makes the next try due, so this tick() reads
        // the file and puts the session's write over it.
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        t += 2s;
        store.tick();
        EXPECT_TRUE(store.on_disk());
        EXPECT_EQ(store.get_int("level"), 3) << "the file's progress is read once it is free";
        EXPECT_EQ(store.get_int("coins"), 250) << "the session's write stays over it";
        // Two lines for the whole episode: one when the file was found locked and one when it came
        // free.
        ASSERT_EQ(log_.size(), 2u);
        EXPECT_NE(log_[1].find("is free again"), std::string::npos) << log_[1];
    }
    sqlite3_close(other);
    ProgressStore after(path);
    EXPECT_EQ(after.get_int("level"), 3);
    EXPECT_EQ(after.get_int("coins"), 250);
}

ProgressStore::KeyRules game_rules() {
    using M = ProgressStore::Merge;
    // The first list names the keys that all campaigns share and that take no campaign prefix. The
    // second says how a number changed by two sessions is merged; keys not in it take the last
    // save.
    return {{"Coins", "npa"}, {{"Coins", M::add}, {"ulevels", M::highest}, {"speed", M::add}}};
}

// Each campaign keeps its own mission keys under the names components use; the game's keys are
// shared; an older store's values are carried into every campaign the first time it runs.
TEST_F(ProgressStoreFiles, campaigns_keep_their_own_progress_and_carry_an_old_stores_values) {
    const std::string path = file();
    {
        ProgressStore old(path);
        old.set_int("ulevels", 9);
        old.set_int("level", 4);
        old.set_int("Coins", 5000);
    }
    {
        ProgressStore store(path, collect());
        // The rules come before the scope, because choosing a scope copies the old values and has
        // to know which keys are shared.
        store.set_rules(game_rules());
        store.set_scope("hero");
        EXPECT_EQ(store.get_int("ulevels"), 9) << "carried";
        store.set_int("ulevels", 10);
        store.set_int("Coins", 5200);
        store.set_scope("vehicle");
        // The copy is made from the unscoped 9 when "vehicle" is first chosen. The 10 went to the
        // hero's own key only.
        EXPECT_EQ(store.get_int("ulevels"), 9) << "carried, and not the hero's";
        EXPECT_EQ(store.get_int("Coins"), 5200) << "the game's";
        store.set_int("level", 0);
        EXPECT_FALSE(store.has_key("levelUnlock"));
        store.set_int("levelUnlock", 1);
        // A campaign's key is stored as scope, slash and name, while the shared "npa" keeps its
        // plain name.
        EXPECT_EQ(store.stored_key("levelUnlock"), "vehicle/levelUnlock");
        EXPECT_EQ(store.stored_key("npa"), "npa");
    }
    ProgressStore again(path, collect());
    again.set_rules(game_rules());
    EXPECT_EQ(again.get_int("ulevels"), 9) << "unscoped values stay as they were";
    again.set_int("ulevels", 2);  // an older game writes after the carry: the campaigns keep theirs
    again.set_scope("hero");
    EXPECT_EQ(again.get_int("ulevels"), 10);
    // Carried on the first run and kept: the later write of the unscoped "ulevels" and the other
    // campaign's "level" do not reach it.
    EXPECT_EQ(again.get_int("level"), 4);
    again.set_scope("vehicle");
    // A stored 0 is a value of its own, so the old store's 4 must not be carried over it a second
    // time.
    EXPECT_EQ(again.get_int("level"), 0);
    EXPECT_EQ(again.get_int("levelUnlock"), 1);
    again.set_scope("checkpoint");
    EXPECT_EQ(again.get_int("ulevels"), 2) << "a campaign first run now takes what the file holds now";
    EXPECT_TRUE(log_.empty()) << log_.front();
}

// Two games on one file each change keys the other changed too: amounts add both changes, a
// mark that only rises keeps the higher, anything else takes the last save.
TEST_F(ProgressStoreFiles, a_number_another_process_changed_is_merged_by_saving) {
    const std::string path = file();
    {
        ProgressStore start(path);
        start.set_int("Coins", 5000);
        start.set_int("ulevels", 3);
        start.set_int("level", 3);
        start.set_float("speed", 1.5f);
        start.set_string("name", "start");
    }
    // Both open before either saves, so both measure their changes from the same starting values.
    ProgressStore a(path, collect()), b(path, collect());
    for (auto* s : {&a, &b}) s->set_rules(game_rules());
    a.set_int("Coins", 5200);
    a.set_int("ulevels", 5);
    a.set_int("level", 5);
    a.set_float("speed", 2.0f);
    a.set_string("name", "a");
    a.set_int("fresh", 1);
    a.save();
    b.set_int("Coins", 5200);
    b.set_int("ulevels", 4);
    b.set_int("level", 4);
    b.set_float("speed", 1.0f);
    b.set_string("name", "b");
    b.set_int("fresh", 7);
    b.save();
    // a saves first. Coins: 5200 in the file plus b's own 200 is 5400. "ulevels": the higher of 5
    // and 4. "speed": 2.0 plus b's change of -0.5 is 1.5. The rest have no rule and take b's
    // value.
    const struct {
        const char* key;
        Value value;
    } expected[] = {{"Coins", 5400}, {"ulevels", 5}, {"level", 4}, {"speed", 1.5f}, {"name", std::string("b")},
                    {"fresh", 7}};
    ProgressStore after(path);
    for (const auto& e : expected) {
        EXPECT_TRUE(same_bits(*after.get(e.key), e.value)) << e.key;
        EXPECT_TRUE(same_bits(*b.get(e.key), e.value)) << e.key << ": the game sees what it saved";
    }
    // Once merged, a later save by the same game counts only its new change.
    b.set_int("Coins", 5500);
    b.save();
    EXPECT_EQ(ProgressStore(path).get_int("Coins"), 5500);
    EXPECT_TRUE(log_.empty()) << log_.front();
}

// The same in two processes that both read the file before either saves: both wins count.
TEST_F(ProgressStoreFiles, two_processes_winning_at_once_both_count) {
    const std::string path = file();
    { ProgressStore(path).set_int("Coins", 5000); }
    // Two pipes: on the first, each child reports that it has read the file; on the second, the
    // parent lets both go on. Without them one child could save before the other had read.
    int read_done[2], go[2];
    ASSERT_EQ(pipe(read_done), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ProgressStore store(path, [](const std::string&) { _exit(5); });
            store.set_rules(game_rules());
            const int coins = store.get_int("Coins");
            if (write(read_done[1], "r", 1) != 1) _exit(4);
            char byte;
            // Blocks until the parent writes. Each child takes one of the two bytes.
            if (read(go[0], &byte, 1) != 1) _exit(4);
            store.set_int("Coins", coins + 200);
            store.save();
            _exit(0);
        }
    }
    char byte;
    for (int i = 0; i < 2; ++i) ASSERT_EQ(read(read_done[0], &byte, 1), 1);
    ASSERT_EQ(write(go[1], "gg", 2), 2);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    // Each child saw 5000 and wrote 5200. Had the last save simply won, 200 would be lost; merged
    // as changes, they make 5400.
    EXPECT_EQ(ProgressStore(path).get_int("Coins"), 5400);
    for (int fd : {read_done[0], read_done[1], go[0], go[1]}) close(fd);
}

// A game that starts while another program holds the file reads it as soon as it frees, and the
// defaults it created meanwhile never replace the file's progress.
TEST_F(ProgressStoreFiles, a_store_locked_at_start_is_read_once_free_and_keeps_its_progress) {
    const std::string path = file();
    {
        ProgressStore old(path);
        old.set_int("level", 9);
        old.set_int("ulevels", 9);
        old.set_int("Coins", 5000);
    }
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto t = std::chrono::steady_clock::now();
        ProgressStore store(path, collect(), 20ms);
        store.set_clock([&] { return t; });
        store.set_rules(game_rules());
        store.set_scope("hero");
        // What the game does on an empty store: create the defaults, win mission 0.
        store.set_int("ulevels", 0);
        store.save();
        // The first write of an unknown amount counts as its starting value, and only what follows
        // as a change. 800 to 1000 is 200 won, which on top of the file's 5000 gives 5200.
        store.set_int("Coins", 800);
        store.set_int("Coins", 1000);
        store.set_int("ulevels", 1);
        t += 150ms;
        store.tick();
        EXPECT_FALSE(store.on_disk());
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        // The clock moves by 150 ms, more than the tenth of a second within which a freed file
        // must be read.
        t += 150ms;
        store.tick();
        ASSERT_TRUE(store.on_disk()) << "read within a tenth of a second of the lock's end";
        EXPECT_EQ(store.get_int("ulevels"), 9);
        EXPECT_EQ(store.get_int("level"), 9);
        EXPECT_EQ(store.get_int("Coins"), 5200) << "the win while locked counts on top of the file's";
    }
    sqlite3_close(other);
    // Opened after the store has ended, so these values come from the file and not from the
    // session's memory.
    ProgressStore after(path);
    after.set_rules(game_rules());
    after.set_scope("hero");
    EXPECT_EQ(after.get_int("ulevels"), 9);
    EXPECT_EQ(after.get_int("Coins"), 5200);
}

TEST_F(ProgressStoreFiles, damaged_file_is_named_for_the_player) {
    const std::string path = file();
    write_bytes(path, "not a database at all, but long enough to be looked at by SQLite");
    ProgressStore store(path, collect());
    ASSERT_FALSE(store.kept_aside_as().empty());
    EXPECT_TRUE(fs::exists(store.kept_aside_as()));
    // After setting the damaged file aside, the store carries on with a new file and not in
    // memory.
    EXPECT_TRUE(store.on_disk());
    EXPECT_TRUE(ProgressStore(file("other.db")).kept_aside_as().empty());
}

TEST(ProgressStoreDefaultFile, follows_the_xdg_rule) {
    const struct {
        // Null stands for a variable that is not set and "" for one set to nothing. The function
        // must treat the two alike.
        const char* xdg;
        const char* home;
        const char* path;
        const char* note;  // a part of the note, or "" for none
    } cases[] = {
        {"/data", "/home/p", "/data/citystrike/progress.db", ""},
        {nullptr, "/home/p", "/home/p/.local/share/citystrike/progress.db", ""},
        {"", "/home/p", "/home/p/.local/share/citystrike/progress.db", ""},
        {"rel/data", "/home/p", "/home/p/.local/share/citystrike/progress.db",
         "XDG_DATA_HOME (rel/data) is not an absolute path"},
        {nullptr, nullptr, ":memory:", "neither XDG_DATA_HOME nor HOME is set: progress is kept in memory only"},
        {"", "", ":memory:", "neither XDG_DATA_HOME nor HOME is set"},
        {"rel", nullptr, ":memory:", "and HOME is not set: progress is kept in memory only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        // Starts with text in it, so the cases without a note prove that the function clears it.
        std::string note = "left over";
        EXPECT_EQ(default_progress_file(c.xdg, c.home, note), c.path);
        if (*c.note)
            EXPECT_NE(note.find(c.note), std::string::npos) << note;
        else
            EXPECT_EQ(note, "");
    }
}

}  // namespace
}  // namespace cs
