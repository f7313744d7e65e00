/*
 * Turns JSON files for campaigns, scenes, templates and settings into checked values and specs,
 * and finds sound and sprite files by name. A scene read goes through read_scene to read_object,
 * which calls itself for children and goes by way of read_template and read_template_file for a
 * template, ending in read_object again. read_components checks each component against the
 * Registry, so component classes have to be registered before a scene or template is read. Scenes
 * and templates stay in the maps of Assets after a successful read, while a failed read throws and
 * stores nothing. One template stack travels by reference through the recursion, to catch cycles
 * and to name the path in limit errors.
 */
#include "platform/scene/Assets.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/anim/ClipSpec.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Error.h"
#include "platform/core/Registry.h"
#include "platform/scene/FileFaults.h"
#include "platform/scene/ObjectSpec.h"

namespace cs {

// Never returns: callers dereference or index right after it without an else. An empty where means
// the file's root and prints as "/", giving messages such as "scenes/a.json: /objects/2: missing
// "name"".
void fail_at(const std::string& file, const std::string& where, const std::string& what) {
    throw AssetError(file + ": " + (where.empty() ? std::string("/") : where) + ": " + what);
}

// Checks presence only; the type of the value is left to the caller.
const Value& require_key(const Value& object, const char* key, const std::string& file, const std::string& where) {
    const Value* v = object.find(key);
    if (!v) fail_at(file, where, std::string("missing \"") + key + "\"");
    return *v;
}

// The codec's check has to come first, because the three reads below index the list without
// looking at its size. Numbers are narrowed to float here.
Vec3 read_vec3_at(const Value& v, const std::string& file, const std::string& where) {
    if (auto error = FieldCodec<Vec3>::check(v)) fail_at(file, where, *error);
    const auto& l = v.as_list();
    return {static_cast<float>(l[0].as_number()), static_cast<float>(l[1].as_number()),
            static_cast<float>(l[2].as_number())};
}

// Rejects misspelled keys instead of ignoring them. "comment" passes at any level, but
// "generated_by" passes unlisted only at the root, where where is empty.
void only_keys(const Value& object, std::initializer_list<const char*> known, const std::string& file,
               const std::string& where) {
    for (const auto& [key, v] : object.as_map()) {
        // A file a tool writes says so at its top: the tool to run again instead of editing it.
        if (key == "generated_by" && where.empty()) {
            if (!v.is_string()) fail_at(file, "/generated_by", "expected the path of the tool that writes this file");
            continue;
        }
        bool ok = key == "comment";
        for (const char* k : known) ok = ok || key == k;
        if (!ok) fail_at(file, where + "/" + key, "unknown key");
    }
}

namespace {

// Works byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values, which a plain char can hold for bytes above 127.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The templates being read, outermost first, by name ("hero/Soldier").
std::string template_chain(const std::vector<std::string>& stack) {
    // An empty stack means the object stands directly in a scene file, so the message gets no
    // suffix.
    if (stack.empty()) return "";
    std::string chain;
    for (std::string name : stack) {
        // Stack entries are file paths: "templates/hero/Soldier.json" loses its first 10
        // characters and its last 5 to become "hero/Soldier". A path under resources/templates/
        // does not begin with "templates/", so it keeps its folder and loses only the extension.
        if (name.rfind("templates/", 0) == 0) name = name.substr(10);
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
        chain += (chain.empty() ? "" : " > ") + name;
    }
    return " (through templates " + chain + ")";
}

std::string too_many_objects(const std::vector<std::string>& stack) {
    return "more than " + std::to_string(kMaxObjectsPerScene) + " objects in one scene" + template_chain(stack);
}

}  // namespace

// Name and object sit together in one immutable shared allocation, so they cannot get out of step.
Template::Template(std::string name, std::shared_ptr<const ObjectSpec> object)
    : named_(std::make_shared<const Named>(Named{std::move(name), std::move(object)})) {}

const std::string& Template::name() const {
    // The function returns a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    return named_ ? named_->name : none;
}

// Unlike name(), this has no neutral answer for an empty template and throws. resource_template
// returns an empty one for a missing file, so its callers have to expect that.
const ObjectSpec& Template::spec() const {
    if (!named_ || !named_->object) throw PlatformError("empty template");
    return *named_->object;
}

// An exact match wins over one that differs in letter case. With scenes "Cave" and "cave", asking
// for "cave" gives index 1, while "CAVE" matches both and gives nothing.
std::optional<std::size_t> Campaign::find(const std::string& wanted) const {
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].first == wanted) return i;
    std::optional<std::size_t> folded;
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (lower(scenes[i].first) == lower(wanted)) {
            if (folded) return std::nullopt;  // ambiguous without letter case
            folded = i;
        }
    return folded;
}

