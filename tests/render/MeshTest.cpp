/*
 * Checks how a mesh stores its buffers, what the built-in primitives contain, and which primitive
 * and material names a file may use. The name checks return nothing for an accepted value and an
 * error for a refused one, so EXPECT_FALSE on a check means the value passed.
 */
#include <gtest/gtest.h>

#include "platform/core/Registry.h"
#include "platform/core/Value.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace cs {
namespace {

TEST(Mesh, handing_over_a_buffer_of_the_same_size_reuses_the_mesh_storage) {
    Mesh mesh;
    std::vector<Vec3> buffer(50, Vec3(1.0f));
    mesh.set_vertices(buffer);
    const Vec3* storage = mesh.vertices.data();
    const auto version = mesh.version;
    buffer[3] = Vec3(7.0f);
    mesh.set_vertices(buffer);
    EXPECT_EQ(mesh.vertices.data(), storage);
    EXPECT_EQ(mesh.vertices[3], Vec3(7.0f));
    // The storage address stays the same, so only the version tells that the contents changed.
    EXPECT_GT(mesh.version, version);

    mesh.clear();
    EXPECT_TRUE(mesh.vertices.empty());
    mesh.set_vertices(std::vector<Vec3>(20));
    // clear() keeps the capacity, and 20 vertices fit in the room for 50. The temporary has to be
    // copied in: taking over its buffer would change the address.
    EXPECT_EQ(mesh.vertices.data(), storage);
}

TEST(Mesh, primitives_have_in_range_triangles) {
    struct Case {
        const char* name;
        std::size_t vertices;
        std::size_t indices;
    };
    // A box has 6 faces of 4 vertices and 2 triangles each: 24 and 6 * 2 * 3 = 36. The grid's 81
    // is 9 * 9 vertices, giving 8 * 8 cells of 6 indices, 384.
    for (const Case& c : {Case{"plane", 4, 6}, Case{"box", 24, 36}, Case{"grid", 81, 384}}) {
        const Mesh m = Mesh::primitive(c.name);
        EXPECT_EQ(m.vertices.size(), c.vertices) << c.name;
        EXPECT_EQ(m.colors.size(), c.vertices) << c.name;
        EXPECT_EQ(m.uv.size(), c.vertices) << c.name;
        EXPECT_EQ(m.triangles.size(), c.indices) << c.name;
        // The cast turns a negative index into a huge number, so this one comparison catches both
        // ends of the range.
        for (int i : m.triangles) EXPECT_LT(static_cast<std::size_t>(i), c.vertices) << c.name;
        // The corner of a unit cube is sqrt(0.75), about 0.866, from its centre.
        for (const Vec3& v : m.vertices) EXPECT_LE(glm::length(v), 0.87f) << c.name;
    }
}

TEST(MeshFilter, starts_as_its_primitive_and_a_file_may_name_only_known_ones) {
    MeshFilter filter;
    filter.primitive = "grid";
    EXPECT_EQ(filter.mesh().vertices.size(), 81u);
    MeshFilter empty;
    EXPECT_TRUE(empty.mesh().vertices.empty());

    const FieldInfo* primitive = Registry::instance().find("MeshFilter")->field("primitive");
    ASSERT_NE(primitive, nullptr);
    EXPECT_FALSE(primitive->check(Value("plane")));
    EXPECT_FALSE(primitive->check(Value("")));
    const auto error = primitive->check(Value("gird"));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("unknown primitive \"gird\""), std::string::npos) << *error;
}

TEST(Material, a_file_may_name_only_known_materials) {
    using Codec = FieldCodec<Material>;
    EXPECT_FALSE(Codec::check(Value("lightning")));
    EXPECT_FALSE(Codec::check(Value()));
    ASSERT_TRUE(Codec::check(Value("lightnin")));
    EXPECT_TRUE(Codec::check(Value(3.0)));
    const FieldInfo* material = Registry::instance().find("MeshRenderer")->field("material");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->kind, "material");
}

}  // namespace
}  // namespace cs
