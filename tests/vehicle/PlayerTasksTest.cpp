// The delivery run on a mission built in code (DeliveryScene.h): the driven vehicle slides
// along +z through three targets, 6 units apart.
#include <gtest/gtest.h>

#include "DeliveryScene.h"
#include "platform/core/SceneObject.h"

namespace {

constexpr float speed = 6.0f;  // one target a second

// Needs a first frame, since body() goes through the vehicle the HUD chose. A halt clears the
// velocity, so call it again after each stop.
void drive(DeliveryScene& s) { s.body().velocity = {0.0f, 0.0f, speed}; }

TEST(PlayerTasks, the_set_up_gathers_targets_and_markers_in_child_order_and_switches_on_the_first) {
    DeliveryScene s;
    s.frames(1);
    PlayerTasks& t = s.tasks();
    ASSERT_EQ(t.TargetPoints.size(), 3u);
    ASSERT_EQ(t.fruitPoints.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t.TargetPoints[i].get(), s.targets[i]);
        EXPECT_EQ(t.fruitPoints[i].get(), s.markers[i]);
    }
    // The scene builds this target switched off, so only the set-up can have turned it on.
    EXPECT_TRUE(s.targets[0]->active_self());
    EXPECT_EQ(t.Targetobj.get(), s.targets[0]->parent());
    EXPECT_EQ(t.currentfruit.get(), s.markers[0]);
    EXPECT_EQ(t.gameplayscript.get(), s.hud);
    EXPECT_TRUE(t.currenttarget->compare_tag("BigCube"));
}

TEST(PlayerTasks, with_checkpoint_0_the_first_target_pays_250_halts_and_completes_1_s_later) {
    DeliveryScene s;
    // Mission 1 sets CheckPoint to 0, which makes the first target the final one.
    s.store().set_int("level", 1);
    s.store().set_int("TotalEarning", 1000);
    s.frames(1);
    drive(s);
    ASSERT_TRUE(s.until([&] { return s.store().get_int("Earning") == 250; }, 1.5));
    EXPECT_TRUE(s.body().is_kinematic);
    EXPECT_EQ(s.body().velocity, cs::Vec3(0.0f));
    // The payment passes between two components: PlayerTasks raises levelcomplete at the target,
    // then the HUD adds Earning to the balance, 1000 + 250, and lowers the flag. The extra frame
    // gives the HUD its turn.
    s.frames(1);
    EXPECT_FALSE(s.tasks().levelcomplete) << "banked by the HUD";
    EXPECT_EQ(s.store().get_int("TotalEarning"), 1250);
    EXPECT_EQ(s.hud->totalearningtext->text, "$ 1250");
    EXPECT_EQ(s.hud->earningtext->text, "You Have Earned:500");
    // Kept after the halt, to compare with the position some 4 s later and show that the vehicle
    // does not creep on.
    const float z = s.driven().position().z;
    s.seconds(0.9);
    EXPECT_FALSE(s.level_complete->active_self());
    EXPECT_TRUE(s.until([&] { return s.level_complete->active_self(); }, 0.2));
    s.seconds(3.0);
    EXPECT_TRUE(s.body().is_kinematic) << "halted for good";
    EXPECT_FLOAT_EQ(s.driven().position().z, z);
    EXPECT_TRUE(s.targets[0]->active_self()) << "the final target stays on";
    EXPECT_TRUE(s.markers[0]->active_self());
    // The final target is not taken down, so the pointer does not advance.
    EXPECT_EQ(s.tasks().targetpointer, 0);
}

