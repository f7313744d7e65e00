/*
 * Checks that store rules given as JSON become a set of game keys and one merge rule per key, and
 * that bad rules raise an AssetError naming the file and the JSON path.
 */
#include "platform/store/StoreRules.h"

#include <gtest/gtest.h>

#include "platform/core/Error.h"
#include "platform/core/Value.h"

namespace cs {
namespace {

TEST(StoreRules, reads_the_shared_keys_and_merge_rules) {
    const auto rules = read_store_rules(*Value::parse_json(R"({"game_keys": ["npa"], "add": ["Coins"],
        "highest": ["ulevels"]})"),
                                        "progress.json");
    EXPECT_EQ(rules.game_keys, (std::set<std::string, std::less<>>{"npa"}));
    // at() throws on an absent key, so a rule that was never read fails the test too.
    EXPECT_EQ(rules.merge.at("Coins"), ProgressStore::Merge::add);
    EXPECT_EQ(rules.merge.at("ulevels"), ProgressStore::Merge::highest);
}

TEST(StoreRules, a_fault_names_the_file_and_place) {
    const struct {
        const char* json;
        // Matched as a substring of the error text; in "/add/0" the 0 is the entry's index in the
        // list.
        const char* says;
    } cases[] = {
        {"[]", "progress.json: /: expected an object"},
        {R"({"game_keys": "npa"})", "progress.json: /game_keys: expected a list"},
        {R"({"add": ["a/b"]})", "progress.json: /add/0: expected a key name"},
        {R"({"add": [""]})", "progress.json: /add/0: expected a key name"},
        {R"({"add": ["x"], "highest": ["x"]})", "/highest: \"x\" has a merge rule already"},
        {R"({"sum": []})", "progress.json: /sum: unknown field"},
    };
    for (const auto& c : cases) {
        try {
            read_store_rules(*Value::parse_json(c.json), "progress.json");
            // Reached only when nothing was thrown; the failure is non-fatal, so later cases still
            // run.
            ADD_FAILURE() << c.json << " was taken";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace cs
