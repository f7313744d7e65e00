#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

// The guide over the driven vehicle: it rides above the active vehicle (the first active object
// tagged `vehicle_tag`), points along the ground at the target to drive to next (the first
// active child of `targets`) and writes how far it is. Each of `chevrons` lies flat on the road
// ahead of the vehicle, `chevron_spacing` apart from `chevron_start` on, pointing the same way,
// so the chase camera behind and above reads the way as a line of arrows on the street (the
// floating arrow shows edge-on from there); those past the target hide. With no target left it
// hides its children and the chevrons. Where streets are closed the way is not the straight
// line: the first active of `ways` holds the turns of the way round, in order, and the guide
// points at the end of the leg of the way the vehicle is nearest (never one already left
// behind), so a corner cut wide or a parallel street moves it on; a turn driven within
// `turn_reached` of counts as passed; driven on past a turn it did not take, it points back at
// that turn. The distance written stays the target's.
class TargetArrow : public cs::Component {
public:
    cs::Ref<cs::SceneObject> targets;
    std::string vehicle_tag = "Player";
    float height = 3.4f;
    cs::Ref<cs::Text> distance_text;  // optional: "TARGET 120 m"
    std::vector<cs::Ref<cs::SceneObject>> chevrons;
    float chevron_start = 7.0f;
    float chevron_spacing = 4.5f;
    float chevron_height = 0.15f;                // above the vehicle's base: just over the road
    std::vector<cs::Ref<cs::SceneObject>> ways;  // each the parent of one way's turns
    float turn_reached = 9.0f;

    void on_frame() override;

private:
    cs::Ref<cs::SceneObject> vehicle_;
    void show(bool shown);
    bool shown_ = true;
    long shown_metres_ = -1;        // the text is written again only when the distance changes
    cs::Ref<cs::SceneObject> way_;  // the way followed, and the number of its next turn
    int turn_ = 0;
    cs::Vec3 way_start_{0.0f};  // where the vehicle stood when the way was taken up: its first leg's start
    cs::Vec3 heading_for(const cs::Vec3& from, const cs::Vec3& target);  // the point to point at
};
