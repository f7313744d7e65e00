#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Camera.h"

// The rifle body of the hostage mission: the animated hand and rifle below the rifle camera. Its
// operations are called by the rifle clips' animation events and turn them into game effects;
// the fire moment goes out to every subscriber of the class-wide event `Fire`.
class SniperBody : public cs::Component {
public:
    // Delegate type: one component and one of its no-argument operations, called by name.
    struct FireMoment {
        std::weak_ptr<cs::Component> target;
        const cs::Component* key = nullptr;  // identifies the subscriber after its target is gone
        std::string operation;
    };

    // Observer: an ordered list of subscribers, shared by every rifle body of the run.
    class FireEvent {
    public:
        // Adds the subscriber at the end of the list.
        void subscribe(cs::Component& component, const std::string& operation);
        // Removes the first entry of that component and operation, if any.
        void unsubscribe(const cs::Component& component, const std::string& operation);
        // Calls every subscriber once, in the order they subscribed, from a copy of the list
        // taken as the raise begins: a change made by one of the calls counts from the next raise.
        void raise(cs::World& engine) const;
        std::size_t size() const { return subscribers_.size(); }

    private:
        std::vector<FireMoment> subscribers_;
    };

    static FireEvent Fire;

    cs::Ref<cs::SceneObject> can;
    cs::Ref<cs::Camera> cam;
    cs::Ref<cs::SceneObject> cnControl;

    void on_start() override;

    // Animation events of the rifle's clips.
    void FireMomentAnimation();
    void AimingOn();
    void AimingOf();
    void Reload();
    void StartLoadAnimation();
};
