#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/desktop/Gl.h"
#include "app/desktop/Shapes.h"
#include "platform/core/Math.h"

namespace cs {
class Engine;
class Component;
class Mesh;
class MeshRenderer;
}  // namespace cs

namespace cs::desktop {

// Draws the 3D world of the current scene through its main camera: the primitive shapes of
// mesh renderers in instanced batches (one draw per shape and pass), the meshes of mesh holders
// with their vertex colours, lit by the scene's lights, with distance fog. Buffers and lists
// are kept from frame to frame, so a running scene allocates nothing here.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void draw(const Engine& engine, int width, int height);

    // What the last frame drew: draw calls and objects.
    int draw_calls() const { return draw_calls_; }
    int drawn_objects() const { return drawn_objects_; }

private:
    struct Instance {
        Mat4 model;
        Color tint;
        Vec4 params;  // x: unlit, y: ribbon fade across v, z: additive
    };
    struct Batch {
        GLuint vao = 0;
        GLuint instance_buffer = 0;
        std::size_t capacity = 0;
        std::vector<Instance> instances;
    };
    struct ShapeMesh {
        GLuint vertex_buffer = 0, index_buffer = 0;
        GLsizei index_count = 0;
        Batch opaque, blended;
    };
    struct HeldMesh {
        std::weak_ptr<Component> owner;
        std::uint64_t version = 0;
        GLuint vao = 0, vertex_buffer = 0, index_buffer = 0;
        GLsizei index_count = 0;
        std::size_t vertex_capacity = 0, index_capacity = 0;
        std::uint64_t seen = 0;
    };
    struct HeldDraw {
        HeldMesh* mesh;
        Instance instance;
    };
    struct Lights;

    void gather(const Engine& engine);
    void add_renderer(const MeshRenderer& renderer, const Mat4& model);
    HeldMesh& held_mesh(const Component& filter, const Mesh& mesh);
    void upload(HeldMesh& held, const Mesh& mesh);
    void setup_lights(const Engine& engine);
    void draw_batch(const ShapeMesh& shape, Batch& batch);
    void draw_held(const HeldDraw& draw);
    void forget_unseen_meshes();

    GLuint program_ = 0;
    GLint u_view_proj_ = -1, u_eye_ = -1, u_fog_color_ = -1, u_fog_ = -1, u_ambient_sky_ = -1,
          u_ambient_ground_ = -1, u_dir_count_ = -1, u_dir_ = -1, u_dir_color_ = -1, u_point_count_ = -1,
          u_point_ = -1, u_point_color_ = -1;
    std::array<ShapeMesh, static_cast<std::size_t>(Shape::count)> shapes_;
    std::unordered_map<const Component*, HeldMesh> held_;
    std::vector<HeldDraw> held_opaque_, held_additive_;
    std::vector<float> scratch_vertices_;
    std::vector<GLuint> scratch_indices_;
    std::unique_ptr<Lights> lights_;
    std::uint64_t frame_ = 0;
    int draw_calls_ = 0;
    int drawn_objects_ = 0;
};

}  // namespace cs::desktop
