#include "platform/render/DrawList.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"

namespace cs {

namespace {

// The nearest of the object and its ancestors that a moving body carries, or nullptr.
const SceneObject* body_carrying(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o->has_physics())
            if (const auto* body = o->get_component<PhysicsBody>(); body && body->enabled() && !body->is_kinematic)
                return o;
    return nullptr;
}

// The rigid motion that takes `body` from where it stands to where it is drawn.
bool interpolation_of(const World& engine, const SceneObject& body, float alpha, Mat4& motion) {
    Vec3 position;
    Quat rotation;
    if (!engine.physics().interpolated_pose(body, alpha, position, rotation)) return false;
    const Mat4 drawn = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    // The inverse of where it stands, a rotation and a translation: no general 4x4 inverse.
    const Mat4 back = glm::mat4_cast(glm::conjugate(body.rotation())) * glm::translate(Mat4(1.0f), -body.position());
    motion = drawn * back;
    return true;
}

}  // namespace

void drawn_pose(const World& engine, const SceneObject& object, float alpha, Vec3& position, Quat& rotation) {
    position = object.position();
    rotation = object.rotation();
    Mat4 motion;
    if (const SceneObject* body = body_carrying(object); body && interpolation_of(engine, *body, alpha, motion)) {
        position = Vec3(motion * Vec4(position, 1.0f));
        rotation = glm::normalize(glm::quat_cast(glm::mat3(motion)) * rotation);
    }
}

void DrawList::add(MeshRenderer& renderer) {
    if (renderer.draw_index_ >= 0) return;
    renderer.draw_index_ = static_cast<int>(meshes_.size());
    renderer.object().add_link(SceneObject::Link::render, renderer);
    meshes_.push_back({&renderer, Mat4(1.0f), nullptr});
    place(meshes_.back());
}

void DrawList::remove(MeshRenderer& renderer) {
    if (renderer.draw_index_ < 0) return;
    const auto index = static_cast<std::size_t>(renderer.draw_index_);
    // Dense: the last item takes the place of the one that goes.
    meshes_[index] = meshes_.back();
    meshes_[index].renderer->draw_index_ = static_cast<int>(index);
    meshes_.pop_back();
    renderer.draw_index_ = -1;
    renderer.object().remove_link(SceneObject::Link::render, renderer);
}

void DrawList::remove(LineRenderer& line) { std::erase(lines_, &line); }
void DrawList::remove(Light& light) { std::erase(lights_, &light); }
void DrawList::remove(Environment& environment) { std::erase(environments_, &environment); }

void DrawList::place(MeshItem& item) {
    const SceneObject& o = item.renderer->object();
    item.body = body_carrying(o);
    item.model = o.local_to_world();
}

void DrawList::follow(SceneObject& object) {
    for (Component* c = object.first_link(SceneObject::Link::render); c; c = c->next_link())
        place(meshes_[static_cast<std::size_t>(static_cast<MeshRenderer*>(c)->draw_index_)]);
}

void DrawList::update(float alpha) {
    if (!engine_.moved().drain(cursor_, [this](SceneObject& o) { follow(o); }))
        for (MeshItem& item : meshes_) place(item);  // missed a frame's moves: everything once
    // A body's meshes stand side by side in the list: its motion is worked out once for them.
    const SceneObject* last_body = nullptr;
    bool moving = false;
    Mat4 motion;
    for (MeshItem& item : meshes_) {
        if (!item.body) continue;
        if (item.body != last_body) {
            last_body = item.body;
            moving = interpolation_of(engine_, *item.body, alpha, motion);
        }
        const Mat4 standing = item.renderer->object().local_to_world();
        item.model = moving ? motion * standing : standing;
    }
}

}  // namespace cs
