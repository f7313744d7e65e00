/*
 * Turns parsed settings JSON into the store's key rules, or throws an AssetError at the first
 * entry that breaks the format. Unknown fields are rejected before any list is read, then one
 * shared walker validates each list and hands its names to a callback that files them.
 */
#include "platform/store/StoreRules.h"

#include "platform/core/Error.h"
#include "platform/core/Value.h"

namespace cs {

ProgressStore::KeyRules read_store_rules(const Value& json, const std::string& file) {
    if (!json.is_map()) throw AssetError(file + ": /: expected an object");
    ProgressStore::KeyRules rules;
    // An absent field counts as an empty list, so every field is optional.
    const auto names = [&](const std::string& field, auto&& take) {
        const Value* list = json.find(field);
        if (!list) return;
        if (!list->is_list()) throw AssetError(file + ": /" + field + ": expected a list of key names");
        for (std::size_t i = 0; i < list->as_list().size(); ++i) {
            const Value& name = list->as_list()[i];
            // The type test comes first because as_string() is only reached for strings. A slash
            // is refused since stored names use it to part the scope from the key, as in
            // "hero/level".
            if (!name.is_string() || name.as_string().empty() || name.as_string().find('/') != std::string::npos)
                throw AssetError(file + ": /" + field + "/" + std::to_string(i) + ": expected a key name without '/'");
            take(name.as_string());
        }
    };
    // Without this pass a misspelt field would be skipped silently, as names() looks up only the
    // fields it is asked for.
    for (const auto& [field, value] : json.as_map())
        if (field != "game_keys" && field != "add" && field != "highest")
            throw AssetError(file + ": /" + field + ": unknown field (game_keys, add, highest)");
    names("game_keys", [&](const std::string& key) { rules.game_keys.insert(key); });
    const auto merge = [&](const std::string& field, ProgressStore::Merge how) {
        names(field, [&](const std::string& key) {
            // emplace never overwrites, so a key listed twice, in one list or across both, is an
            // error: "Coins" under "add" and again under "highest" fails at /highest.
            if (!rules.merge.emplace(key, how).second)
                throw AssetError(file + ": /" + field + ": \"" + key + "\" has a merge rule already");
        });
    };
    merge("add", ProgressStore::Merge::add);
    merge("highest", ProgressStore::Merge::highest);
    return rules;
}

}  // namespace cs