Value read_json_file(const std::string& path) {
    std::error_code ec;
    // On some platforms a folder opens as a stream and fails only when read, so it is ruled out
    // first to give a clear message.
    if (std::filesystem::is_directory(path, ec)) throw AssetError(path + ": is a folder, not a file");
    // The size is tested before anything is loaded, and a file of exactly kMaxAssetBytes still
    // passes. When the size cannot be had, as for a missing file, the test is skipped and the open
    // below reports the failure.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxAssetBytes)
        throw AssetError(path + ": " + std::to_string(size) + " bytes, more than the " +
                         std::to_string(kMaxAssetBytes) + " a file may hold");
    std::ifstream in(path);
    if (!in) throw AssetError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto value = Value::parse_json(text.str(), &error);
    if (!value) throw AssetError(path + ": not valid JSON: " + error);
    return *value;
}

Assets::Assets(std::string dir) : dir_(std::move(dir)) {}

// A missing campaigns folder gives an empty list, since the error code overload yields an end
// iterator. Files whose stem is no campaign name are skipped: "a.b.json" has the stem "a.b", and a
// dot is not allowed.
std::vector<std::string> Assets::campaign_names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/campaigns", ec))
        if (entry.path().extension() == ".json" && is_campaign_name(entry.path().stem().string()))
            names.push_back(entry.path().stem().string());
    // Directory order is unspecified, so sorting keeps the list the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// With neither dots nor slashes allowed, a name cannot lead out of the campaigns folder. 64
