#pragma once

#include <vector>

#include "platform/anim/ClipSpec.h"
#include "platform/core/Component.h"

namespace cs {

class AnimationStage;

// Base of the components the animation stage runs (the animator, the clip player): on the stage
// while active and enabled, off it otherwise.
class Animated : public Component {
public:
    ~Animated() override;
    void on_enable() override;
    void on_disable() override;
    // One frame of `dt` seconds of game time: advance, fire events, write poses, root motion.
    virtual void animate(float dt) = 0;

protected:
    // Fires the operations of events passed this frame on this object's components, in order;
    // an event nobody receives is logged.
    void fire(const std::vector<const ClipSpec::Event*>& passed, const std::string& clip_name);

private:
    AnimationStage* stage_ = nullptr;
};

// The frame's animation stage: the animated components that are active and enabled, in the
// order they were switched on.
class AnimationStage {
public:
    explicit AnimationStage(World& engine) : engine_(engine) {}
    void add(Animated& member);
    void remove(Animated& member);
    void run(float dt);
    int size() const { return static_cast<int>(members_.size()); }

private:
    World& engine_;
    std::vector<Animated*> members_;  // holes (nullptr) while a run is under way
    bool running_ = false;
    bool holes_ = false;
};

}  // namespace cs

namespace cs {

class SceneObject;

// For validation: the first animator or clip player under `root` (itself included) whose clips
// key a child that its object does not have, as a message; "" when every track finds its child.
std::string first_unbound_track(const SceneObject& root);

}  // namespace cs
