/*
 * Points an aim at a tagged box and checks the mark's colour and its lock brackets after one step.
 * A table of cases varies the tag and the distance, and each case has an engine of its own, so no
 * box from an earlier case can stand in the line of aim.
 */
#include "sniper/hostage/AimMark.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"

namespace {

// The aim looks down +z from the origin at a box that each case moves and tags.
TEST(AimMark, shows_green_and_its_brackets_only_on_a_guard_within_reach) {
    struct Case {
        const char* what;
        const char* tag;
        float distance;
        bool locked;
    } cases[] = {
        {"a guard in reach", "Enemy", 50.0f, true},
        {"a guard past a shot's reach", "Enemy", 250.0f, false},
        {"the hostage", "Hostage", 50.0f, false},
        {"a wall", "Untagged", 50.0f, false},
    };
    for (const Case& c : cases) {
        cs::Engine engine;
        cs::SceneObject& aim = engine.create_object("AimOrigin");
        cs::SceneObject& mark = engine.create_object("OnTarget");
        cs::SceneObject& target = engine.create_object("Target");
        auto& image = mark.add_component<cs::Image>();
        cs::SceneObject& lock = engine.create_object("Lock");
        lock.set_parent(&mark);
        target.add_component<cs::BoxCollider>();
        target.set_tag(c.tag);
        // The aim stays at the origin with no rotation, so moving the box along z alone sets its
        // distance.
        target.set_position({0.0f, 0.0f, c.distance});
        auto& marker = mark.add_component<AimMark>();
        marker.aim = aim.ref();
        marker.mark = mark.ref();
        marker.lock_mark = lock.ref();
        engine.step(1.0 / 60.0);
        EXPECT_EQ(image.color == marker.locked_color, c.locked) << c.what;
        // Both colours are compared, so a mark left in some third colour fails as well. Exact
        // equality works because the colour is taken over unchanged from the marker's field.
        EXPECT_EQ(image.color == marker.free_color, !c.locked) << c.what;
        EXPECT_EQ(lock.active_self(), c.locked) << c.what << ": the brackets, a cue by shape";
    }
}

}  // namespace
