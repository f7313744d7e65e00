#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Template.h"

namespace cs {

class AudioClip;
struct ClipSpec;
struct ControllerSpec;
struct ObjectSpec;
struct SceneSpec;
struct Value;
using ClipHandle = std::shared_ptr<const ClipSpec>;

// The scene list: scene names in order, each with the scene file that plays it in this campaign.
struct Campaign {
    std::string name;
    std::vector<std::pair<std::string, std::string>> scenes;  // name, file under assets/scenes

    // The entry for `name`: an exact match first, otherwise the one name equal but for letter case.
    std::optional<std::size_t> find(const std::string& name) const;
};

// The game's files under one asset folder, read once and kept: campaigns, scenes, templates,
// clips, controllers, settings, resources. Every reader checks what it reads and throws AssetError naming the file
// and the JSON place of the first fault.
class Assets {
public:
    explicit Assets(std::string dir);

    const std::string& dir() const { return dir_; }
    // campaigns/NAME.json, checked; NAME is a plain word (letters, digits, '_' and '-'), so that a
    // name from the store or the command line reaches nothing outside the campaigns folder.
    Campaign read_campaign(const std::string& name) const;
    void use_campaign(const std::string& name) { campaign_ = read_campaign(name); }
    void use_campaign(Campaign campaign) { campaign_ = std::move(campaign); }
    const Campaign& campaign() const { return campaign_; }
    std::vector<std::string> campaign_names() const;
    // Whether campaigns/NAME.json exists for a plain NAME (it is not read).
    bool has_campaign(const std::string& name) const;
    static bool is_campaign_name(const std::string& name);

    std::shared_ptr<const SceneSpec> scene_file(const std::string& file);
    Template template_named(const std::string& name);
    std::shared_ptr<const ControllerSpec> controller(const std::string& name);
    ClipHandle clip(const std::string& name);
    // assets/settings/NAME.json as a Value.
    Value settings(const std::string& name);
    // The sound NAME under resources/sounds (.wav, then .ogg); AssetError when there is none.
    AudioClip sound(const std::string& name) const;
    std::string resource_path(const std::string& relative) const { return dir_ + "/" + relative; }

    // Resources looked up by name at run time (Resources), under resources/: the sound, sprite
    // or template NAME, or none (empty) when there is no resource of that kind by that name.
    AudioClip resource_sound(const std::string& name) const;
    std::string resource_sprite_path(const std::string& name) const;
    Template resource_template(const std::string& name);
    // A name that stays inside its resource folder: relative, no "..", no backslash or control
    // character, at most kMaxNameBytes; spaces are fine ("Button Click").
    static bool is_resource_name(const std::string& name);
    // A name's bytes at most: with its folder's extension it stays under the system's 255.
    static constexpr std::size_t kMaxNameBytes = 200;
    // True for a regular file; false for anything else or a path the system refuses.
    static bool is_file(const std::string& path);

private:
    std::shared_ptr<const SceneSpec> read_scene(const std::string& file);
    ObjectSpec read_object(const Value& json, const std::string& file, const std::string& where, int context,
                           std::vector<std::string>& template_stack);
    void read_components(const Value& json, const std::string& file, const std::string& where, int context,
                         ObjectSpec& into, bool overrides);
    std::shared_ptr<const ObjectSpec> read_template(const std::string& name, std::vector<std::string>& stack);
    std::shared_ptr<const ObjectSpec> read_template_file(const std::string& rel, const std::string& name,
                                                         std::vector<std::string>& stack);
    std::shared_ptr<const ControllerSpec> read_controller(const std::string& name);
    ClipHandle read_clip(const std::string& name);

    std::string dir_;
    Campaign campaign_;
    std::map<std::string, std::shared_ptr<const SceneSpec>> scenes_;
    std::map<std::string, std::shared_ptr<const ObjectSpec>> templates_;
    std::map<std::string, Template, std::less<>> named_templates_;
    std::map<std::string, Template, std::less<>> resource_templates_;
    std::map<std::string, std::shared_ptr<const ControllerSpec>> controllers_;
    std::map<std::string, ClipHandle> clips_;
    int next_context_ = 1;
};

// The bytes an asset file may hold: the biggest scene is about half a megabyte, and a file at
// the limit still reads and validates within two seconds.
inline constexpr std::uintmax_t kMaxAssetBytes = 8u << 20;

// Reads a JSON file into a Value; AssetError naming the file on failure.
Value read_json_file(const std::string& path);

}  // namespace cs
