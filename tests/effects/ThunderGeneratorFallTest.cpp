/*
 * Runs a bolt that branches from a start point down to a target mesh, and checks the tree of
 * strikes, the vertices chosen as ends and the movement added each frame. The fixture gives the
 * generator its start and target first; a test then adds the bolt and steps a frame, which builds
 * the tree. Slot i of the leaf array describes strike i of the bolt, so the two are compared by
 * index. Some tests replace the generator's vertices after that first frame, to control which ends
 * can be chosen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoltScene.h"
#include "effects/ThunderGeneratorFall.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"

namespace effects_test {
namespace {

using Leaf = ThunderGeneratorFall::ThunderLeafData;

class FallTest : public BoltScene {
protected:
    // Members are set up in this order after the base scene, so `bolt_object` already exists, and
    // the generator is on it before a test adds the bolt.
    ThunderGeneratorFall& fall = bolt_object.add_component<ThunderGeneratorFall>();
    cs::SceneObject& start = add_point("Start", {0.0f, 20.0f, 0.0f});
    cs::SceneObject& target = add_target("Target", grid(10));

    FallTest() {
        fall.StartPoint = start.ref();
        fall.TargetMesh = target.ref();
    }

    // n x n vertices one unit apart on the ground, from the origin along +x and +z.
    static std::vector<cs::Vec3> grid(int n) {
        std::vector<cs::Vec3> out;
        for (int x = 0; x < n; ++x)
            for (int z = 0; z < n; ++z) out.emplace_back(static_cast<float>(x), 0.0f, static_cast<float>(z));
        return out;
    }

    // Returns copies in slot order, so that ends taken at different frames can be compared.
    std::vector<cs::Vec3> ends() const {
        std::vector<cs::Vec3> out;
        for (const auto& leaf : fall.oThunderLeafArray) out.push_back(leaf->ThunderEnd);
        return out;
    }
};

// The tree expected for one strike count. Position i in `depths` is the depth of the node in slot
// i.
struct TreeCase {
    int strikes;
    std::vector<int> depths;
    std::string children;  // "a:b-c" per node with children, in slot order
};

// Writes the tree as text: a root with slots 1 and 2 below it, where slot 1 has children 3 and 4,
// gives "0:1-2; 1:3-4". Nodes without children are left out, so a single strike gives an empty
// string. Only the first and last child are written, so the inner loop checks that those between
// are consecutive and point back to their parent.
std::string describe_children(const ThunderGeneratorFall& fall) {
    std::string out;
    for (std::size_t i = 0; i < fall.oThunderLeafArray.size(); ++i) {
        const Leaf& leaf = *fall.oThunderLeafArray[i];
        if (leaf.oChildren.empty()) continue;
        // Children are held as pointers, so the slot is found by comparing addresses. A pointer
        // that is not in the array gives 999, which then shows in the text.
        auto slot_of = [&](const Leaf* l) {
            for (std::size_t k = 0; k < fall.oThunderLeafArray.size(); ++k)
                if (fall.oThunderLeafArray[k].get() == l) return k;
            return std::size_t{999};
        };
        const std::size_t first = slot_of(leaf.oChildren.front());
        const std::size_t last = slot_of(leaf.oChildren.back());
        for (std::size_t k = 0; k < leaf.oChildren.size(); ++k) {
            EXPECT_EQ(slot_of(leaf.oChildren[k]), first + k) << "children of a node are consecutive slots";
            EXPECT_EQ(leaf.oChildren[k]->oParent, &leaf);
        }
        if (!out.empty()) out += "; ";
        out += std::to_string(i) + ":" + std::to_string(first) + (first == last ? "" : "-" + std::to_string(last));
    }
    return out;
}

class FallTreeTest : public FallTest, public ::testing::WithParamInterface<TreeCase> {};

// One node exists for each strike, so the strike count limits the tree's size, and the root in
// slot 0 is the one node whose parent is checked to be null.
TEST_P(FallTreeTest, tree_grows_level_by_level_up_to_the_strike_count) {
    const TreeCase& c = GetParam();
    add_bolt(c.strikes, 4);
    frames(1);
    ASSERT_EQ(fall.oThunderLeafArray.size(), static_cast<std::size_t>(c.strikes));
    EXPECT_EQ(fall.iNbTotalLeaf, c.strikes);
    EXPECT_EQ(fall.oThunderLeafRoot, fall.oThunderLeafArray[0].get());
    EXPECT_EQ(fall.oThunderLeafRoot->oParent, nullptr);
    std::vector<int> depths;
    for (const auto& leaf : fall.oThunderLeafArray) depths.push_back(leaf->iDepth);
    EXPECT_EQ(depths, c.depths);
    EXPECT_EQ(describe_children(fall), c.children);
}

// In these cases a node at depth d takes 2(d + 1) children until the strikes run out. With 20
// strikes the root takes 2, slots 1 and 2 take 4 each, slot 3 takes 6 (11 to 16) and slot 4 gets
// the remaining 3 (17 to 19).
INSTANTIATE_TEST_SUITE_P(Shapes, FallTreeTest,
                         ::testing::Values(TreeCase{1, {0}, ""}, TreeCase{2, {0, 1}, "0:1"},
                                           TreeCase{3, {0, 1, 1}, "0:1-2"},
                                           TreeCase{5, {0, 1, 1, 2, 2}, "0:1-2; 1:3-4"},
                                           TreeCase{10, {0, 1, 1, 2, 2, 2, 2, 2, 2, 2}, "0:1-2; 1:3-6; 2:7-9"},
                                           TreeCase{20,
                                                    {0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3},
                                                    "0:1-2; 1:3-6; 2:7-10; 3:11-16; 4:17-19"}));

TEST_F(FallTest, strikes_thin_with_depth_and_children_leave_part_way_along_their_parent) {
    Thunder& thunder = add_bolt(10, 2);
    thunder.fThunderThickness = 0.6f;
    fall.ThunderTreeLeafPosition = 1.5f;
    frames(1);
    const std::vector<ThunderStrike>& strikes = *thunder.oThunderStrikeArray;
    // The thickness is the bolt's divided by depth + 1: 0.6 for the root, 0.3 at depth 1 and 0.2
    // at depth 2.
    EXPECT_FLOAT_EQ(strikes[0].m_fParticularThicknees, 0.6f);
    for (int s : {1, 2}) EXPECT_FLOAT_EQ(strikes[static_cast<std::size_t>(s)].m_fParticularThicknees, 0.3f);
    for (int s = 3; s < 10; ++s) EXPECT_FLOAT_EQ(strikes[static_cast<std::size_t>(s)].m_fParticularThicknees, 0.2f);

    // Two points: straight strikes from each node's start to its end, untouched by the noise.
    for (std::size_t i = 0; i < 10; ++i) {
        const Leaf& leaf = *fall.oThunderLeafArray[i];
        EXPECT_EQ(strikes[i].m_vPathPointArray[0], leaf.ThunderStart);
        EXPECT_EQ(strikes[i].m_vPathPointArray[1], leaf.ThunderEnd);
        if (leaf.oParent) {
            const Leaf& p = *leaf.oParent;
            // 1.5 lies beyond the parent's end, so this also shows that the position is not
            // clamped to 1: a parent from y 20 down to y 0 puts its children's start at y -10.
            const cs::Vec3 want = p.ThunderStart + (p.ThunderEnd - p.ThunderStart) * 1.5f;
            EXPECT_NEAR(glm::distance(leaf.ThunderStart, want), 0.0f, 1e-4f);
        }
    }
    EXPECT_EQ(fall.oThunderLeafRoot->ThunderStart, start.position());
    // The range is measured between the two objects, not to the vertex the root strike ended on.
    EXPECT_FLOAT_EQ(thunder.oLight->range, 2.0f * glm::distance(start.position(), target.position()));
}

TEST_F(FallTest, ends_lie_on_target_vertices_under_its_transform) {
    target.set_position({100.0f, 0.0f, 0.0f});
    target.set_local_scale({2.0f, 1.0f, 2.0f});
    add_bolt(10, 5);
    frames(1);
    for (const cs::Vec3& end : ends()) {
        // Undoes the target's shift and scale: an end at world x 106 goes back to (106 - 100) / 2
        // = 3. The grid's vertices have whole coordinates from 0 to 9, so anything else did not
        // come from a vertex.
        const cs::Vec3 local = (end - cs::Vec3(100.0f, 0.0f, 0.0f)) / cs::Vec3(2.0f, 1.0f, 2.0f);
        EXPECT_EQ(local.y, 0.0f);
        EXPECT_FLOAT_EQ(local.x, std::round(local.x));
        EXPECT_FLOAT_EQ(local.z, std::round(local.z));
        EXPECT_GE(local.x, 0.0f);
        EXPECT_LE(local.x, 9.0f);
    }
}

// The end choice is the nearest of 1 + ThunderTreeConcentrate draws from the run's generator,
// the earlier draw winning a tie: replayed here on a copy of the generator.
TEST_F(FallTest, end_choice_is_the_nearest_of_its_draws) {
    add_bolt(1, 2);
    frames(1);
    // Many vertices at equal distances, so that ties happen.
    fall.MeshVertices = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 3}, {2, 0, 0}, {0, -2, 0}, {0, 0, 5}};
    fall.MeshLocalSpaceTransform = cs::Mat4(1.0f);
    const cs::Vec3 p{0.0f, 0.0f, 0.0f};
    // -2 and 0 both mean a single draw, since the loop below then does not run.
    for (int concentrate : {-2, 0, 1, 5, 40}) {
        fall.ThunderTreeConcentrate = concentrate;
        for (int trial = 0; trial < 50; ++trial) {
            // A copy, so the replay leaves the engine's generator where it is and the call under
            // test draws the same numbers.
            cs::Random replay = engine.random();
            int want = replay.range(0, 7);
            for (int d = 0; d < concentrate; ++d) {
                const int c = replay.range(0, 7);
                // Strictly nearer, so a tie keeps the earlier draw: indices 0, 1 and 2 are all at
                // distance 1, and whichever came first stays.
                if (glm::length(fall.MeshVertices[static_cast<std::size_t>(c)]) <
                    glm::length(fall.MeshVertices[static_cast<std::size_t>(want)]))
                    want = c;
            }
            ASSERT_EQ(fall.GetRandomIndexOfVertexNearPosition(p), want) << concentrate;
            // The call drew exactly as often as the replay.
            EXPECT_EQ(engine.random().range(0, 1 << 30), replay.range(0, 1 << 30));
        }
    }
}

// Compares a single draw with the nearest of 1 + 8 draws. Each mean is taken over 400 choices, so
// that one lucky draw does not decide the result.
TEST_F(FallTest, higher_concentrate_lands_nearer_the_start) {
    add_bolt(1, 2);
    frames(1);
    fall.MeshVertices = grid(30);
    const cs::Vec3 corner{0.0f, 0.0f, 0.0f};
    auto mean_distance = [&](int concentrate) {
        fall.ThunderTreeConcentrate = concentrate;
        float sum = 0.0f;
        for (int i = 0; i < 400; ++i)
            sum += glm::length(
                fall.MeshVertices[static_cast<std::size_t>(fall.GetRandomIndexOfVertexNearPosition(corner))]);
        return sum / 400.0f;
    };
    EXPECT_GT(mean_distance(0), 2.0f * mean_distance(8));
}

TEST_F(FallTest, one_end_is_rechosen_every_three_hundredths_of_a_second) {
    add_bolt(1, 3);
    frames(1);
    fall.MeshVertices = grid(30);  // enough vertices that a new choice shows
    // With no extra draws the choice is not pulled toward the start, where ends would crowd
    // together and repeat more often.
    fall.ThunderTreeConcentrate = 0;
    int changes = 0;
    cs::Vec3 last = ends()[0];
    for (int frame = 0; frame < 60; ++frame) {
        frames(1);
        // Compares with the frame before, so several new choices within one frame would count
        // once.
        if (ends()[0] != last) ++changes;
        last = ends()[0];
    }
    // A second holds 33 refreshes, at most one per frame; a few land on the same vertex.
    EXPECT_GT(changes, 25);
}

TEST_F(FallTest, inner_points_wiggle_within_a_quarter_amplitude_and_the_ends_stay) {
    Thunder& thunder = add_bolt(10, 9);
    fall.MovementAmplitude = 2.0f;
    frames(1);
    // Paths that did not move at all would satisfy the bounds in the loop, so the largest shift
    // seen is kept and must exceed a small minimum.
    float largest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        frames(1);
        for (const ThunderStrike& s : *thunder.oThunderStrikeArray) {
            EXPECT_EQ(s.m_vPathPointArray.front(), s.m_vOriginPathPointArray.front());
            EXPECT_EQ(s.m_vPathPointArray.back(), s.m_vOriginPathPointArray.back());
            for (std::size_t j = 0; j < 9; ++j) {
                const cs::Vec3 d = glm::abs(s.m_vPathPointArray[j] - s.m_vOriginPathPointArray[j]);
                // The weight is 0 at both ends and rises to 0.5 at the middle point. With noise of
                // at most 0.5 and an amplitude of 2, the limit is 0.5 * 2 * 0.125 = 0.125 at j = 1
                // and 0.5 at j = 4, a quarter of the amplitude.
                const float w = 0.5f - std::abs(static_cast<float>(j) / 8.0f - 0.5f);
                EXPECT_LE(std::max({d.x, d.y, d.z}), 0.5f * 2.0f * w + 1e-5f);
                largest = std::max({largest, d.x, d.y, d.z});
            }
        }
        const float light = thunder.oLight->intensity;
        // The flicker may take the intensity below zero.
        EXPECT_GE(light, -1.0f);
        EXPECT_LE(light, 2.0f);
    }
    EXPECT_GT(largest, 0.05f);
}

TEST_F(FallTest, frozen_time_freezes_the_jitter_and_the_end_refresh) {
    Thunder& thunder = add_bolt(10, 6);
    frames(5);
    engine.time().time_scale = 0.0f;
    // One frame passes with time stopped before the values are taken, so that both sides of the
    // comparison belong to frozen time.
    frames(1);
    // Copied, because a reference would follow the live array and compare it with itself.
    const std::vector<ThunderStrike> before = *thunder.oThunderStrikeArray;
    const std::vector<cs::Vec3> ends_before = ends();
    const float light = thunder.oLight->intensity;
    frames(30);
    for (std::size_t s = 0; s < before.size(); ++s)
        EXPECT_EQ((*thunder.oThunderStrikeArray)[s].m_vPathPointArray, before[s].m_vPathPointArray);
    EXPECT_EQ(ends(), ends_before);
    EXPECT_EQ(thunder.oLight->intensity, light);

    // Letting time run again shows that the ends stood still because of the time scale and not
    // because the refresh had ended.
    engine.time().time_scale = 1.0f;
    frames(5);
    EXPECT_NE(ends(), ends_before);
}

// Without movement the noise adds nothing, and the light stays at the level it otherwise flickers
// around: 3.0 gives 1.5.
TEST_F(FallTest, zero_speed_keeps_the_light_at_half_intensity) {
    Thunder& thunder = add_bolt();
    thunder.fLightIntensity = 3.0f;
    fall.MovementSpeed = 0.0f;
    frames(3);
    EXPECT_FLOAT_EQ(thunder.oLight->intensity, 1.5f);
}

TEST_F(FallTest, reinitialising_replaces_the_tree_and_adds_a_refresh_routine) {
    Thunder& thunder = add_bolt(10, 4);
    frames(2);
    // A new count on a running bolt makes the next frame build again. The ten old nodes must be
    // gone by then, or the array would hold more than 5 and the children would sit in other slots.
    thunder.iThunderNBStrike = 5;
    frames(1);
    EXPECT_EQ(fall.oThunderLeafArray.size(), 5u);
    EXPECT_EQ(fall.iNbTotalLeaf, 5);
    EXPECT_EQ(describe_children(fall), "0:1-2; 1:3-4");
    EXPECT_EQ(thunder.oThunderStrikeArray->size(), 5u);
    // Gives the refresh time to run on the smaller tree, where a failure would be logged.
    frames(10);
    EXPECT_TRUE(failures().empty());
}

TEST_F(FallTest, target_without_vertices_is_logged) {
    // Emptied before the bolt is added, because the first frame is when the generator takes the
    // vertices over.
    target.get_component<cs::MeshFilter>()->mesh().vertices.clear();
    add_bolt();
    frames(2);
    // Stops the test if nothing was logged, since `front()` on an empty list is undefined.
    ASSERT_FALSE(failures().empty());
    EXPECT_NE(failures().front().find("has no vertices"), std::string::npos) << failures().front();
}

}  // namespace
}  // namespace effects_test
