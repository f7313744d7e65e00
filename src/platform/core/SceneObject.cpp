/*
 * Implements a scene node: its place in the tree, its active state, its cached world transform and
 * its components. A change of pose or parent marks cached transforms dirty down the subtree, and
 * compute_world rebuilds them later, ancestors first. Activity also flows downwards, combining a
 * node's own flag with its parent's and telling the engine when the result flips on a live node.
 * Being live decides, too, whether the node is entered in the engine's tag index and moved list.
 */
#include "platform/core/SceneObject.h"
#include "platform/core/Engine.h"
#include "platform/core/MovedList.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Registry.h"
#include "platform/core/TagIndex.h"

namespace cs {

namespace {

// Counters shared by every engine: they give order, never identity.
std::uint64_t objects_joined = 0;
std::uint64_t components_added = 0;

}  // namespace

std::uint64_t SceneObject::next_component_order() { return ++components_added; }

SceneObject::SceneObject(Engine* engine, std::string name)
    : engine_(engine), name_(std::move(name)), tag_(TagIndex::untagged) {}

World& SceneObject::engine() const { return *engine_; }

void SceneObject::component_enabled_changed(Component& component) { engine_->component_enabled_changed(component); }

SceneObject::~SceneObject() = default;

void SceneObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

// Recomputes the hierarchy flag below this object and runs the lifecycle hooks of whatever
// changed: top-down on the way on, so that a parent's components are ready before its children's.
void SceneObject::refresh_active(bool parent_active) {
    const bool now = parent_active && active_self_;
    // With this flag unchanged the descendants see no change either, so the walk stops: switching
    // a parent off does nothing below a child that was already off.
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    if (now) {
        if (live_) engine_->object_activated(*this);
        // A creation hook may have switched this object off again: its children stay off then.
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refresh_active(active_in_hierarchy_);
    } else {
        // Children go first, the reverse of the way on. Looping by index stays valid if a hook
        // adds a child and the vector reallocates.
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refresh_active(false);
        if (live_) engine_->object_deactivated(*this);
    }
}

void SceneObject::set_live(bool live) {
    if (live != live_) {
        // Numbered only on the change to live, so a later joiner gets a larger number and a
        // repeated call keeps the old one.
        if (live) join_order_ = ++objects_joined;
        if (live)
            engine_->tags().add(tag_, *this);
        else
            engine_->tags().remove(tag_, *this);
    }
    live_ = live;
    if (live) engine_->moved().push(*this);  // new to the running world: its readers look at it
}

// Appends at the tail, keeping the order of linking. The chain runs through the component's single
// next_link_, so it can be on only one of these lists at a time.
void SceneObject::add_link(Link list, Component& component) {
    Component** at = &links_[static_cast<int>(list)];
    while (*at) at = &(*at)->next_link_;
    component.next_link_ = nullptr;
    *at = &component;
}

void SceneObject::remove_link(Link list, Component& component) {
    for (Component** at = &links_[static_cast<int>(list)]; *at; at = &(*at)->next_link_)
        if (*at == &component) {
            *at = component.next_link_;
            break;
        }
    component.next_link_ = nullptr;
}

void SceneObject::set_tag(std::string tag) {
    if (live_) {
        // The old entry goes while tag_ still names it, and the new one is added before the move
        // below gives `tag` away.
        engine_->tags().remove(tag_, *this);
        engine_->tags().add(tag, *this);
    }
    tag_ = std::move(tag);
}

void SceneObject::invalidate_world() {
    // compute_world refreshes the parent first, so a dirty node has no clean descendants left to
    // mark. A live node still goes on when its moved_epoch_ is not the current one, so that the
    // moved list gets it again.
    if (world_dirty_ && (!live_ || moved_epoch_ == engine_->moved().epoch())) return;
    world_dirty_ = true;
    inverse_dirty_ = true;
    if (live_) engine_->moved().push(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->invalidate_world();
}

void SceneObject::compute_world() const {
    // Translate * rotate * scale, written out: the rotation's columns scaled, the offset last.
    Mat4 local = glm::mat4_cast(local_rotation_);
    local[0] *= local_scale_.x;
    local[1] *= local_scale_.y;
    local[2] *= local_scale_.z;
    local[3] = Vec4(local_position_, 1.0f);
    if (parent_) {
        parent_->refresh_world();
        world_matrix_ = parent_->world_matrix_ * local;
        world_position_ = Vec3(parent_->world_matrix_ * Vec4(local_position_, 1.0f));
        world_rotation_ = glm::normalize(parent_->world_rotation_ * local_rotation_);
        // Size per axis without sign: parent scale 2 and local scale -3 give 6 here, while the
        // matrix keeps the mirroring.
        world_scale_ = parent_->world_scale_ * glm::abs(local_scale_);
    } else {
        world_matrix_ = local;
        world_position_ = local_position_;
        world_rotation_ = local_rotation_;
        world_scale_ = glm::abs(local_scale_);
    }
    world_dirty_ = false;
}

const Mat4& SceneObject::world_inverse() const {
    refresh_world();
    if (inverse_dirty_) {
        world_inverse_ = glm::inverse(world_matrix_);
        inverse_dirty_ = false;
    }
    return world_inverse_;
}

void SceneObject::set_position(const Vec3& world) {
    set_local_position(parent_ ? parent_->inverse_transform_point(world) : world);
}

void SceneObject::set_rotation(const Quat& world) {
    // World rotation is parent times local, so the parent's inverse goes on the left: under a
    // parent turned 30 degrees about y, a world turn of 90 about y becomes a local 60.
    set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Vec3 SceneObject::transform_point(const Vec3& local) const {
    refresh_world();
    return Vec3(world_matrix_ * Vec4(local, 1.0f));
}

Vec3 SceneObject::inverse_transform_point(const Vec3& world) const { return Vec3(world_inverse() * Vec4(world, 1.0f)); }

void SceneObject::look_at(const Vec3& target) { set_rotation(look_rotation(target - position(), rotation())); }

SceneObject& SceneObject::child(int index) const { return *at_index(children_, index, "the children"); }

// Descends one name per step through direct children: "arm/hand" looks for arm, then for hand
// inside it. The first of equal names wins, a missing one gives null, an empty path gives this
// object, and one trailing slash changes nothing.
SceneObject* SceneObject::find_child(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == name) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

void SceneObject::set_parent(SceneObject* new_parent, bool keep_world_pose) {
    if (new_parent == parent_) return;
    for (SceneObject* p = new_parent; p; p = p->parent_)
        if (p == this) throw PlatformError("'" + path() + "' cannot become a child of its own descendant");
    // Read while the old parent still applies; after the switch the same local values could give
    // another pose.
    const Vec3 world_position = position();
    const Quat world_rotation = rotation();
    // Erasing the old parent's entry could drop the last owner, so this reference keeps the object
    // alive until its new list takes it.
    std::shared_ptr<SceneObject> self = shared_from_this();
    if (parent_)
        std::erase(parent_->children_, self);
    else if (live_)
        engine_->detach_root(*this);
    parent_ = new_parent;
    invalidate_world();
    if (new_parent)
        new_parent->children_.push_back(self);
    else if (live_)
        engine_->attach_root(self);
    // Only position and rotation are restored. The local scale stays, so the world size follows
    // the new parent.
    if (keep_world_pose) {
        set_position(world_position);
        set_rotation(world_rotation);
    }
    refresh_active(new_parent ? new_parent->active_in_hierarchy_ : true);
}

SceneObject& SceneObject::root() {
    SceneObject* at = this;
    while (at->parent_) at = at->parent_;
    return *at;
}

// The recursion reaches the root first, which clears the buffer; names are appended on the way
// back, giving "root/arm/hand" in a string the caller can reuse.
void SceneObject::write_path(std::string& out) const {
    if (parent_) {
        parent_->write_path(out);
        out += '/';
    } else {
        out.clear();
    }
    out += name_;
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Component& SceneObject::add_component(std::shared_ptr<Component> component) {
    if (!component->info_) {
        const Component& c = *component;
        // typeid on a reference to a polymorphic object gives its dynamic type, so the lookup
        // finds the derived class and not Component.
        const ClassInfo* info = Registry::instance().find(typeid(c));
        if (!info) throw PlatformError(std::string("component class is not registered: ") + typeid(c).name());
        component->info_ = info;
    }
    component->object_ = this;
    component->order_ = next_component_order();
    components_.push_back(component);
    ++components_version_;
    if (live_ && active_in_hierarchy_) engine_->object_activated(*this);  // runs the new one's creation
    return *component;
}

Component* SceneObject::find_component(std::string_view class_name) const {
    for (const auto& c : components_)
        if (c->info_ && c->info_->name == class_name) return c.get();
    return nullptr;
}

void SceneObject::collect_components_in_children(const std::type_info& type, bool include_inactive,
                                                 std::vector<Component*>& out, bool (*match)(Component*)) const {
    (void)type;
    // An inactive node makes its descendants inactive too, so the whole subtree can be skipped.
    if (!include_inactive && !active_in_hierarchy_) return;
    for (const auto& c : components_)
        if (match(c.get())) out.push_back(c.get());
    for (const auto& child : children_) child->collect_components_in_children(type, include_inactive, out, match);
}

}  // namespace cs
