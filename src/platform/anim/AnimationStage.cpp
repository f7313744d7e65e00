/*
 * Runs the animated components once per frame and searches object trees for clip tracks that have
 * no child to move. Components join the stage when enabled and leave it when disabled or
 * destroyed. Events fired during a run can switch members on or off, so the list has to stay
 * steady while it is being walked.
 */
#include "platform/anim/AnimationStage.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace cs {

Animated::~Animated() {
    if (stage_) stage_->remove(*this);
}

void Animated::on_enable() {
    stage_ = &engine().animation();
    stage_->add(*this);
}

void Animated::on_disable() {
    if (stage_) stage_->remove(*this);
    stage_ = nullptr;
}

void Animated::fire(const std::vector<const ClipSpec::Event*>& passed, const std::string& clip_name) {
    for (const ClipSpec::Event* e : passed) {
        // An earlier event's receiver may have destroyed the object, in which case the remaining
        // events are dropped.
        if (object().destroy_pending()) return;
        if (send_message(object(), e->operation, e->argument) == 0)
            engine().log().write("animation event \"" + e->operation + "\" of clip \"" + clip_name + "\" on \"" +
                                 object().path() + "\" has no receiver");
    }
}

void AnimationStage::add(Animated& member) {
    if (std::find(members_.begin(), members_.end(), &member) == members_.end()) members_.push_back(&member);
}

void AnimationStage::remove(Animated& member) {
    auto it = std::find(members_.begin(), members_.end(), &member);
    if (it == members_.end()) return;
    // Erasing here would shift the members that run has yet to visit, so the slot is only blanked
    // and run removes it at the end.
    if (running_) {
        *it = nullptr;
        holes_ = true;
    } else {
        members_.erase(it);
    }
}

void AnimationStage::run(float dt) {
    running_ = true;
    // Members switched on by an event this frame wait for the next one.
    const std::size_t count = members_.size();
    // An index stays valid when add makes the vector reallocate; an iterator would not.
    for (std::size_t i = 0; i < count; ++i) {
        Animated* a = members_[i];
        if (!a || a->object().destroy_pending()) continue;
        // A member's PlatformError is logged and the members after it still get their frame.
        try {
            a->animate(dt);
        } catch (const PlatformError& e) {
            engine_.log_failure(*a, "animate", e.what());
        }
    }
    running_ = false;
    if (holes_) std::erase(members_, nullptr);
    holes_ = false;
}

}  // namespace cs

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"

namespace cs {

namespace {

std::string unbound_in(const SceneObject& object, const ClipSpec* clip) {
    if (!clip) return {};
    for (const auto& track : clip->tracks)
        if (!object.find_child(track.path))
            return "\"" + object.path() + "\": clip \"" + clip->name + "\" animates \"" + track.path +
                   "\", which it does not have";
    return {};
}

}  // namespace

// Searches depth first: an object's own components come before its children, and each track path
// is looked up from the object that holds the component.
std::string first_unbound_track(const SceneObject& root) {
    for (const auto& c : root.components()) {
        std::string fault;
        if (const auto* a = dynamic_cast<const Animator*>(c.get()); a && a->controller.spec)
            for (const auto& s : a->controller.spec->states)
                if (fault.empty()) fault = unbound_in(root, s.clip.get());
        if (const auto* p = dynamic_cast<const ClipPlayer*>(c.get()))
            for (const auto& clip : p->clips)
                if (fault.empty()) fault = unbound_in(root, clip.spec.get());
        if (!fault.empty()) return fault;
    }
    for (const auto& child : root.children())
        if (std::string fault = first_unbound_track(*child); !fault.empty()) return fault;
    return {};
}

}  // namespace cs
