/*
 * Building takes two passes over the specs. First make creates the objects depth first and queues
 * their fields; then build_roots sets the queued fields, and a field's setter may call back into
 * object_at to turn a path into an object. Both passes share the builder's lists, so a second
 * build started on the same builder from inside a setter would clear the first one's work.
 */
#include "platform/scene/SceneBuilder.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

#include "platform/core/Watched.h"
#include "platform/scene/Assets.h"

namespace cs {

std::vector<std::shared_ptr<SceneObject>> SceneBuilder::build(const SceneSpec& scene) {
    std::vector<const ObjectSpec*> roots;
    roots.reserve(scene.roots.size());
    for (const auto& r : scene.roots) roots.push_back(&r);
    build_roots(roots);
    // Taken only after the last field is set, because object_at searches roots_, and before clear
    // empties it.
    auto built = std::move(roots_);
    clear();
    return built;
}

std::shared_ptr<SceneObject> SceneBuilder::build(const ObjectSpec& root) {
    const ObjectSpec* roots[] = {&root};
    build_roots(roots);
    auto built = std::move(roots_.front());
    clear();
    return built;
}

void SceneBuilder::build_roots(std::span<const ObjectSpec* const> roots) {
    clear();
    try {
        for (const ObjectSpec* spec : roots) roots_.push_back(make(*spec, nullptr));
        const QuietWatched quiet;  // nothing built here is in the world yet
        for (const PendingField& p : pending_) {
            // object_at receives nothing but a path, so the root it starts from is passed through
            // this member, renewed for each field.
            context_root_ = p.context_root;
            try {
                p.field->field->set(*p.component, p.field->value, *this);
            } catch (const AssetError& e) {
                throw AssetError(p.field->where + ": " + e.what());
            } catch (const PlatformError& e) {
                throw AssetError(p.field->where + ": " + e.what());
            }
        }
    } catch (...) {
        clear();  // a builder kept between clones holds nothing half built
        throw;
    }
}

// Empties the lists and keeps their capacity; the builder holds nothing between builds.
void SceneBuilder::clear() {
    roots_.clear();
    pending_.clear();
    contexts_.clear();
    context_root_ = nullptr;
}

std::shared_ptr<SceneObject> SceneBuilder::make(const ObjectSpec& spec, SceneObject* parent) {
    auto object = make_pooled<SceneObject>(&engine_, spec.name);
    object->tag_ = spec.tag;
    object->active_self_ = spec.active;
    object->local_position_ = spec.position;
    object->local_rotation_ = spec.rotation;
    object->local_scale_ = spec.scale;
    object->parent_ = parent;
    // contexts_ is a stack of the template roots being built: pushed before the components and
    // children that refer to it, popped once they are done.
    if (spec.context_id != 0) contexts_.emplace_back(spec.context_id, object.get());
    object->components_.reserve(spec.components.size());
    object->children_.reserve(spec.children.size());
    for (const ComponentSpec& cs : spec.components) {
        auto component = Registry::instance().create(*cs.cls);
        component->object_ = object.get();
        component->enabled_ = cs.enabled;
        for (const FieldSpec& f : cs.fields) {
            SceneObject* context = nullptr;
            // Searched from the innermost root outwards: with ids 3 and 7 open, a field of context
            // 3 passes over 7 and takes the root of 3.
            if (f.context != 0)
                for (auto it = contexts_.rbegin(); it != contexts_.rend(); ++it)
                    if (it->first == f.context) {
                        context = it->second;
                        break;
                    }
            // Holds plain pointers into the spec and the new component, so the spec must stay
            // alive and unmoved until build_roots has set the fields.
            pending_.push_back({component.get(), &f, context});
        }
        component->order_ = SceneObject::next_component_order();
        object->components_.push_back(std::move(component));
    }
    for (const ObjectSpec& child : spec.children) object->children_.push_back(make(child, object.get()));
    if (spec.context_id != 0) contexts_.pop_back();
    return object;
}

std::shared_ptr<SceneObject> SceneBuilder::object_at(const std::string& path) {
    if (context_root_) {
        if (path.empty() || path == ".") return context_root_->shared_from_this();
        if (SceneObject* found = context_root_->find_child(path)) return found->shared_from_this();
        throw AssetError("no object at \"" + path + "\" inside the template root \"" + context_root_->name() + "\"");
    }
    // "A/B/C" looks for a root "A" and then its child path "B/C". When several roots are named
    // "A", one without that child is passed over and the next is tried, while a bare "A" gives the
    // first.
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const auto& root : roots_)
        if (root->name() == first) {
            if (slash == std::string::npos) return root;
            if (SceneObject* found = root->find_child(path.substr(slash + 1))) return found->shared_from_this();
        }
    throw AssetError("no object at \"" + path + "\"");
}

Template SceneBuilder::template_named(const std::string& name) { return assets_.template_named(name); }

}  // namespace cs
