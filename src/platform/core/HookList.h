#pragma once

#include <cstdint>
#include <vector>

namespace cs {

class Component;

// The enabled components of the running world that have one per-frame or per-step hook, kept
// as they are switched on and off instead of found by walking the scene: a frame costs the
// components that have the hook, not the size of the scene. Kept in the order their objects
// joined the world (the scene's own objects in scene order, clones after; objects kept across
// loads after the scene's), and on one object in the order its components were added.
class HookList {
public:
    void add(Component& component);
    void remove(Component& component);
    // Objects moved into the set kept across loads: their place in the order changed.
    void reorder();

    // Calls `call(Component&)` for every member at the start of the run. Members switched off
    // meanwhile are skipped; those switched on wait for the next run.
    template <class Call>
    void run(Call&& call) {
        ++running_;
        const std::size_t count = members_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (Component* c = members_[i]) call(*c);
        if (--running_ == 0) settle();
    }

    std::size_t size() const { return members_.size() + added_.size(); }
    bool contains(const Component& component) const;

private:
    static bool before(const Component* a, const Component* b);
    void settle();

    std::vector<Component*> members_;  // in order; holes (nullptr) while a run is under way
    std::vector<Component*> added_;    // switched on during a run
    int running_ = 0;
    bool holes_ = false;
    bool unsorted_ = false;  // keys are unique (one order per component), so a plain sort will do
};

}  // namespace cs