TEST(PlayerTasks, with_checkpoint_2_each_target_pays_250_more_and_the_third_completes) {
    DeliveryScene s;
    // No mission number is stored here, so the start keeps this value instead of the table's 0.
    s.hud->CheckPoint = 2;
    s.frames(1);
    for (int target = 0; target < 2; ++target) {
        SCOPED_TRACE(target);
        drive(s);
        ASSERT_TRUE(s.until([&] { return s.body().is_kinematic; }, 1.5));
        EXPECT_EQ(s.store().get_int("Earning"), 250 * (target + 1));
        EXPECT_FALSE(s.targets[static_cast<std::size_t>(target)]->active_self());
        EXPECT_FALSE(s.markers[static_cast<std::size_t>(target)]->active_self());
        EXPECT_EQ(s.tasks().targetpointer, target + 1);
        // The halt at a target on the way lasts 2 s: still held after 1.9 s, free by 2.1 s.
        s.seconds(1.9);
        EXPECT_TRUE(s.body().is_kinematic);
        EXPECT_TRUE(s.until([&] { return !s.body().is_kinematic; }, 0.2));
        EXPECT_EQ(s.body().velocity, cs::Vec3(0.0f)) << "it starts again from rest";
    }
    drive(s);
    ASSERT_TRUE(s.until([&] { return s.body().is_kinematic; }, 1.5));
    EXPECT_EQ(s.store().get_int("Earning"), 750);
    // Earning is a running sum and the whole of it is banked at each target, so the balance goes
    // 250, 750, 1500.
    EXPECT_EQ(s.store().get_int("TotalEarning"), 250 + 500 + 750);
    EXPECT_TRUE(s.targets[2]->active_self());
    EXPECT_TRUE(s.until([&] { return s.level_complete->active_self(); }, 1.1));
    // Longer than the 2 s halt of the earlier targets, so a release at the last one would show.
    s.seconds(2.5);
    EXPECT_TRUE(s.body().is_kinematic);
}

TEST(PlayerTasks, a_collider_with_another_tag_or_none_changes_nothing) {
    // The last tag differs from "BigCube" only in its capitals, so the comparison must respect
    // case.
    for (const char* tag : {"Untagged", "targetobj", "bigcube"}) {
        SCOPED_TRACE(tag);
        DeliveryScene s;
        s.targets[0]->set_tag(tag);
        s.frames(1);
        drive(s);
        s.seconds(0.9);
        EXPECT_FALSE(s.body().is_kinematic);
        EXPECT_FALSE(s.store().has_key("Earning"));
        EXPECT_FALSE(s.tasks().levelcomplete);
        EXPECT_TRUE(s.targets[0]->active_self());
        // The next target, tagged as it should be, still pays.
        EXPECT_TRUE(s.until([&] { return s.store().get_int("Earning") == 250; }, 1.0));
    }
}

TEST(PlayerTasks, a_target_without_a_marker_still_lets_the_vehicle_drive_on) {
    DeliveryScene s;
    s.hud->CheckPoint = 2;
    // Moved out of the tagged parent before the set-up runs, so only one marker is gathered for
    // three targets.
    s.markers[1]->set_parent(nullptr);
    s.markers[2]->set_parent(nullptr);
    s.frames(1);
    ASSERT_EQ(s.tasks().fruitPoints.size(), 1u);
    drive(s);
    ASSERT_TRUE(s.until([&] { return s.tasks().targetpointer == 1; }, 1.5));
    // Waits out the 2 s halt; a velocity given while the vehicle is held would not carry it on.
    s.seconds(2.1);
    drive(s);
    ASSERT_TRUE(s.until([&] { return s.tasks().targetpointer == 2; }, 1.5));
    EXPECT_EQ(s.log.back(), "PlayerTasks: no marker 1 to take down");
    EXPECT_FALSE(s.targets[1]->active_self());
    // The missing marker is logged, and both taking the target down and the release after the halt
    // still follow.
    EXPECT_TRUE(s.until([&] { return !s.body().is_kinematic; }, 2.1));
}

TEST(PlayerTasks, without_the_tagged_parents_the_set_up_stops_with_a_log_line) {
    for (const char* missing : {"targetobj", "noob"}) {
        SCOPED_TRACE(missing);
        DeliveryScene s;
        (std::string(missing) == "noob" ? *s.markers[0]->parent() : *s.targets[0]->parent()).set_tag("Untagged");
        s.frames(1);
        ASSERT_FALSE(s.log.empty());
        // The set-up gives up at the missing parent, so its line is the last in the log and names
        // the tag it looked for.
        EXPECT_NE(s.log.back().find(std::string("no object tagged \"") + missing + "\""), std::string::npos)
            << s.log.back();
    }
}

}  // namespace