// characters pass, 65 do not.
bool Assets::is_campaign_name(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// The name is tested before a path is built from it. A true answer says only that the file exists;
// read_campaign can still reject its content.
bool Assets::has_campaign(const std::string& name) const {
    std::error_code ec;
    return is_campaign_name(name) && std::filesystem::is_regular_file(resource_path("campaigns/" + name + ".json"), ec);
}

// Scene files are named here but not opened, so a missing one shows up only when scene_file is
// asked for it. List order is kept, because Campaign::find answers with an index into it.
Campaign Assets::read_campaign(const std::string& name) const {
    if (!is_campaign_name(name))
        throw AssetError("\"" + name + "\" is not a campaign name (letters, digits, '_' and '-')");
    const std::string file = "campaigns/" + name + ".json";
    const Value json = read_json_file(resource_path(file));
    if (!json.is_map()) fail_at(file, "", "expected an object");
    const Value& scenes = require_key(json, "scenes", file, "");
    if (!scenes.is_list() || scenes.as_list().empty()) fail_at(file, "/scenes", "expected a non-empty list");
    Campaign campaign;
    campaign.name = name;
    for (std::size_t i = 0; i < scenes.as_list().size(); ++i) {
        const Value& entry = scenes.as_list()[i];
        const std::string where = "/scenes/" + std::to_string(i);
        if (!entry.is_map()) fail_at(file, where, "expected an object with \"name\" and \"file\"");
        const Value& scene_name = require_key(entry, "name", file, where);
        const Value& scene_file = require_key(entry, "file", file, where);
        if (!scene_name.is_string() || !scene_file.is_string())
            fail_at(file, where, "\"name\" and \"file\" are strings");
        // A campaign is a file anyone may drop in: its scenes stay under scenes/.
        if (!is_resource_name(scene_file.as_string()))
            fail_at(file, where + "/file",
                    "\"" + scene_file.as_string() + "\" is not a scene file name (a plain path under scenes)");
        campaign.scenes.emplace_back(scene_name.as_string(), scene_file.as_string());
    }
    return campaign;
}

std::shared_ptr<const SceneSpec> Assets::scene_file(const std::string& file) {
    auto it = scenes_.find(file);
    if (it != scenes_.end()) return it->second;
    auto spec = read_scene(file);
    // Reached only when read_scene did not throw, so a broken scene is read again at the next
    // request.
    scenes_[file] = spec;
    return spec;
}

std::shared_ptr<const SceneSpec> Assets::read_scene(const std::string& file) {
    const std::string rel = "scenes/" + file + ".json";
    const Value json = read_json_file(resource_path(rel));
    if (!json.is_map()) fail_at(rel, "", "expected an object");
    only_keys(json, {"objects"}, rel, "");
    const Value& objects = require_key(json, "objects", rel, "");
    if (!objects.is_list()) fail_at(rel, "/objects", "expected a list");
    auto spec = std::make_shared<SceneSpec>();
    spec->file = file;
    std::vector<std::string> stack;
    std::size_t count = 0;
    for (std::size_t i = 0; i < objects.as_list().size(); ++i) {
        const std::string where = "/objects/" + std::to_string(i);
        // Objects written directly in a scene carry context 0; those inside a template get the
        // number drawn in read_template_file.
        spec->roots.push_back(read_object(objects.as_list()[i], rel, where, 0, stack));
        // read_object limits each tree by itself; this sum limits the scene as a whole. Two roots
        // of 3 and 5 objects count as 8.
        count += spec->roots.back().objects;
        if (count > kMaxObjectsPerScene) fail_at(rel, where, too_many_objects(stack));
    }
    return spec;
}

// Throws for a bad or missing name, where resource_template returns an empty template. This map is
// keyed by name and sits in front of templates_, which is keyed by file.
Template Assets::template_named(const std::string& name) {
    // Clones name their templates every frame (a bolt's impact): a name already read costs a lookup, not a path.
    if (auto it = named_templates_.find(name); it != named_templates_.end()) return it->second;
    std::vector<std::string> stack;
    Template read(name, read_template(name, stack));
    named_templates_.emplace(name, read);
    return read;
}

// Each "template" key in an object comes through here, so even a template under
// resources/templates/ finds its nested templates under templates/.
std::shared_ptr<const ObjectSpec> Assets::read_template(const std::string& name, std::vector<std::string>& stack) {
    // Like sound names, a plain path inside the folder: "../settings/links" is no template.
    if (!is_resource_name(name))
        throw AssetError("\"" + name + "\" is not a template name (a plain path under templates)");
    return read_template_file("templates/" + name + ".json", name, stack);
}

// Templates are kept by file, so a resource template and a scene template never mix.
std::shared_ptr<const ObjectSpec> Assets::read_template_file(const std::string& rel, const std::string& name,
                                                             std::vector<std::string>& stack) {
    auto it = templates_.find(rel);
    if (it != templates_.end()) return it->second;
    // A template enters templates_ only once it is fully read, so one that is still being read
    // misses the lookup above and is found on the stack. If A uses B and B uses A, the stack holds
    // A and B when A comes up again.
    if (std::find(stack.begin(), stack.end(), rel) != stack.end()) fail_at(rel, "", "template contains itself");
    if (!is_file(resource_path(rel))) throw AssetError("no template named \"" + name + "\" (" + rel + ")");
    const Value json = read_json_file(resource_path(rel));
    if (!json.is_map()) fail_at(rel, "", "expected an object");
    const Value& root = require_key(json, "object", rel, "");
    stack.push_back(rel);
    // Drawn before the read, so a template nested inside gets a higher number if it is read now.
    // The number is stored with the kept spec, so all instances of one template file share it.
    const int context = next_context_++;
    ObjectSpec spec = read_object(root, rel, "/object", context, stack);
    // Set after read_object, because a root that is itself an instance starts as a copy of the
    // other template and would keep that one's context_id.
    spec.context_id = context;
    stack.pop_back();
    auto shared = std::make_shared<const ObjectSpec>(std::move(spec));
    templates_[rel] = shared;
    return shared;
}

// Without a "template" key the object starts from defaults and must have a name. With one, it
// starts as a copy of the template and the remaining keys change that copy.
ObjectSpec Assets::read_object(const Value& json, const std::string& file, const std::string& where, int context,
                               std::vector<std::string>& stack) {
    if (!json.is_map()) fail_at(file, where, "expected an object");
    ObjectSpec spec;
    bool instance = false;
    if (const Value* t = json.find("template")) {
        if (!t->is_string()) fail_at(file, where + "/template", "expected a template name");
        try {
            // The assignment copies, so the changes below leave the shared template as it was. It
            // also runs before the key loop, so they apply on top of the template wherever
            // "template" stands among the keys.
            spec = *read_template(t->as_string(), stack);
        } catch (const AssetError& e) {
            // Wraps the inner message with this position, so an error deep in nested templates
            // lists each file and JSON path on the way down to it.
            fail_at(file, where + "/template", e.what());
        }
        instance = true;
    } else {
        const Value& name = require_key(json, "name", file, where);
        if (!name.is_string()) fail_at(file, where + "/name", "expected a string");
    }
    // For an instance this replaces the template's position with the place where it is used.
    spec.where = file + ": " + where;
    for (const auto& [key, v] : json.as_map()) {
        const std::string at = where + "/" + key;
        if (key == "template" || key == "comment") {
        } else if (key == "name") {
            if (!v.is_string()) fail_at(file, at, "expected a string");
            spec.name = v.as_string();
        } else if (key == "tag") {
            if (!v.is_string()) fail_at(file, at, "expected a string");
            spec.tag = v.as_string();
        } else if (key == "active") {
            if (!v.is_bool()) fail_at(file, at, "expected a bool");
            spec.active = v.as_bool();
        } else if (key == "position") {
            spec.position = read_vec3_at(v, file, at);
        } else if (key == "rotation") {
            spec.rotation = quat_from_euler(read_vec3_at(v, file, at));
        } else if (key == "scale") {
            spec.scale = read_vec3_at(v, file, at);
        } else if (key == "components") {
            read_components(v, file, at, context, spec, instance);
        } else if (key == "children") {
            if (!v.is_list()) fail_at(file, at, "expected a list");
            for (std::size_t i = 0; i < v.as_list().size(); ++i) {
                const std::string child_at = at + "/" + std::to_string(i);
                // On an instance, the children listed here are added after the template's own;
                // they do not replace or change them. The counts continue from the template's: one
                // holding 3 objects, given a child that counts 1, makes 4.
                spec.children.push_back(read_object(v.as_list()[i], file, child_at, context, stack));
                // Counted as each child comes, so that copies of a big template stop at the limit.
                spec.objects += spec.children.back().objects;
                // The child's depth plus one for this object, or the depth already reached if that
                // is greater. A template 3 levels deep stays at 3 when a child of 1 level is
                // added.
                spec.levels = std::max(spec.levels, spec.children.back().levels + 1);
                if (spec.objects > kMaxObjectsPerScene) fail_at(file, child_at, too_many_objects(stack));
                if (spec.levels > kMaxObjectLevels)
                    fail_at(file, child_at,
                            "objects nested more than " + std::to_string(kMaxObjectLevels) + " levels deep" +
                                template_chain(stack));
            }
        } else {
            fail_at(file, at,
                    "unknown key (expected name, tag, active, position, rotation, scale, components, children or "
                    "template)");
        }
    }
    return spec;
}

// On a template instance, a component entry sets fields of the root's first component of that
// type (adding the component when the template has none); elsewhere each entry is a component.
void Assets::read_components(const Value& json, const std::string& file, const std::string& where, int context,
                             ObjectSpec& into, bool overrides) {
    if (!json.is_list()) fail_at(file, where, "expected a list");
    for (std::size_t i = 0; i < json.as_list().size(); ++i) {
        const Value& c = json.as_list()[i];
        const std::string at = where + "/" + std::to_string(i);
        if (!c.is_map()) fail_at(file, at, "expected an object with \"type\"");
        const Value& type = require_key(c, "type", file, at);
        if (!type.is_string()) fail_at(file, at + "/type", "expected a string");
        const ClassInfo* cls = Registry::instance().find(type.as_string());
        if (!cls) fail_at(file, at + "/type", "unknown component \"" + type.as_string() + "\"");
        // A class can be registered without a create function; such a type is known but cannot be
        // made from a file.
        if (!cls->create)
            fail_at(file, at + "/type", "component \"" + type.as_string() + "\" cannot be placed in a file");

        // Looked up anew for each entry, since a push_back can move the vector's elements and
        // leave an older pointer dangling.
        ComponentSpec* target = nullptr;
        // The search also sees components added by earlier entries of this list. On an instance
        // whose template lacks the type, two entries of that type therefore end up in one
        // component, while outside an instance they make two.
        if (overrides)
            for (auto& existing : into.components)
                if (existing.cls == cls) {
                    target = &existing;
                    break;
                }
        if (!target) {
            into.components.push_back(ComponentSpec{cls, true, {}, file + ": " + at});
            target = &into.components.back();
        }
        for (const auto& [key, v] : c.as_map()) {
            const std::string field_at = at + "/" + key;
            if (key == "type" || key == "comment") continue;
            if (key == "enabled") {
                if (!v.is_bool()) fail_at(file, field_at, "expected a bool");
                target->enabled = v.as_bool();
                continue;
            }
            const FieldInfo* field = cls->field(key);
            if (!field) fail_at(file, field_at, "unknown field \"" + key + "\" of " + cls->name);
            if (auto error = field->check(v)) fail_at(file, field_at, *error);
            // Fields are appended, not replaced: if the template sets a field to 3 and the
            // instance sets it to 5, the list holds both, 3 first. Each keeps the context of the
            // file that wrote it, so a single component can mix contexts.
            target->fields.push_back(FieldSpec{field, v, context, file + ": " + field_at});
        }
    }
}

// Read from disk at each call, and the shape of the returned value is left for the caller to
// check.
Value Assets::settings(const std::string& name) { return read_json_file(resource_path("settings/" + name + ".json")); }

// The error code overload turns a failed lookup into false instead of an exception.
bool Assets::is_file(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Accepts a relative path only in its normal form. Bytes from 0x80 up pass, so UTF-8 names work.
bool Assets::is_resource_name(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '/' || name.find('\\') != std::string::npos)
        return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    // Normalizing changes "a//b", "a/./b" and "a/../b", so the comparison rejects them. "../x" is
    // already normal and needs the second test, which also turns away names such as "..x".
    const std::string normal = std::filesystem::path(name).lexically_normal().generic_string();
    return normal == name && name.rfind("..", 0) != 0;
}

// Tests the name itself although resource_sound does so too, so that a malformed name and a
// missing file give different errors.
AudioClip Assets::sound(const std::string& name) const {
    // Names are plain relative paths: nothing outside resources/sounds can be reached.
    if (!is_resource_name(name))
        throw AssetError("\"" + name + "\" is not a sound name (a plain path under resources/sounds)");
    if (AudioClip clip = resource_sound(name)) return clip;
    throw AssetError("no sound named \"" + name + "\" (resources/sounds/" + name + ".wav or .ogg)");
}

AudioClip Assets::resource_sound(const std::string& name) const {
    if (!is_resource_name(name)) return {};
    for (const char* extension : {".wav", ".ogg"}) {
        const std::string rel = "resources/sounds/" + name + extension;
        if (is_file(resource_path(rel))) return AudioClip(name, resource_path(rel));
    }
    return {};
}

// An empty string means a bad name or no file; .png is tried before .bmp.
std::string Assets::resource_sprite_path(const std::string& name) const {
    if (!is_resource_name(name)) return {};
    for (const char* extension : {".png", ".bmp"}) {
        const std::string path = resource_path("resources/sprites/" + name + extension);
        if (is_file(path)) return path;
    }
    return {};
}

Template Assets::resource_template(const std::string& name) {
    // Asked for at every shot: once read, it costs a lookup, neither a path nor the disk.
    if (auto it = resource_templates_.find(name); it != resource_templates_.end()) return it->second;
    // Neither empty answer is stored, so a name without a file is looked for on disk again at the
    // next call. A file that exists but is malformed still throws.
    if (!is_resource_name(name)) return {};
    const std::string rel = "resources/templates/" + name + ".json";
    if (!is_file(resource_path(rel))) return {};
    std::vector<std::string> stack;
    Template read(name, read_template_file(rel, name, stack));
    resource_templates_.emplace(name, read);
    return read;
}

}  // namespace cs
