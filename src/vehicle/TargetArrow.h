#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

// The guide over the driven vehicle: it rides above the active vehicle (the first active object
// tagged `vehicle_tag`), points along the ground at the target to drive to next (the first
// active child of `targets`) and writes how far it is. With no target left it hides its children.
class TargetArrow : public cs::Component {
public:
    cs::Ref<cs::SceneObject> targets;
    std::string vehicle_tag = "Player";
    float height = 3.4f;
    cs::Ref<cs::Text> distance_text;  // optional: "TARGET 120 m"

    void on_frame() override;

private:
    cs::Ref<cs::SceneObject> vehicle_;
    void show(bool shown);
    bool shown_ = true;
    long shown_metres_ = -1;  // the text is written again only when the distance changes
};
