#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/Gl.h"
#include "app/desktop/Shapes.h"
#include "platform/core/Math.h"

namespace cs {
class World;
class Component;
class Mesh;
class MeshRenderer;
class LineRenderer;
class Environment;
}  // namespace cs

namespace cs::desktop {

// Pixels of a view, x and y from the bottom left, ends excluded.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    // The pixels in both; the smallest rectangle holding both.
    PixelRect within(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    PixelRect joined(const PixelRect& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Draws the 3D world of the current scene through its main camera: a sky and distance fog from
// the scene's Environment, the primitive shapes of mesh renderers in instanced batches (one
// draw per shape and pass), the meshes of mesh holders with their vertex colours, lit by the
// scene's lights, and line renderers as camera-facing unlit quads (one draw per pass). The
// development view adds the frame's debug lines. Buffers and lists are kept from frame to
// frame, so a running scene allocates nothing here.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // `open`: the only pixels that show (what opaque UI leaves open); empty for all of them.
    void draw(const World& engine, int width, int height, PixelRect open = {}) {
        view(engine, width, height, true, open);
    }

    // A frame the view is hidden (under a menu's backdrop): nothing is drawn, but the scene is
    // read as a drawn frame reads it (the draw list takes in what moved, the poses are worked
    // out), so that play goes on exactly as when it is drawn.
    void skip(const World& engine) { view(engine, 1, 1, false, {}); }

    // The development view: debug lines drawn over the world. Off unless switched on.
    void set_debug_view(bool on) { debug_view_ = on; }
    bool debug_view() const { return debug_view_; }

    // Compiles one of the programs not compiled yet; false once all are. A program is otherwise
    // compiled the first time a frame needs it: the front-end calls this on frames the view is
    // hidden (the splash, the menus), so that the first frame compiles none of them. (The
    // software renderer still builds a program's machine code for each state it is first
    // drawn in, at that draw.)
    bool warm_up();

    // What the last frame drew: draw calls, objects and triangles (the sky's one included).
    int draw_calls() const { return draw_calls_; }
    int drawn_objects() const { return drawn_objects_; }
    // Shapes of the last frame left out because they lie wholly outside the view.
    int culled_objects() const { return culled_objects_; }
    long long triangles() const { return triangles_; }

private:
    static constexpr std::size_t pattern_count = 3;  // building, crossing, kerb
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
        bool closed = false;  // only its outside can be seen, so its inward faces are culled
        // `both_faces`: opaque instances drawn without culling: those the eye may see from the
        // inside (it is in them or close enough for the near plane to cut them open) and those a
        // negative scale turns inside out.
        // [1]: the instances a point light reaches, drawn by the program that adds them per pixel.
        // `patterned`: opaque instances of a patterned material, [pattern - 1][near points + 2 *
        // both faces]: one program per pattern, so a pixel pays only for its own.
        Batch opaque[2], both_faces[2], blended[2], patterned[pattern_count][4];
        std::array<Batch*, 6 + 4 * pattern_count> batches() {
            std::array<Batch*, 6 + 4 * pattern_count> all{&opaque[0],     &opaque[1],  &both_faces[0],
                                                          &both_faces[1], &blended[0], &blended[1]};
            for (std::size_t p = 0; p < pattern_count; ++p)
                for (std::size_t k = 0; k < 4; ++k) all[6 + 4 * p + k] = &patterned[p][k];
            return all;
        }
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
    // Unlit world-space vertices streamed each frame: line quads or debug lines.
    struct LineBatch {
        GLuint vao = 0, buffer = 0;
        std::size_t capacity = 0;
        std::vector<float> vertices;
    };
    struct Look {
        Vec3 sky_top, sky_horizon, fog_color;
        float fog_start, fog_end;
        Vec3 ambient, ground_ambient;
    };
    struct Lights;
    // Where the view is seen from, for choices made per instance.
    struct Sight {
        Vec3 eye;
        float near_plane;
        float pixels;    // screen pixels a metre spans one metre from the eye
        Vec4 planes[6];  // the view's sides, near and far: inside where dot(xyz, p) + w >= 0
        bool cull;       // false when the view is not drawn: every instance is taken
        Mat4 view_proj;
        int width, height;  // the view's pixels
    };

    // A program that draws the world, with the places of the uniforms every frame sets, and its
    // sources until it is compiled.
    struct WorldProgram {
        std::string name, vertex, fragment;
        GLuint id = 0;
        GLint view_proj = -1, eye = -1, fog_color = -1, fog = -1, ambient_sky = -1, ambient_ground = -1, dir_count = -1,
              dir = -1, dir_color = -1, point_count = -1, point = -1, point_color = -1;
    };

    static void define_program(WorldProgram& p, const char* name, const std::string& vertex,
                               const std::string& fragment);
    static const WorldProgram& ready(WorldProgram& p);
    std::array<WorldProgram*, 4 + 2 * 3> world_programs();
    bool patterned_this_frame(std::size_t pattern, int near_points) const;
    void use_sky_program();
    void set_frame_uniforms(WorldProgram& program, const Mat4& view_proj, const Vec3& eye, float fog_start,
                            float fog_end);
    void view(const World& engine, int width, int height, bool drawn, PixelRect open);
    void scissor(const PixelRect& r) const;
    void set_programs_for_frame(const Mat4& view_proj, const Vec3& eye, float far_plane);
    void draw_opaque_pass();
    void draw_blended_pass();
    void gather(const World& engine, const Sight& sight);
    void take_look(const Environment* environment);
    void add_renderer(const MeshRenderer& renderer, const Mat4& model, const Sight& sight);
    void add_line(const LineRenderer& line, const Vec3& eye);
    void add_debug_lines(const World& engine);
    void draw_sky(const Mat4& view_proj);
    void draw_lines(LineBatch& batch, GLenum mode);
    HeldMesh& held_mesh(const Component& filter, const Mesh& mesh);
    void upload(HeldMesh& held, const Mesh& mesh);
    void setup_lights(const World& engine);
    void draw_batch(const ShapeMesh& shape, Batch& batch, bool upload = true);
    bool reached_by_point_light(const Vec3& centre, float reach) const;
    void draw_opaque_shapes(int near_points);
    void draw_patterned_shapes(int near_points);
    void draw_lit_batch(const ShapeMesh& shape, Batch& batch, const WorldProgram& lit, const WorldProgram& plain);
    PixelRect light_bounds(const Vec4& light, const Sight& sight) const;
    void draw_held(const HeldDraw& draw);
    void forget_unseen_meshes();

    GLuint sky_program_ = 0, sky_vao_ = 0;
    GLint u_sky_inverse_ = -1, u_sky_top_ = -1, u_sky_horizon_ = -1;
    // Shapes and lines (lit per vertex), with the point lights per pixel, held meshes, and the
    // additive held meshes (the lightning).
    WorldProgram shape_program_, shape_points_program_, mesh_program_, additive_program_;
    // Shapes of each patterned material, without and with the point lights.
    WorldProgram pattern_programs_[pattern_count][2];
    // Each shape in full, then its coarse form for instances that cover a few pixels.
    static constexpr std::size_t shape_count = static_cast<std::size_t>(Shape::count);
    std::array<ShapeMesh, 2 * shape_count> shapes_;
    std::unordered_map<const Component*, HeldMesh> held_;
    std::vector<HeldDraw> held_opaque_, held_additive_;
    std::vector<float> scratch_vertices_;
    std::vector<GLuint> scratch_indices_;
    LineBatch lines_opaque_, lines_blended_, debug_lines_;
    std::unique_ptr<Lights> lights_;
    // Where in the view the point lights can reach: outside it the batches they reach are drawn
    // by the plain programs, which give the same pixels there for much less.
    PixelRect lit_rect_;
    PixelRect clip_;  // the pixels drawn this frame: all of the view, or what the UI leaves open
    int view_width_ = 0, view_height_ = 0;
    Look look_{};
    bool look_taken_ = false;
    bool debug_view_ = false;
    std::uint64_t frame_ = 0;
    int draw_calls_ = 0;
    int drawn_objects_ = 0;
    int culled_objects_ = 0;
    long long triangles_ = 0;
};

}  // namespace cs::desktop
