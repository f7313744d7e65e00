/*
 * Runs a bolt of several strands between two points, and separately a light that flickers. The
 * fixture sets the points 8 units apart along x and hands them to the generator before a test adds
 * the bolt. Each strand keeps a straight base line in its origin array and the displaced path in
 * its path array, and most checks compare the two after some frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BoltScene.h"
#include "effects/LightControl.h"
#include "effects/ThunderGeneratorSimple.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"

namespace effects_test {
namespace {

class SimpleTest : public BoltScene {
protected:
    ThunderGeneratorSimple& simple = bolt_object.add_component<ThunderGeneratorSimple>();
    cs::SceneObject& start = add_point("Start", {-4.0f, 1.0f, 0.0f});
    cs::SceneObject& end = add_point("End", {4.0f, 1.0f, 0.0f});

    SimpleTest() {
        simple.StartPoint = start.ref();
        simple.EndPoint = end.ref();
    }
};

TEST_F(SimpleTest, strands_share_one_base_line_and_keep_their_ends_on_it) {
    Thunder& thunder = add_bolt(4, 7);
    frames(10);
    const auto& strikes = *thunder.oThunderStrikeArray;
    for (const ThunderStrike& s : strikes) {
        EXPECT_EQ(s.m_vOriginPathPointArray, strikes[0].m_vOriginPathPointArray);
        // -1 leaves the strand at the bolt's own thickness.
        EXPECT_EQ(s.m_fParticularThicknees, -1.0f);
        EXPECT_NEAR(glm::distance(s.m_vPathPointArray.front(), start.position()), 0.0f, 1e-6f);
        EXPECT_NEAR(glm::distance(s.m_vPathPointArray.back(), end.position()), 0.0f, 1e-6f);
    }
    // The index in the seed tells the strands apart.
    EXPECT_NE(strikes[0].m_vPathPointArray[3], strikes[1].m_vPathPointArray[3]);
    // Twice the distance between the points: 2 * 8.
    EXPECT_FLOAT_EQ(thunder.oLight->range, 16.0f);
}

TEST_F(SimpleTest, base_line_follows_an_end_only_past_the_move_threshold) {
    Thunder& thunder = add_bolt(2, 5);
    frames(1);

    // The checks below compare exactly, so even this tiny shift would show if the base line had
    // followed it.
    end.set_position({4.0f, 1.0f, 0.000005f});
    frames(1);
    EXPECT_EQ(simple.EndPos, cs::Vec3(4.0f, 1.0f, 0.0f));
    EXPECT_EQ((*thunder.oThunderStrikeArray)[0].m_vOriginPathPointArray.back(), cs::Vec3(4.0f, 1.0f, 0.0f));

    end.set_position({4.0f, 1.0f, 6.0f});
    frames(1);
    EXPECT_EQ(simple.EndPos, cs::Vec3(4.0f, 1.0f, 6.0f));
    EXPECT_EQ((*thunder.oThunderStrikeArray)[1].m_vOriginPathPointArray.back(), cs::Vec3(4.0f, 1.0f, 6.0f));
    // The points are now 8 apart along x and 6 along z, so 10 in all, and the range is twice that.
    EXPECT_FLOAT_EQ(thunder.oLight->range, 20.0f);
}

TEST_F(SimpleTest, no_amplitude_or_two_points_draw_straight_strands) {
    // With two points both are ends, which the noise leaves in place, whatever the amplitude.
    Thunder& thunder = add_bolt(3, 2);
    frames(5);
    for (const ThunderStrike& s : *thunder.oThunderStrikeArray)
        EXPECT_EQ(s.m_vPathPointArray, s.m_vOriginPathPointArray);

    // Six points have inner ones that could move, so now the zero amplitude alone keeps the
    // strands straight.
    thunder.iThunderNbSection = 6;
    simple.MovementAmplitude = 0.0f;
    frames(5);
    for (const ThunderStrike& s : *thunder.oThunderStrikeArray)
        EXPECT_EQ(s.m_vPathPointArray, s.m_vOriginPathPointArray);
}

TEST_F(SimpleTest, ends_at_one_point_give_zero_width_strands) {
    end.set_position(start.position());
    Thunder& thunder = add_bolt(2, 4);
    frames(2);
    // Vertices come in pairs, one for each side of the ribbon, so an equal pair means no width. A
    // chord of no length has no direction, and the comparison would also fail if that led to NaN.
    for (std::size_t v = 0; v < thunder.vertices.size(); v += 2)
        EXPECT_EQ(thunder.vertices[v], thunder.vertices[v + 1]);
    EXPECT_TRUE(failures().empty());
}

TEST_F(SimpleTest, frozen_time_freezes_the_strands) {
    Thunder& thunder = add_bolt(3, 8);
    frames(3);
    engine.time().time_scale = 0.0f;
    frames(1);
    // A copy, since the bolt's own vertices go on being rewritten.
    const std::vector<cs::Vec3> before = thunder.vertices;
    frames(10);
    EXPECT_EQ(thunder.vertices, before);
}

TEST_F(SimpleTest, light_control_flickers_between_four_and_five_also_when_frozen) {
    cs::SceneObject& lamp = engine.create_object("Lamp");
    lamp.add_component<cs::Light>();
    LightControl& control = lamp.add_component<LightControl>();
    engine.time().time_scale = 0.0f;
    // Outside the range 4 to 5, so the first frame counts as a change too and 50 frames can give
    // 50.
    float previous = -1.0f;
    int changes = 0;
    for (int i = 0; i < 50; ++i) {
        frames(1);
        EXPECT_GE(control.nRand, 4.0f);
        EXPECT_LE(control.nRand, 5.0f);
        EXPECT_EQ(lamp.get_component<cs::Light>()->intensity, control.nRand);
        if (control.nRand != previous) ++changes;
        previous = control.nRand;
    }
    EXPECT_EQ(changes, 50);
}

}  // namespace
}  // namespace effects_test
