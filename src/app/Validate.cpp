/*
 * Loads and builds the JSON assets of one directory and turns each exception on the way into a
 * printed, counted fault. A first pass starts an engine per campaign and builds the scenes it
 * lists, noting their files. A second pass uses the first campaign's engine for templates, clips,
 * controllers and the scene files not yet noted, so it has to come after the first. Two optional
 * settings files are read last, without an engine.
 */
#include "app/Validate.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <set>

#include "platform/anim/AnimationStage.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/services/Browser.h"
#include "platform/store/StoreRules.h"

namespace cs {

namespace {

// Names are paths relative to `dir`, with forward slashes and no ".json": `dir`/a/b.json gives
// "a/b". A directory that can't be opened gives an empty list, as the error code overload then
// returns the end iterator.
std::vector<std::string> names_under(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         it != std::filesystem::recursive_directory_iterator(); ++it)
        if (it->path().extension() == ".json") {
            auto rel = std::filesystem::relative(it->path(), dir).replace_extension("");
            names.push_back(rel.generic_string());
        }
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<Engine> engine_for(const std::string& asset_dir, const std::string& campaign) {
    EngineOptions options;
    options.asset_dir = asset_dir;
    options.campaign = campaign;
    return std::make_unique<Engine>(options);
}

// Every clip track of a built object's animators finds its child.
void check_animated_children(const SceneObject& root, const std::string& file) {
    // An empty string means every track is bound. The throw is what makes `check` count a fault.
    if (std::string fault = first_unbound_track(root); !fault.empty()) throw AssetError(file + ": " + fault);
}

// Builds a scene file as a load would, without starting it.
void build_scene_file(Engine& engine, const std::string& file) {
    for (const auto& root : SceneBuilder(engine, engine.assets()).build(*engine.assets().scene_file(file)))
        check_animated_children(*root, "scenes/" + file + ".json");
}

}  // namespace

int validate_assets(const std::string& asset_dir, std::ostream& out) {
    int faults = 0;
    int checked = 0;
    // Runs one body and counts it, failed or not. Calls nest: a scene's fault is caught in its own
    // check, so the campaign around it goes on to its next scene and isn't counted as faulty too.
    // A campaign with three scenes, one of them broken, adds 4 checks and 1 fault.
    auto check = [&](const std::string& what, const auto& body) {
        ++checked;
        try {
            body();
        } catch (const std::exception& e) {
            ++faults;
            out << "error: " << printable(what + ": " + e.what()) << '\n';
        }
    };
    Assets probe(asset_dir);
    const auto campaigns = probe.campaign_names();
    // With no campaign there is no engine to build with, and `campaigns.front()` below needs a
    // non-empty list.
    if (campaigns.empty()) {
        out << "error: no campaigns under " << asset_dir << "/campaigns\n";
        return 1;
    }
    std::set<std::string> scene_files;
    for (const auto& campaign : campaigns) {
        check("campaign " + campaign, [&] {
            auto engine = engine_for(asset_dir, campaign);
            const auto& scenes = engine->assets().campaign().scenes;
            if (scenes.size() < 2)
                throw AssetError("campaigns/" + campaign + ".json: needs the splash and the main menu");
            for (const auto& [name, file] : scenes) {
                // Noted before the build, so a file that fails here isn't reported again by the
                // scene file pass.
                scene_files.insert(file);
                // `file = file` makes an ordinary variable of the structured binding, which C++17
                // lambdas can't capture directly.
                check("scene " + name + " of " + campaign, [&, file = file] { build_scene_file(*engine, file); });
            }
        });
    }
    // Templates, controllers and the scene files no campaign plays belong to no campaign: checked
    // once, on the first campaign's engine (a campaign that cannot start is reported above).
    try {
        auto engine = engine_for(asset_dir, campaigns.front());
        for (const auto& name : names_under(asset_dir + "/templates"))
            check("template " + name, [&] {
                Template t = engine->assets().template_named(name);
                check_animated_children(*SceneBuilder(*engine, engine->assets()).build(t.spec()),
                                        "templates/" + name + ".json");
            });
        for (const auto& name : names_under(asset_dir + "/clips"))
            check("clip " + name, [&] { engine->assets().clip(name); });
        for (const auto& name : names_under(asset_dir + "/controllers"))
            check("controller " + name, [&] { engine->assets().controller(name); });
        for (const auto& name : names_under(asset_dir + "/resources/templates"))
            check("resource template " + name, [&] {
                Template t = engine->assets().resource_template(name);
                check_animated_children(*SceneBuilder(*engine, engine->assets()).build(t.spec()),
                                        "resources/templates/" + name + ".json");
            });
        // Both sides name a scene by its path under scenes/ without the extension, so the lookup
        // matches.
        for (const auto& file : names_under(asset_dir + "/scenes"))
            if (!scene_files.count(file)) check("scene file " + file, [&] { build_scene_file(*engine, file); });
    } catch (const AssetError&) {
    }
    // The pages the game opens: each one an address the browser opener accepts.
    if (std::filesystem::exists(asset_dir + "/settings/links.json"))
        check("settings links", [&] {
            const Value links = read_json_file(asset_dir + "/settings/links.json");
            if (!links.is_map()) throw AssetError("settings/links.json: /: expected an object of addresses");
            // The first bad entry throws, so this file adds at most one fault.
            for (const auto& [name, url] : links.as_map())
                if (!url.is_string() || !Browser::is_web_address(url.as_string()))
                    throw AssetError("settings/links.json: /" + name + ": expected an http or https address");
        });
    if (std::filesystem::exists(asset_dir + "/settings/progress.json"))
        check("settings progress", [&] {
            // The rules read are dropped; only an exception matters here.
            read_store_rules(read_json_file(asset_dir + "/settings/progress.json"), "settings/progress.json");
        });
    // `checked` counts checks: a scene file listed by two campaigns is built and counted once for
    // each.
    out << "validate: " << checked << " files checked, " << faults << " faults\n";
    return faults;
}

}  // namespace cs
