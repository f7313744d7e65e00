/*
 * Checks how a bolt turns strike paths into a ribbon mesh, using a generator whose points are
 * known beforehand. The fixture puts that generator on the bolt object first, and the bolt links
 * to it when it starts. The generator fills the shared strike array, the bolt makes two vertices
 * from each point, and the result goes to the mesh. Tests change a public field, step a frame and
 * read the arrays, because changes take effect during a frame. The last test needs no scene and
 * looks only at the class registry.
 */
#include <gtest/gtest.h>

#include "BoltScene.h"
#include "FixedGenerator.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace effects_test {
namespace {

class ThunderTest : public BoltScene {
protected:
    FixedGenerator& generator = bolt_object.add_component<FixedGenerator>();
};

// Allows a small error in each component, as the ribbon's corners are computed from directions.
void expect_vec(const cs::Vec3& got, const cs::Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST_F(ThunderTest, default_bolt_lays_out_strikes_one_after_another) {
    // Added directly and without counts, so that the bolt's own defaults apply: 10 strikes of 10
    // points.
    Thunder& thunder = bolt_object.add_component<Thunder>();
    frames(1);

    // 10 strikes * 10 points * 2 sides = 200 vertices, and 10 strikes * 9 segments * 6 indices =
    // 540.
    EXPECT_EQ(thunder.m_iNbVertexNeeded, 200);
    EXPECT_EQ(thunder.m_iNbTriangleNeeded, 540);
    // A segment joins the pair v, v + 1 to the next pair with the triangles (v, v + 1, v + 2) and
    // (v + 2, v + 1, v + 3).
    const std::vector<int> first{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
    EXPECT_EQ(std::vector<int>(thunder.oTriangles.begin(), thunder.oTriangles.begin() + 12), first);
    // Strike 0 takes 9 * 6 = 54 indices and the vertices 0 to 19, so strike 1 begins at index 54
    // with vertex 20. No triangle joins the two.
    const std::vector<int> second{20, 21, 22, 22, 21, 23};
    EXPECT_EQ(std::vector<int>(thunder.oTriangles.begin() + 54, thunder.oTriangles.begin() + 60), second);
    EXPECT_EQ(thunder.oTriangles.back(), 199);

    for (int s : {0, 9})
        for (int j = 0; j < 10; ++j) {
            // 20 vertices a strike and 2 a point: strike 9, point 9 gives 198, and v + 1 is then
            // the last vertex, 199.
            const auto v = static_cast<std::size_t>(20 * s + 2 * j);
            EXPECT_FLOAT_EQ(thunder.uv[v].x, static_cast<float>(j) / 9.0f);
            EXPECT_FLOAT_EQ(thunder.uv[v + 1].x, static_cast<float>(j) / 9.0f);
            EXPECT_EQ(thunder.uv[v].y, 0.0f);
            EXPECT_EQ(thunder.uv[v + 1].y, 1.0f);
        }

    // The mesh holds what the bolt built, and the bolt added its holder, renderer and light.
    const cs::Mesh& mesh = bolt_object.get_component<cs::MeshFilter>()->mesh();
    EXPECT_EQ(mesh.vertices, thunder.vertices);
    EXPECT_EQ(mesh.colors, thunder.colors);
    EXPECT_EQ(mesh.uv, thunder.uv);
    EXPECT_EQ(mesh.triangles, thunder.oTriangles);
    EXPECT_NE(bolt_object.get_component<cs::MeshRenderer>(), nullptr);
    EXPECT_NE(bolt_object.get_component<cs::Light>(), nullptr);
    EXPECT_EQ(thunder.oThunderGenerator.get(), &generator);
    EXPECT_EQ(generator.oThunder.get(), &thunder);
    // Both sides hold the same array, so points written by the generator reach the bolt without
    // being copied.
    EXPECT_EQ(generator.oThunderStrikeArray, thunder.oThunderStrikeArray);
}

TEST_F(ThunderTest, ribbon_faces_the_camera_with_its_half_width_each_side) {
    // Three points give a strike 6 vertices, so strike 1 starts at vertex 6 and ends with the pair
    // 10 and 11. The thickness is applied to each side, so 0.25 makes a ribbon 0.5 wide.
    Thunder& thunder = add_bolt(2, 3);
    thunder.fThunderThickness = 0.25f;
    frames(1);
    // Strike 1 runs from (0, 1, 0) to (0, 11, 0); seen from (0, 0, -10) its side is +x.
    expect_vec(thunder.vertices[6], {-0.25f, 1.0f, 0.0f});
    expect_vec(thunder.vertices[7], {0.25f, 1.0f, 0.0f});
    expect_vec(thunder.vertices[10], {-0.25f, 11.0f, 0.0f});
    expect_vec(thunder.vertices[11], {0.25f, 11.0f, 0.0f});
}

// Totals expected for 10 strikes, where `sections` counts points and not the gaps between them: 10
// * 2 * sections vertices and 10 * 6 * (sections - 1) indices. One point therefore gives 20
// vertices and no triangle.
struct PointCountCase {
    int sections;
    int vertices;
    int indices;
};

class ThunderPointCountTest : public ThunderTest, public ::testing::WithParamInterface<PointCountCase> {};

TEST_P(ThunderPointCountTest, small_point_counts) {
    const PointCountCase c = GetParam();
    Thunder& thunder = add_bolt(10, c.sections);
    frames(1);
    EXPECT_EQ(thunder.m_iNbVertexNeeded, c.vertices);
    EXPECT_EQ(thunder.m_iNbTriangleNeeded, c.indices);
    EXPECT_EQ(thunder.vertices.size(), static_cast<std::size_t>(c.vertices));
    EXPECT_EQ(thunder.oTriangles.size(), static_cast<std::size_t>(c.indices));
    // With one point there is no length to spread u over, and the value must still be 0 and not
    // NaN.
    EXPECT_EQ(thunder.uv[0].x, 0.0f);
    // Strikes of two points have 4 vertices and 6 indices, so strike 1 starts at index 6 with
    // vertex 4.
    if (c.sections == 2) {
        EXPECT_EQ(thunder.uv[2].x, 1.0f);
        EXPECT_EQ((std::vector<int>(thunder.oTriangles.begin() + 6, thunder.oTriangles.begin() + 12)),
                  (std::vector<int>{4, 5, 6, 6, 5, 7}));
    }
    EXPECT_TRUE(failures().empty());
}

INSTANTIATE_TEST_SUITE_P(Counts, ThunderPointCountTest,
                         ::testing::Values(PointCountCase{1, 20, 0}, PointCountCase{2, 40, 60}));

TEST_F(ThunderTest, changed_count_rebuilds_everything_on_the_next_frame) {
    Thunder& thunder = add_bolt();
    frames(3);
    // Three frames but one initialisation: while the counts stay the same, nothing is built again.
    EXPECT_EQ(generator.inits, 1);
    // Kept to tell a newly made array from the old one resized in place.
    const auto old_strikes = thunder.oThunderStrikeArray;

    thunder.iThunderNbSection = 5;
    frames(1);
    EXPECT_EQ(generator.inits, 2);
    EXPECT_NE(thunder.oThunderStrikeArray, old_strikes);
    // The generator must be given the new array as well, or it would go on writing points that the
    // bolt no longer reads.
    EXPECT_EQ(generator.oThunderStrikeArray, thunder.oThunderStrikeArray);
    for (const ThunderStrike& s : *thunder.oThunderStrikeArray) {
        EXPECT_EQ(s.m_iNbSection, 5);
        EXPECT_EQ(s.m_vPathPointArray.size(), 5u);
    }
    // 10 strikes * 5 points * 2 = 100 vertices, and 10 * 4 segments * 6 = 240 indices.
    EXPECT_EQ(thunder.m_iNbVertexNeeded, 100);
    EXPECT_EQ(thunder.m_iNbTriangleNeeded, 240);
    const cs::Mesh& mesh = *thunder.oMeshFromMeshFilter;
    EXPECT_EQ(mesh.vertices.size(), 100u);
    EXPECT_EQ(mesh.triangles.size(), 240u);
    EXPECT_FALSE(thunder.bUpdateAll);
    EXPECT_EQ(thunder.iOldThunderNbSection, 5);

    // 3 strikes * 5 points * 2 = 30 vertices, so the last index is 29.
    thunder.iThunderNBStrike = 3;
    frames(1);
    EXPECT_EQ(generator.inits, 3);
    EXPECT_EQ(thunder.m_iNbVertexNeeded, 30);
    EXPECT_EQ(thunder.oTriangles.back(), 29);
}

TEST_F(ThunderTest, colour_changes_below_the_threshold_are_ignored) {
    Thunder& thunder = add_bolt();
    frames(1);
    cs::Light& light = *thunder.oLight;
    EXPECT_EQ(light.color, cs::Color(1.0f));

    // 0.000007 on one channel: its square is below 1e-10.
    thunder.oThunderColor = {1.0f, 1.0f, 1.0f - 0.000007f, 1.0f};
    frames(1);
    EXPECT_EQ(thunder.colors[0], cs::Color(1.0f));
    EXPECT_EQ(light.color, cs::Color(1.0f));

    // Well past the threshold, so the colour has to reach the vertices, the mesh and the light. It
    // is also stored as the old colour, which later changes are measured against.
    thunder.oThunderColor = {0.5f, 0.6f, 1.0f, 1.0f};
    frames(1);
    for (const cs::Color& c : thunder.colors) EXPECT_EQ(c, thunder.oThunderColor);
    EXPECT_EQ(thunder.oMeshFromMeshFilter->colors.back(), thunder.oThunderColor);
    EXPECT_EQ(light.color, thunder.oThunderColor);
    EXPECT_EQ(thunder.oOldThunderColor, thunder.oThunderColor);
    EXPECT_FALSE(thunder.bUpdateColor);
}

TEST_F(ThunderTest, colours_and_uv_are_rewritten_only_when_flagged) {
    Thunder& thunder = add_bolt();
    frames(1);
    // Values the bolt would not write itself, so if they survive a frame, the arrays were left
    // alone.
    thunder.colors[0] = cs::Color(0.0f);
    thunder.uv[0] = cs::Vec2(7.0f);
    frames(1);
    EXPECT_EQ(thunder.colors[0], cs::Color(0.0f));
    EXPECT_EQ(thunder.uv[0], cs::Vec2(7.0f));

    // Raising the flag by hand forces one rewrite, after which the bolt lowers it again.
    thunder.bUpdateUV = true;
    frames(1);
    EXPECT_EQ(thunder.uv[0], cs::Vec2(0.0f));
    EXPECT_FALSE(thunder.bUpdateUV);
}

TEST_F(ThunderTest, a_strike_keeps_its_own_thickness_until_set_back_to_minus_one) {
    Thunder& thunder = add_bolt(2, 2);
    frames(1);
    (*thunder.oThunderStrikeArray)[1].m_fParticularThicknees = 2.0f;
    frames(1);
    // Strike 0 follows the bolt's thickness of 0.5 while strike 1, starting at vertex 4, uses its
    // own 2.0.
    expect_vec(thunder.vertices[0], {-0.5f, 0.0f, 0.0f});
    expect_vec(thunder.vertices[4], {-2.0f, 1.0f, 0.0f});
    expect_vec(thunder.vertices[5], {2.0f, 1.0f, 0.0f});

    // -1 hands strike 1 back to the bolt, so both strikes now take the new thickness of 1.0.
    thunder.fThunderThickness = 1.0f;
    (*thunder.oThunderStrikeArray)[1].m_fParticularThicknees = -1.0f;
    frames(1);
    expect_vec(thunder.vertices[1], {1.0f, 0.0f, 0.0f});
    expect_vec(thunder.vertices[4], {-1.0f, 1.0f, 0.0f});
    EXPECT_EQ(thunder.fOldThunderThickness, 1.0f);
}

TEST_F(ThunderTest, strike_in_line_with_the_camera_or_with_equal_ends_has_zero_width) {
    // From the camera's own position straight away from it: the camera is on the chord's line.
    generator.start = {0.0f, 0.0f, 0.0f};
    generator.end = {0.0f, 0.0f, 10.0f};
    Thunder& thunder = add_bolt(1, 3);
    frames(1);
    // Seen end on, a strike has no sideways direction, so both vertices of a pair fall on the path
    // point. Exact equality would also fail on NaN.
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(thunder.vertices[static_cast<std::size_t>(2 * j)],
                  thunder.vertices[static_cast<std::size_t>(2 * j + 1)]);

    // Equal ends leave the chord without a direction. Strike 0 has no shift along y, so all its
    // points lie at the origin.
    generator.end = generator.start;
    frames(1);
    expect_vec(thunder.vertices[0], {0.0f, 0.0f, 0.0f});
    expect_vec(thunder.vertices[5], {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(failures().empty());
}

TEST_F(ThunderTest, bolt_object_ends_at_the_world_origin) {
    cs::SceneObject& parent = engine.create_object("Group");
    // The parent is moved and scaled unevenly and the bolt object is moved and rotated too. The
    // vertices are already in world coordinates, so any transform left over would displace them a
    // second time.
    parent.set_position({3.0f, 4.0f, 5.0f});
    parent.set_local_scale({2.0f, 2.0f, 4.0f});
    bolt_object.set_parent(&parent);
    bolt_object.set_local_position({5.0f, 6.0f, 7.0f});
    bolt_object.set_local_rotation(cs::quat_from_euler({10.0f, 20.0f, 30.0f}));
    add_bolt();
    frames(1);
    const cs::Mat4 world = bolt_object.local_to_world();
    // Compares with the identity matrix, column c and row r.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(world[c][r], c == r ? 1.0f : 0.0f, 1e-5f) << c << "," << r;
}

TEST_F(ThunderTest, missing_camera_is_logged_not_fatal) {
    // An inactive camera no longer counts as the main one. Two frames are then stepped to show
    // that the run carries on after the failure.
    camera.set_active(false);
    add_bolt();
    frames(2);
    ASSERT_FALSE(failures().empty());
    EXPECT_NE(failures().front().find("no main camera"), std::string::npos) << failures().front();
}

TEST(ThunderRegistry, generator_base_is_abstract_and_its_fields_reach_subclasses) {
    const cs::ClassInfo* base = cs::Registry::instance().find("ThunderGenerator");
    ASSERT_NE(base, nullptr);
    // Without a create function the registry cannot make an object of this class, while both
    // subclasses below must have one.
    EXPECT_FALSE(base->create);
    for (const char* sub : {"ThunderGeneratorFall", "ThunderGeneratorSimple"}) {
        const cs::ClassInfo* info = cs::Registry::instance().find(sub);
        ASSERT_NE(info, nullptr) << sub;
        // The field belongs to the base class, so the lookup has to go through the inheritance
        // link.
        EXPECT_NE(info->field("oThunder"), nullptr) << sub;
        EXPECT_TRUE(info->create) << sub;
    }
}

}  // namespace
}  // namespace effects_test
