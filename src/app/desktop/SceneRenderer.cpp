#include "app/desktop/SceneRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/DrawList.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace cs::desktop {

namespace {

constexpr int max_directional = 4;
constexpr int max_point = 8;
constexpr int floats_per_vertex = 9;        // position 3, colour 4, uv 2
constexpr int floats_per_shape_vertex = 6;  // position 3, normal 3

// Attribute locations, shared by the shaders and the vertex arrays.
enum : GLuint { a_position = 0, a_color = 1, a_uv = 2, a_model = 3, a_tint = 7, a_params = 8, a_normal = 9 };

// The sky behind everything: one triangle over the whole view at the far plane, coloured by how
// far above the horizon each pixel looks. It is drawn after the opaque geometry, behind the depth
// test, so that only the pixels the city leaves open pay for it. The ray from the near plane to
// the far one runs linearly across the screen, so the corners' rays, interpolated, give every
// pixel its own; a pixel only normalizes it.
const char* sky_vertex_body = R"(
uniform mat4 u_inverse_view_proj;
out vec3 v_ray;
void main() {
    vec2 ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 near_point = u_inverse_view_proj * vec4(ndc, -1.0, 1.0);
    vec4 far_point = u_inverse_view_proj * vec4(ndc, 1.0, 1.0);
    v_ray = far_point.xyz / far_point.w - near_point.xyz / near_point.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* sky_fragment_body = R"(
in vec3 v_ray;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
out vec4 o_color;
void main() {
    float up = v_ray.y * inversesqrt(dot(v_ray, v_ray));
    // Flat at the horizon, so that no seam shows where the sky meets the fog.
    vec3 sky = mix(u_sky_horizon, u_sky_top, smoothstep(0.0, 0.5, up));
    // A far skyline in the haze, a block every 1.5 degrees round the horizon, and the hazy
    // ground under it: the world ends at a horizon, not at the edge of the ground.
    float block = floor(atan(v_ray.z, v_ray.x) * 38.0);
    float tall = 0.012 + 0.05 * fract(sin(block * 12.9898) * 43758.5453) * step(0.3, fract(block * 0.618));
    sky = mix(sky, u_sky_horizon * 0.86, step(up, tall));
    o_color = vec4(mix(sky, u_sky_horizon * 0.8, step(up, 0.0)), 1.0);
}
)";

// The frame's light and fog, the same in every program that draws the world.
const char* frame_uniforms = R"(
uniform mat4 u_view_proj;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform vec2 u_fog;  // where fog starts, and one over the distance over which it thickens
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform int u_dir_count;
uniform vec3 u_dir[4];
uniform vec3 u_dir_color[4];
uniform int u_point_count;
uniform vec4 u_point[8];
uniform vec3 u_point_color[8];
// Soft shoulder: sunlit pale faces keep their colour instead of burning to white.
vec3 shoulder(vec3 light) { return light / (1.0 + 0.25 * light) * 1.2; }
vec3 point_light(vec3 n, vec3 world) {
    vec3 light = vec3(0.0);
    for (int i = 0; i < u_point_count; ++i) {
        vec3 to_light = u_point[i].xyz - world;
        float dist = length(to_light);
        float fall = clamp(1.0 - dist / u_point[i].w, 0.0, 1.0);
        light += u_point_color[i] * fall * fall * max(dot(n, to_light / max(dist, 0.001)), 0.0);
    }
    return light;
}
float fog_at(vec3 offset) { return clamp((length(offset) - u_fog.x) * u_fog.y, 0.0, 1.0); }
)";

// What every vertex of the world's programs gets: its position and colour, and per instance
// the model's columns, a tint and the flags (x: unlit).
const char* vertex_inputs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_tint;
layout(location = 8) in vec4 a_params;
)";

// The shapes: every face has its own normal in the mesh, so the sky's and the suns' light on a
// face is the same at its corners and is worked out there, once per vertex. A pixel only
// takes fog, and adds the point lights in the program for frames that have any. Lines use the
// same program, unlit. Branches in a fragment shader cost every pixel both sides on a software
// renderer, so the choice of lights is a choice of program, not a branch.
const char* shape_vertex_body = R"(
layout(location = 9) in vec3 a_normal;
out vec3 v_offset;
out vec4 v_color;
#ifdef POINT_LIGHTS
flat out vec3 v_normal;
flat out vec4 v_light;  // w: unlit
#endif
#ifdef PATTERN
out vec3 v_metres;        // from the shape's lowest corner, in metres along its own axes
flat out vec3 v_size;     // the shape's size in metres
flat out vec3 v_face;     // the face's normal in the shape's own space
flat out vec2 v_pattern;  // x: which pattern, y: a number of its own from where it stands
#ifndef POINT_LIGHTS
flat out vec3 v_lit;
#endif
#endif
void main() {
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
    v_offset = world.xyz - u_eye;
    gl_Position = u_view_proj * world;
    // The cofactor matrix carries a normal through any scale, also one that differs per axis.
    vec3 x = a_model0.xyz, y = a_model1.xyz, z = a_model2.xyz;
    vec3 n = cross(y, z) * a_normal.x + cross(z, x) * a_normal.y + cross(x, y) * a_normal.z;
    n *= inversesqrt(max(dot(n, n), 1e-30));
    if (dot(n, v_offset) > 0.0) n = -n;  // the side the eye sees; one side for a whole flat face
    vec3 light = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
    for (int i = 0; i < u_dir_count; ++i) light += u_dir_color[i] * max(dot(n, -u_dir[i]), 0.0);
    vec4 base = a_color * a_tint;
    bool unlit = a_params.x > 0.5;
#ifdef PATTERN
    v_size = vec3(length(x), length(y), length(z));
    v_metres = (a_position + 0.5) * v_size;
    v_face = a_normal;
    v_pattern = vec2(a_params.y, fract(sin(dot(a_model3.xz, vec2(12.9898, 78.233))) * 43758.5453));
#endif
#ifdef POINT_LIGHTS
    v_normal = n;
    v_light = vec4(light, unlit ? 1.0 : 0.0);
    v_color = base;
#elif defined(PATTERN)
    v_lit = unlit ? vec3(1.0) : shoulder(light);
    v_color = base;
#else
    v_color = vec4(unlit ? base.rgb : base.rgb * shoulder(light), base.a);
#endif
}
)";

// The patterns of the "building", "crossing" and "kerb" materials, in the shape's own metres:
// the colour a pixel of that surface has before light. Each pattern has its program (PATTERN
// is its number): a branch would cost every pixel all of them on a software renderer. Detail
// smaller than a few pixels fades to the surface's mean colour, so distant facades read as
// tinted walls instead of shimmering.
const char* pattern_body = R"(
in vec3 v_metres;
flat in vec3 v_size;
flat in vec3 v_face;
flat in vec2 v_pattern;
// 1 inside [a, b] with soft edges `e` wide, 0 outside.
// (Linear edges: a third of smoothstep's work, and at a pixel or two wide nobody sees the curve.)
float edge(float a, float e, float t) { return clamp((t - a) / (2.0 * e) + 0.5, 0.0, 1.0); }
float band(float t, float a, float b, float e) { return edge(a, e, t) - edge(b, e, t); }
vec3 building(vec3 wall, float seed) {
    float on_side = step(abs(v_face.y), 0.5);
    float across_z = step(0.5, abs(v_face.x));
    float u = mix(v_metres.x, v_metres.z, across_z), width = mix(v_size.x, v_size.z, across_z);
    float h = v_metres.y, height = v_size.y;
    float kind = floor(seed * 3.0);  // 0 offices, 1 flats, 2 shops under flats
    float storey = 3.3 + 0.4 * kind, bay = 2.6 + 0.9 * fract(seed * 7.0), ground = 4.2;
    float px = max(fwidth(u), fwidth(h));
    float e = px * 0.7;
    float detail = 1.0 - smoothstep(0.18, 0.45, px);
    // Windows in bays centred on the face, one row per storey above the ground floor.
    float cell = fract((u - 0.5 * width) / bay + 0.5);
    float in_storey = fract((h - ground) / storey);
    float wide = mix(0.55, 0.38, step(0.5, kind));
    float upper = step(ground, h) * (1.0 - edge(height - 1.2, e, h));
    float window = upper * band(cell, 0.5 - 0.5 * wide, 0.5 + 0.5 * wide, e / bay) * band(in_storey, 0.28, 0.84, e / storey);
    vec3 glass = mix(vec3(0.13, 0.18, 0.26), vec3(0.42, 0.52, 0.62), clamp(in_storey * 1.8 - 0.55, 0.0, 1.0));
    // Ledges at each floor line, the parapet's cap at the top, a plinth at the foot.
    float ledge = upper * (band(in_storey, -0.02, 0.07, e / storey) + band(in_storey, 0.93, 1.02, e / storey));
    float cap = edge(height - 0.45, e, h);
    float plinth = 1.0 - edge(0.5, e, h);
    // The ground floor: a door in the middle of each face; shops show wide glass under an awning.
    float door = band(u, 0.5 * width - 0.75, 0.5 * width + 0.75, e) * (1.0 - edge(2.5, e, h));
    float shops = step(1.5, kind);
    float shop = shops * band(h, 0.6, 3.2, e) * band(cell, 0.08, 0.92, e / bay) * (1.0 - door);
    float awning = shops * band(h, 3.3, 3.8, e);
    vec3 awning_colour = mix(vec3(0.7, 0.22, 0.18), vec3(0.2, 0.45, 0.4), step(0.5, fract(seed * 13.0)));
    vec3 c = mix(wall, wall * 0.82, plinth);
    c = mix(c, wall * 1.18 + 0.04, clamp(ledge, 0.0, 1.0));
    c = mix(c, glass, window);
    c = mix(c, glass * 0.9, shop);
    c = mix(c, awning_colour, awning);
    c = mix(c, vec3(0.24, 0.17, 0.12), door);
    c = mix(c, wall * 0.7, cap);
    vec3 side = mix(mix(wall, glass, 0.22), c, detail);
    // The roof: warm tar, whatever the walls, with a rim of the wall's colour where the parapet runs.
    float rim = min(min(v_metres.x, v_size.x - v_metres.x), min(v_metres.z, v_size.z - v_metres.z));
    float roof_px = max(fwidth(v_metres.x), fwidth(v_metres.z));
    vec3 tar = mix(vec3(0.42, 0.36, 0.28), vec3(0.36, 0.4, 0.32), step(0.5, fract(seed * 5.0)));
    vec3 roof = mix(tar, wall * 0.9, 1.0 - edge(0.4, roof_px, rim));
    return mix(roof, side, on_side);
}
// Stripes a metre apart across the shape's x axis, greying out when they get too thin to draw.
vec3 crossing(vec3 road) {
    float px = fwidth(v_metres.x);
    vec3 paint = vec3(0.9, 0.9, 0.86);
    float stripe = mix(band(fract(v_metres.x), 0.25, 0.75, px), 0.5, smoothstep(0.2, 0.5, px));
    return mix(road, paint, stripe * step(0.5, v_face.y));
}
// A pavement's top: lighter kerb stones along its edges and paving joints; its sides are the kerb's face.
vec3 kerb(vec3 pavement) {
    float on_top = step(0.5, v_face.y);
    float rim = min(min(v_metres.x, v_size.x - v_metres.x), min(v_metres.z, v_size.z - v_metres.z));
    float px = max(fwidth(v_metres.x), fwidth(v_metres.z));
    float stone = 1.0 - edge(0.35, px, rim);
    vec2 tile = abs(fract(v_metres.xz / 1.5) - 0.5);
    float joint = smoothstep(0.46 - px, 0.5, max(tile.x, tile.y)) * (1.0 - smoothstep(0.05, 0.12, px));
    vec3 top = mix(pavement * mix(1.0, 0.85, joint), pavement * 1.18 + 0.04, stone);
    return mix(pavement * 1.18 + 0.04, top, on_top);
}
vec3 pattern(vec3 base) {
#if PATTERN == 1
    return building(base, v_pattern.y);
#elif PATTERN == 2
    return crossing(base);
#else
    return kerb(base);
#endif
}
)";

const char* shape_fragment_body = R"(
in vec3 v_offset;
in vec4 v_color;
#ifdef POINT_LIGHTS
flat in vec3 v_normal;
flat in vec4 v_light;
#elif defined(PATTERN)
flat in vec3 v_lit;
#endif
out vec4 o_color;
void main() {
    vec3 rgb = v_color.rgb;
#ifdef PATTERN
    rgb = pattern(rgb);
#endif
#ifdef POINT_LIGHTS
    if (v_light.w < 0.5) rgb *= shoulder(v_light.rgb + point_light(v_normal, u_eye + v_offset));
#elif defined(PATTERN)
    rgb *= v_lit;
#endif
    o_color = vec4(mix(rgb, u_fog_color, fog_at(v_offset)), v_color.a);
}
)";

// The meshes of mesh holders, which carry no normals: a pixel takes its face's normal from
// screen-space derivatives, which is the low-poly look whatever the mesh. The additive program
// (the lightning) is unlit, faded across the ribbon and fades into fog instead of taking its
// colour.
const char* mesh_vertex_body = R"(
layout(location = 2) in vec2 a_uv;
out vec3 v_world;
out vec4 v_color;
out vec2 v_uv;
flat out vec4 v_params;
void main() {
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_color = a_color * a_tint;
    v_uv = a_uv;
    v_params = a_params;
    gl_Position = u_view_proj * world;
}
)";

const char* mesh_fragment_body = R"(
in vec3 v_world;
in vec4 v_color;
in vec2 v_uv;
flat in vec4 v_params;
out vec4 o_color;
void main() {
    vec4 base = v_color;
    float fog = fog_at(v_world - u_eye);
#ifdef ADDITIVE
    float across = 1.0 - abs(v_uv.y - 0.5) * 2.0;
    base.a *= across * (2.0 - across);
    o_color = vec4(base.rgb, base.a * (1.0 - fog));
#else
    vec3 rgb = base.rgb;
    if (v_params.x < 0.5) {
        vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
        if (dot(n, u_eye - v_world) < 0.0) n = -n;
        vec3 light = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
        for (int i = 0; i < u_dir_count; ++i) light += u_dir_color[i] * max(dot(n, -u_dir[i]), 0.0);
        rgb *= shoulder(light + point_light(n, v_world));
    }
    o_color = vec4(mix(rgb, u_fog_color, fog), base.a);
#endif
}
)";

// The lightning material: unlit, additive, faded across the ribbon.
bool draws_additive(const MeshRenderer& renderer) { return renderer.material.name == "lightning"; }

// The pattern a material draws on a box or plane (the pattern program's numbers), or 0.
float pattern_of(const MeshRenderer& renderer, Shape shape) {
    if (!renderer.material || (shape != Shape::box && shape != Shape::plane)) return 0.0f;
    const std::string& name = renderer.material.name;
    return name == "building" ? 1.0f : name == "crossing" ? 2.0f : name == "kerb" ? 3.0f : 0.0f;
}

void set_vertex_layout() {
    const GLsizei stride = floats_per_vertex * sizeof(float);
    glEnableVertexAttribArray(a_position);
    glVertexAttribPointer(a_position, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(a_color);
    glVertexAttribPointer(a_color, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(a_uv);
    glVertexAttribPointer(a_uv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
}

void set_shape_vertex_layout() {
    const GLsizei stride = floats_per_shape_vertex * sizeof(float);
    glEnableVertexAttribArray(a_position);
    glVertexAttribPointer(a_position, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(a_normal);
    glVertexAttribPointer(a_normal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
}

// A shape's positions with the normal of each face. A corner that faces of different normals
// share is split into one vertex per face; the two triangles of a flat quad keep sharing theirs.
// Triangles of no area (at a pole) are left out. The shapes are white, so no colour is kept.
void with_face_normals(const Mesh& mesh, std::vector<float>& vertices, std::vector<GLuint>& indices) {
    vertices.clear();
    indices.clear();
    std::vector<std::pair<int, Vec3>> made;  // the source vertex and normal of each vertex made
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const int corner[3] = {mesh.triangles[i], mesh.triangles[i + 1], mesh.triangles[i + 2]};
        const Vec3 a = mesh.vertices[corner[0]], b = mesh.vertices[corner[1]], c = mesh.vertices[corner[2]];
        const Vec3 across = glm::cross(b - a, c - a);
        if (glm::dot(across, across) < 1e-12f) continue;
        const Vec3 n = glm::normalize(across);
        for (const int v : corner) {
            std::size_t k = 0;
            while (k < made.size() && !(made[k].first == v && glm::dot(made[k].second, n) > 0.9999f)) ++k;
            if (k == made.size()) {
                made.emplace_back(v, n);
                const Vec3& p = mesh.vertices[v];
                vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
            }
            indices.push_back(static_cast<GLuint>(k));
        }
    }
}

// Interleaves a mesh's arrays; a missing colour is white, a missing uv the ribbon's middle.
// Triangles naming a vertex the mesh lacks are left out.
void interleave(const Mesh& mesh, std::vector<float>& vertices, std::vector<GLuint>& indices) {
    const std::size_t n = mesh.vertices.size();
    const bool colors = mesh.colors.size() == n, uv = mesh.uv.size() == n;
    vertices.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh.vertices[i];
        const Color c = colors ? mesh.colors[i] : Color{1.0f};
        const Vec2 t = uv ? mesh.uv[i] : Vec2{0.5f};
        vertices.insert(vertices.end(), {p.x, p.y, p.z, c.x, c.y, c.z, c.w, t.x, t.y});
    }
    indices.clear();
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        const int limit = static_cast<int>(n);
        if (a < 0 || b < 0 || c < 0 || a >= limit || b >= limit || c >= limit) continue;
        indices.insert(indices.end(), {GLuint(a), GLuint(b), GLuint(c)});
    }
}

void put_vertex(std::vector<float>& out, const Vec3& p, const Color& c, float u, float v) {
    out.insert(out.end(), {p.x, p.y, p.z, c.x, c.y, c.z, c.w, u, v});
}

// Puts `count` items of `bytes_each` into `buffer`, growing it (to twice the need) only when
// it is too small.
void stream(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        capacity = std::max<std::size_t>(bytes * 2, 4096);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

Mat4 view_of(const Vec3& position, const Quat& rotation) {
    const Mat4 world = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    // The game's camera looks along +z; GL's along -z.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

}  // namespace

struct SceneRenderer::Lights {
    int dir_count = 0, point_count = 0;
    Vec3 dir[max_directional];
    Vec3 dir_color[max_directional];
    Vec4 point[max_point];
    Vec3 point_color[max_point];
};

SceneRenderer::SceneRenderer() : lights_(std::make_unique<Lights>()) {
    take_look(nullptr);
    glGenVertexArrays(1, &sky_vao_);  // the sky's triangle comes from gl_VertexID alone

    const std::string uniforms = frame_uniforms;
    const std::string points = "#define POINT_LIGHTS\n", additive = "#define ADDITIVE\n";
    const std::string shape_vertex = uniforms + vertex_inputs + shape_vertex_body;
    const std::string mesh_vertex = uniforms + vertex_inputs + mesh_vertex_body;
    define_program(shape_program_, "shapes", shape_vertex, uniforms + shape_fragment_body);
    define_program(shape_points_program_, "shapes with point lights", points + shape_vertex,
                   points + uniforms + shape_fragment_body);
    const char* pattern_names[pattern_count] = {"buildings", "crossings", "kerbs"};
    for (std::size_t p = 0; p < pattern_count; ++p) {
        const std::string pattern = "#define PATTERN " + std::to_string(p + 1) + "\n";
        const std::string body = uniforms + pattern_body + shape_fragment_body;
        define_program(pattern_programs_[p][0], pattern_names[p], pattern + shape_vertex, pattern + body);
        define_program(pattern_programs_[p][1], pattern_names[p], pattern + points + shape_vertex,
                       pattern + points + body);
    }
    define_program(mesh_program_, "meshes", mesh_vertex, uniforms + mesh_fragment_body);
    define_program(additive_program_, "additive meshes", additive + mesh_vertex,
                   additive + uniforms + mesh_fragment_body);

    for (std::size_t s = 0; s < shapes_.size(); ++s) {
        ShapeMesh& shape = shapes_[s];
        const auto kind = static_cast<Shape>(s % shape_count);
        with_face_normals(make_shape(kind, s >= shape_count), scratch_vertices_, scratch_indices_);
        glGenBuffers(1, &shape.vertex_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, shape.vertex_buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_vertices_.size() * sizeof(float)),
                     scratch_vertices_.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &shape.index_buffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.index_buffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_indices_.size() * sizeof(GLuint)),
                     scratch_indices_.data(), GL_STATIC_DRAW);
        shape.index_count = static_cast<GLsizei>(scratch_indices_.size());
        shape.closed = kind != Shape::plane;
        for (Batch* batch : shape.batches()) {
            glGenVertexArrays(1, &batch->vao);
            glBindVertexArray(batch->vao);
            glBindBuffer(GL_ARRAY_BUFFER, shape.vertex_buffer);
            set_shape_vertex_layout();
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.index_buffer);
            glGenBuffers(1, &batch->instance_buffer);
            glBindBuffer(GL_ARRAY_BUFFER, batch->instance_buffer);
            const GLsizei stride = sizeof(Instance);
            for (GLuint column = 0; column < 4; ++column) {
                glEnableVertexAttribArray(a_model + column);
                glVertexAttribPointer(a_model + column, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(offsetof(Instance, model) + column * sizeof(Vec4)));
                glVertexAttribDivisor(a_model + column, 1);
            }
            glEnableVertexAttribArray(a_tint);
            glVertexAttribPointer(a_tint, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(Instance, tint)));
            glVertexAttribDivisor(a_tint, 1);
            glEnableVertexAttribArray(a_params);
            glVertexAttribPointer(a_params, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(Instance, params)));
            glVertexAttribDivisor(a_params, 1);
            batch->instances.reserve(256);
        }
    }
    for (LineBatch* batch : {&lines_opaque_, &lines_blended_, &debug_lines_}) {
        glGenVertexArrays(1, &batch->vao);
        glGenBuffers(1, &batch->buffer);
        glBindVertexArray(batch->vao);
        glBindBuffer(GL_ARRAY_BUFFER, batch->buffer);
        set_vertex_layout();
        batch->vertices.reserve(64 * 6 * floats_per_vertex);
    }
    glBindVertexArray(0);
    held_opaque_.reserve(64);
    held_additive_.reserve(64);
}

SceneRenderer::~SceneRenderer() {
    for (ShapeMesh& shape : shapes_) {
        for (Batch* batch : shape.batches()) {
            glDeleteVertexArrays(1, &batch->vao);
            glDeleteBuffers(1, &batch->instance_buffer);
        }
        glDeleteBuffers(1, &shape.vertex_buffer);
        glDeleteBuffers(1, &shape.index_buffer);
    }
    for (auto& [filter, held] : held_) {
        glDeleteVertexArrays(1, &held.vao);
        glDeleteBuffers(1, &held.vertex_buffer);
        glDeleteBuffers(1, &held.index_buffer);
    }
    for (LineBatch* batch : {&lines_opaque_, &lines_blended_, &debug_lines_}) {
        glDeleteVertexArrays(1, &batch->vao);
        glDeleteBuffers(1, &batch->buffer);
    }
    glDeleteVertexArrays(1, &sky_vao_);
    if (sky_program_) glDeleteProgram(sky_program_);
    for (const WorldProgram* p : world_programs())
        if (p->id) glDeleteProgram(p->id);
}

std::array<SceneRenderer::WorldProgram*, 4 + 2 * 3> SceneRenderer::world_programs() {
    static_assert(pattern_count == 3);
    std::array<WorldProgram*, 4 + 2 * 3> all{&shape_program_, &shape_points_program_, &mesh_program_,
                                             &additive_program_};
    for (std::size_t p = 0; p < pattern_count; ++p)
        for (std::size_t k = 0; k < 2; ++k) all[4 + 2 * p + k] = &pattern_programs_[p][k];
    return all;
}

bool SceneRenderer::warm_up() {
    if (!sky_program_) {
        use_sky_program();
        return true;
    }
    for (WorldProgram* p : world_programs())
        if (!p->id) {
            ready(*p);
            return true;
        }
    return false;
}

void SceneRenderer::define_program(WorldProgram& p, const char* name, const std::string& vertex,
                                   const std::string& fragment) {
    p.name = name;
    p.vertex = vertex;
    p.fragment = fragment;
}

const SceneRenderer::WorldProgram& SceneRenderer::ready(WorldProgram& p) {
    if (p.id) return p;
    p.id = make_program(p.name.c_str(), p.vertex, p.fragment);
    p.vertex.clear();
    p.vertex.shrink_to_fit();
    p.fragment.clear();
    p.fragment.shrink_to_fit();
    auto uniform = [&](const char* u) { return glGetUniformLocation(p.id, u); };
    p.view_proj = uniform("u_view_proj");
    p.eye = uniform("u_eye");
    p.fog_color = uniform("u_fog_color");
    p.fog = uniform("u_fog");
    p.ambient_sky = uniform("u_ambient_sky");
    p.ambient_ground = uniform("u_ambient_ground");
    p.dir_count = uniform("u_dir_count");
    p.dir = uniform("u_dir");
    p.dir_color = uniform("u_dir_color");
    p.point_count = uniform("u_point_count");
    p.point = uniform("u_point");
    p.point_color = uniform("u_point_color");
    return p;
}

void SceneRenderer::use_sky_program() {
    if (!sky_program_) {
        sky_program_ = make_program("sky", sky_vertex_body, sky_fragment_body);
        u_sky_inverse_ = glGetUniformLocation(sky_program_, "u_inverse_view_proj");
        u_sky_top_ = glGetUniformLocation(sky_program_, "u_sky_top");
        u_sky_horizon_ = glGetUniformLocation(sky_program_, "u_sky_horizon");
    }
    glUseProgram(sky_program_);
}

// The frame's view, fog and lights, into each program that draws the world.
void SceneRenderer::set_frame_uniforms(WorldProgram& program, const Mat4& view_proj, const Vec3& eye, float fog_start,
                                       float fog_end) {
    const WorldProgram& p = ready(program);
    glUseProgram(p.id);
    glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
    glUniform3fv(p.eye, 1, glm::value_ptr(eye));
    glUniform3fv(p.fog_color, 1, glm::value_ptr(look_.fog_color));
    glUniform2f(p.fog, fog_start, 1.0f / (fog_end - fog_start));
    glUniform3fv(p.ambient_sky, 1, glm::value_ptr(look_.ambient));
    glUniform3fv(p.ambient_ground, 1, glm::value_ptr(look_.ground_ambient));
    const Lights& l = *lights_;
    glUniform1i(p.dir_count, l.dir_count);
    glUniform3fv(p.dir, l.dir_count, glm::value_ptr(l.dir[0]));
    glUniform3fv(p.dir_color, l.dir_count, glm::value_ptr(l.dir_color[0]));
    glUniform1i(p.point_count, l.point_count);
    if (l.point_count && p.point >= 0) {
        glUniform4fv(p.point, l.point_count, glm::value_ptr(l.point[0]));
        glUniform3fv(p.point_color, l.point_count, glm::value_ptr(l.point_color[0]));
    }
}

void SceneRenderer::take_look(const Environment* environment) {
    const Environment defaults;
    const Environment& e = environment ? *environment : defaults;
    look_ = {Vec3(e.sky_top),
             Vec3(e.sky_horizon),
             Vec3(e.fog_color),
             std::max(e.fog_start, 0.0f),
             std::max(e.fog_end, std::max(e.fog_start, 0.0f) + 0.01f),
             Vec3(e.ambient),
             Vec3(e.ground_ambient)};
}

void SceneRenderer::gather(const World& engine, const Sight& sight) {
    for (LineBatch* batch : {&lines_opaque_, &lines_blended_, &debug_lines_}) batch->vertices.clear();
    look_taken_ = false;
    for (ShapeMesh& shape : shapes_)
        for (Batch* batch : shape.batches()) batch->instances.clear();
    held_opaque_.clear();
    held_additive_.clear();
    Lights& lights = *lights_;
    lights.dir_count = lights.point_count = 0;
    lit_rect_ = {};
    drawn_objects_ = 0;
    culled_objects_ = 0;

    // The draw list holds what is drawn, placed where it stands (bodies between their last two
    // physics steps; the front-end brings it up to date before it draws); nothing here walks
    // the scene. The lights come first: a shape goes to the batch of the program with point
    // lights only if one reaches it.
    const DrawList& list = engine.draw_list();
    for (const Light* light : list.lights()) {
        if (!light->enabled() || light->intensity <= 0.0f) continue;
        const SceneObject& o = light->object();
        const Vec3 color = Vec3(light->color) * light->intensity;
        if (light->kind == "directional" && lights.dir_count < max_directional) {
            lights.dir[lights.dir_count] = o.forward();
            lights.dir_color[lights.dir_count++] = color;
        } else if (light->kind == "point" && lights.point_count < max_point) {
            const Vec4 reach(o.position(), std::max(light->range, 0.01f));
            // A light whose reach lies wholly outside the view lights nothing that is seen.
            const PixelRect bounds = light_bounds(reach, sight).within(clip_);
            if (bounds.empty()) continue;
            lit_rect_ = lights.point_count == 0 ? bounds : lit_rect_.joined(bounds);
            lights.point[lights.point_count] = reach;
            lights.point_color[lights.point_count++] = color;
        }
    }
    for (const DrawList::MeshItem& item : list.meshes())
        if (item.renderer->enabled()) add_renderer(*item.renderer, item.model, sight);
    for (const LineRenderer* line : list.lines())
        if (line->enabled()) add_line(*line, sight.eye);
    for (const Environment* environment : list.environments())
        if (environment->enabled()) {
            take_look(environment);
            look_taken_ = true;
            break;
        }
    if (!look_taken_) take_look(nullptr);
    if (debug_view_) add_debug_lines(engine);
    if (lights.dir_count == 0) {  // a scene without a sun still shows its shapes
        lights.dir[0] = glm::normalize(Vec3(-0.4f, -1.0f, 0.6f));
        lights.dir_color[0] = Vec3(0.9f);
        lights.dir_count = 1;
    }
}

void SceneRenderer::add_renderer(const MeshRenderer& renderer, const Mat4& model, const Sight& sight) {
    ++drawn_objects_;
    const auto* filter = renderer.object().get_component<MeshFilter>();
    if (filter && filter->enabled() && filter->mesh_or_null()) {
        const bool additive = draws_additive(renderer);
        const Instance instance{
            model,
            additive ? Color{1.0f} : renderer.color,
            {renderer.emissive || additive ? 1.0f : 0.0f, additive ? 1.0f : 0.0f, additive ? 1.0f : 0.0f, 0.0f}};
        HeldMesh& held = held_mesh(*filter, *filter->mesh_or_null());
        (additive ? held_additive_ : held_opaque_).push_back({&held, instance});
        return;
    }
    const Shape kind = shape_named(renderer.mesh);
    // The shapes fit in a unit cube about their origin: half the columns' lengths bound their
    // reach.
    const Vec3 x(model[0]), y(model[1]), z(model[2]);
    const float reach = 0.5f * (glm::length(x) + glm::length(y) + glm::length(z));
    // A shape wholly outside the view costs the software renderer its vertices all the same: a
    // city's far side and what is behind the eye are left out here.
    if (sight.cull)
        for (const Vec4& plane : sight.planes)
            if (glm::dot(Vec3(plane), Vec3(model[3])) + plane.w < -reach) {
                --drawn_objects_;
                ++culled_objects_;
                return;
            }
    const float distance = glm::length(sight.eye - Vec3(model[3]));
    // A round shape a dozen pixels across or less shows no more of its sides than the coarse form has.
    const bool round = kind != Shape::box && kind != Shape::plane;
    const bool small = round && 2.0f * reach * sight.pixels < 12.0f * distance;
    ShapeMesh& shape = shapes_[static_cast<std::size_t>(kind) + (small ? shape_count : 0)];
    // A point light lights nothing beyond its range, so most of a city is drawn without the
    // per-pixel loop over them. Emissive shapes take no light at all.
    const int near_points = !renderer.emissive && reached_by_point_light(Vec3(model[3]), reach) ? 1 : 0;
    const float pattern = pattern_of(renderer, kind);
    Batch* batch = &shape.opaque[near_points];
    if (renderer.color.w < 0.999f) {
        batch = &shape.blended[near_points];
    } else {
        // The near plane's corners lie within a few near distances of the eye.
        const bool both =
            !shape.closed || distance < reach + 4.0f * sight.near_plane || glm::dot(glm::cross(x, y), z) < 0.0f;
        if (pattern > 0.0f)
            batch = &shape.patterned[static_cast<std::size_t>(pattern) - 1][near_points + (both ? 2 : 0)];
        else if (both && shape.closed)
            batch = &shape.both_faces[near_points];
    }
    batch->instances.push_back({model, renderer.color, {renderer.emissive ? 1.0f : 0.0f, pattern, 0.0f, 0.0f}});
}

// The pixels a point light's sphere of reach covers in the view, from the corners of the cube
// about it; the whole view when the eye is in the cube or a corner lies behind the near plane,
// none when the sphere lies wholly outside one of the view's sides. A pixel outside them gets
// nothing from the light.
PixelRect SceneRenderer::light_bounds(const Vec4& light, const Sight& sight) const {
    const PixelRect whole{0, 0, sight.width, sight.height};
    if (!sight.cull) return whole;
    const Vec3 centre(light);
    const float r = light.w;
    for (const Vec4& plane : sight.planes)
        if (glm::dot(Vec3(plane), centre) + plane.w < -r) return {};
    Vec2 lo(1.0f), hi(-1.0f);
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = centre + r * Vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
        const Vec4 clip = sight.view_proj * Vec4(corner, 1.0f);
        if (clip.w < sight.near_plane) return whole;
        const Vec2 ndc = Vec2(clip) / clip.w;
        lo = i == 0 ? ndc : glm::min(lo, ndc);
        hi = i == 0 ? ndc : glm::max(hi, ndc);
    }
    const Vec2 size(static_cast<float>(sight.width), static_cast<float>(sight.height));
    // A pixel of margin each side for the rasterizer's rounding.
    const Vec2 a = glm::clamp(glm::floor((lo * 0.5f + 0.5f) * size) - 1.0f, Vec2(0.0f), size);
    const Vec2 b = glm::clamp(glm::ceil((hi * 0.5f + 0.5f) * size) + 1.0f, Vec2(0.0f), size);
    return {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y)};
}

bool SceneRenderer::reached_by_point_light(const Vec3& centre, float reach) const {
    const Lights& l = *lights_;
    for (int i = 0; i < l.point_count; ++i) {
        const Vec3 apart = Vec3(l.point[i]) - centre;
        const float within = reach + l.point[i].w;
        if (glm::dot(apart, apart) < within * within) return true;
    }
    return false;
}

// One quad per segment, turned about the segment to face the eye; the width runs from start to
// end along the line's length.
void SceneRenderer::add_line(const LineRenderer& line, const Vec3& eye) {
    const std::vector<Vec3>& points = line.positions;
    if (points.size() < 2) return;
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
    if (total <= 0.0f) return;
    ++drawn_objects_;
    std::vector<float>& out = (line.color.w < 0.999f ? lines_blended_ : lines_opaque_).vertices;
    float along = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec3 a = points[i - 1], b = points[i];
        const float length = glm::length(b - a);
        if (length <= 0.0f) continue;
        const Vec3 dir = (b - a) / length;
        Vec3 side = glm::cross(dir, eye - (a + b) * 0.5f);
        if (glm::dot(side, side) < 1e-12f) continue;  // seen end-on: nothing to show
        side = glm::normalize(side) * 0.5f;
        const float t0 = along / total, t1 = (along + length) / total;
        along += length;
        const Vec3 sa = side * glm::mix(line.start_width, line.end_width, t0);
        const Vec3 sb = side * glm::mix(line.start_width, line.end_width, t1);
        const Color& c = line.color;
        put_vertex(out, a - sa, c, t0, 0.0f);
        put_vertex(out, a + sa, c, t0, 1.0f);
        put_vertex(out, b + sb, c, t1, 1.0f);
        put_vertex(out, a - sa, c, t0, 0.0f);
        put_vertex(out, b + sb, c, t1, 1.0f);
        put_vertex(out, b - sb, c, t1, 0.0f);
    }
}

void SceneRenderer::add_debug_lines(const World& engine) {
    for (const DebugDraw::Line& l : engine.debug_draw().lines()) {
        put_vertex(debug_lines_.vertices, l.from, l.color, 0.0f, 0.5f);
        put_vertex(debug_lines_.vertices, l.to, l.color, 1.0f, 0.5f);
    }
}

SceneRenderer::HeldMesh& SceneRenderer::held_mesh(const Component& filter, const Mesh& mesh) {
    HeldMesh& held = held_[&filter];
    const auto owner = filter.shared_from_this();
    if (held.vao == 0) {
        glGenVertexArrays(1, &held.vao);
        glGenBuffers(1, &held.vertex_buffer);
        glGenBuffers(1, &held.index_buffer);
        glBindVertexArray(held.vao);
        glBindBuffer(GL_ARRAY_BUFFER, held.vertex_buffer);
        set_vertex_layout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, held.index_buffer);
        glBindVertexArray(0);
    }
    // A new holder at the address of a destroyed one uploads afresh.
    if (held.owner.lock() != owner || held.version != mesh.version || held.index_count == 0) {
        held.owner = std::const_pointer_cast<Component>(owner);
        upload(held, mesh);
    }
    held.seen = frame_;
    return held;
}

void SceneRenderer::upload(HeldMesh& held, const Mesh& mesh) {
    interleave(mesh, scratch_vertices_, scratch_indices_);
    glBindVertexArray(held.vao);
    stream(GL_ARRAY_BUFFER, held.vertex_buffer, held.vertex_capacity, scratch_vertices_.data(),
           scratch_vertices_.size() * sizeof(float));
    stream(GL_ELEMENT_ARRAY_BUFFER, held.index_buffer, held.index_capacity, scratch_indices_.data(),
           scratch_indices_.size() * sizeof(GLuint));
    glBindVertexArray(0);
    held.index_count = static_cast<GLsizei>(scratch_indices_.size());
    held.version = mesh.version;
}

void SceneRenderer::forget_unseen_meshes() {
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vertex_buffer);
        glDeleteBuffers(1, &it->second.index_buffer);
        it = held_.erase(it);
    }
}

void SceneRenderer::draw_batch(const ShapeMesh& shape, Batch& batch, bool upload) {
    if (batch.instances.empty()) return;
    glBindVertexArray(batch.vao);
    if (upload)
        stream(GL_ARRAY_BUFFER, batch.instance_buffer, batch.capacity, batch.instances.data(),
               batch.instances.size() * sizeof(Instance));
    glDrawElementsInstanced(GL_TRIANGLES, shape.index_count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instances.size()));
    ++draw_calls_;
    triangles_ += static_cast<long long>(shape.index_count / 3) * static_cast<long long>(batch.instances.size());
}

// Closed shapes seen from outside show only their outside: the faces turned away are culled
// before they cost any pixels. The view mirrors z (the game looks along +z), so an outside that
// winds counter-clockwise in the shape's own space reaches the screen clockwise.
void SceneRenderer::draw_opaque_shapes(int near_points) {
    glFrontFace(GL_CW);
    for (ShapeMesh& shape : shapes_) {
        if (shape.closed) glEnable(GL_CULL_FACE);
        if (near_points)
            draw_lit_batch(shape, shape.opaque[1], shape_points_program_, shape_program_);
        else
            draw_batch(shape, shape.opaque[0]);
        glDisable(GL_CULL_FACE);
        if (near_points)
            draw_lit_batch(shape, shape.both_faces[1], shape_points_program_, shape_program_);
        else
            draw_batch(shape, shape.both_faces[0]);
    }
    glFrontFace(GL_CCW);
}

// Instances a point light reaches: by the program that adds the lights per pixel where the
// lights can reach on screen, and by the plain one in the strips around that, which is the same
// picture (a light adds nothing past its range) for a fraction of the cost. `lit` is left in use.
void SceneRenderer::draw_lit_batch(const ShapeMesh& shape, Batch& batch, const WorldProgram& lit,
                                   const WorldProgram& plain) {
    if (batch.instances.empty()) return;
    const PixelRect& r = lit_rect_;
    const PixelRect& c = clip_;
    if (r == c) {
        glUseProgram(lit.id);
        draw_batch(shape, batch);
        return;
    }
    const PixelRect around[4] = {
        {c.x0, c.y0, c.x1, r.y0}, {c.x0, r.y1, c.x1, c.y1}, {c.x0, r.y0, r.x0, r.y1}, {r.x1, r.y0, c.x1, r.y1}};
    bool uploaded = false;
    if (!r.empty()) {
        glUseProgram(lit.id);
        scissor(r);
        draw_batch(shape, batch);
        uploaded = true;
    }
    glUseProgram(plain.id);
    for (const PixelRect& part : around) {
        if (part.empty()) continue;
        scissor(part);
        draw_batch(shape, batch, !uploaded);
        uploaded = true;
    }
    scissor(clip_);
    glUseProgram(lit.id);
}

bool SceneRenderer::patterned_this_frame(std::size_t pattern, int near_points) const {
    for (const ShapeMesh& shape : shapes_)
        if (!shape.patterned[pattern][near_points].instances.empty() ||
            !shape.patterned[pattern][near_points + 2].instances.empty())
            return true;
    return false;
}

void SceneRenderer::draw_patterned_shapes(int near_points) {
    glFrontFace(GL_CW);
    for (std::size_t p = 0; p < pattern_count; ++p) {
        if (!patterned_this_frame(p, near_points)) continue;
        const WorldProgram& program = pattern_programs_[p][near_points];
        glUseProgram(program.id);
        for (ShapeMesh& shape : shapes_) {
            if (shape.closed) glEnable(GL_CULL_FACE);
            for (const int both : {0, 2}) {
                if (both) glDisable(GL_CULL_FACE);
                Batch& batch = shape.patterned[p][near_points + both];
                if (near_points)
                    draw_lit_batch(shape, batch, program, pattern_programs_[p][0]);
                else
                    draw_batch(shape, batch);
            }
        }
    }
    glFrontFace(GL_CCW);
}

void SceneRenderer::draw_held(const HeldDraw& draw) {
    if (draw.mesh->index_count == 0) return;
    glBindVertexArray(draw.mesh->vao);
    // Per-instance values as constant attributes: the held mesh's arrays carry none.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttrib4fv(a_model + column, glm::value_ptr(draw.instance.model[static_cast<int>(column)]));
    glVertexAttrib4fv(a_tint, glm::value_ptr(draw.instance.tint));
    glVertexAttrib4fv(a_params, glm::value_ptr(draw.instance.params));
    glDrawElements(GL_TRIANGLES, draw.mesh->index_count, GL_UNSIGNED_INT, nullptr);
    ++draw_calls_;
    triangles_ += draw.mesh->index_count / 3;
}

void SceneRenderer::draw_lines(LineBatch& batch, GLenum mode) {
    if (batch.vertices.empty()) return;
    glBindVertexArray(batch.vao);
    stream(GL_ARRAY_BUFFER, batch.buffer, batch.capacity, batch.vertices.data(), batch.vertices.size() * sizeof(float));
    // The vertices are in world space and unlit: identity model, white tint, unlit flag.
    const Mat4 identity(1.0f);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttrib4fv(a_model + column, glm::value_ptr(identity[static_cast<int>(column)]));
    glVertexAttrib4f(a_tint, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib4f(a_params, 1.0f, 0.0f, 0.0f, 0.0f);
    const auto vertices = static_cast<GLsizei>(batch.vertices.size() / floats_per_vertex);
    glDrawArrays(mode, 0, vertices);
    ++draw_calls_;
    if (mode == GL_TRIANGLES) triangles_ += vertices / 3;
}

void SceneRenderer::draw_sky(const Mat4& view_proj) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    use_sky_program();
    const Mat4 inverse = glm::inverse(view_proj);
    glUniformMatrix4fv(u_sky_inverse_, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(u_sky_top_, 1, glm::value_ptr(look_.sky_top));
    glUniform3fv(u_sky_horizon_, 1, glm::value_ptr(look_.sky_horizon));
    glBindVertexArray(sky_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++draw_calls_;
    ++triangles_;
    glDepthMask(GL_TRUE);
}

// Drawing only into `r`; the whole view needs no scissor.
void SceneRenderer::scissor(const PixelRect& r) const {
    if (r == PixelRect{0, 0, view_width_, view_height_}) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}

void SceneRenderer::view(const World& engine, int width, int height, bool drawn, PixelRect open) {
    ++frame_;
    draw_calls_ = 0;
    triangles_ = 0;
    view_width_ = width, view_height_ = height;
    clip_ = {0, 0, width, height};
    if (!open.empty()) clip_ = open.within(clip_);
    if (drawn) {
        glViewport(0, 0, width, height);
        scissor(clip_);
    }
    const Camera* camera = Camera::main(engine);
    if (!camera || width <= 0 || height <= 0) {
        if (drawn) {
            glClearColor(look_.sky_horizon.x, look_.sky_horizon.y, look_.sky_horizon.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        forget_unseen_meshes();
        return;
    }
    // A camera carried by a body sees from between the body's last two physics steps, as the body is drawn.
    Vec3 eye;
    Quat look;
    drawn_pose(engine, camera->object(), engine.physics_alpha(), eye, look);
    const float near_plane = std::max(camera->near_plane, 0.01f);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float fov = glm::radians(std::clamp(camera->vertical_fov(aspect), 1.0f, 179.0f));
    const float far_plane = std::max(camera->far_plane, near_plane + 1.0f);
    const Mat4 view_proj = glm::perspective(fov, aspect, near_plane, far_plane) * view_of(eye, look);
    Sight sight{eye,   near_plane, 0.5f * static_cast<float>(height) / std::tan(0.5f * fov), {}, drawn, view_proj,
                width, height};
    // The planes from the rows of the projection (each side is the last row plus or minus another).
    const auto row = [&](int i) { return Vec4(view_proj[0][i], view_proj[1][i], view_proj[2][i], view_proj[3][i]); };
    for (int i = 0; i < 3; ++i) {
        sight.planes[2 * i] = row(3) + row(i);
        sight.planes[2 * i + 1] = row(3) - row(i);
    }
    for (Vec4& plane : sight.planes) plane /= std::max(glm::length(Vec3(plane)), 1e-12f);
    gather(engine, sight);
    if (drawn) {
        glClear(GL_DEPTH_BUFFER_BIT);
        set_programs_for_frame(view_proj, eye, far_plane);
        draw_opaque_pass();
        draw_sky(view_proj);
        draw_blended_pass();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
    glDisable(GL_SCISSOR_TEST);
    forget_unseen_meshes();
}

// Shapes and lines light their vertices; the shapes a point light reaches have a program of
// their own. Only the programs this frame uses are set.
void SceneRenderer::set_programs_for_frame(const Mat4& view_proj, const Vec3& eye, float far_plane) {
    const float fog_end = std::min(far_plane, look_.fog_end);
    const float fog_start = std::min(look_.fog_start, fog_end - 0.01f);
    set_frame_uniforms(shape_program_, view_proj, eye, fog_start, fog_end);
    if (lights_->point_count > 0) set_frame_uniforms(shape_points_program_, view_proj, eye, fog_start, fog_end);
    if (!held_opaque_.empty()) set_frame_uniforms(mesh_program_, view_proj, eye, fog_start, fog_end);
    // A pattern's plain program also draws what its lit one does outside the lights' reach.
    for (std::size_t p = 0; p < pattern_count; ++p)
        for (int near = 0; near < 2; ++near)
            if (patterned_this_frame(p, near) || (near == 0 && patterned_this_frame(p, 1)))
                set_frame_uniforms(pattern_programs_[p][near], view_proj, eye, fog_start, fog_end);
    if (!held_additive_.empty()) set_frame_uniforms(additive_program_, view_proj, eye, fog_start, fog_end);
}

// Depth written, no blending: the shapes (those lit by point lights first), opaque lines, held meshes.
void SceneRenderer::draw_opaque_pass() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // ribbons, planes and meshes show both faces; the shading faces the eye
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glVertexAttrib4f(a_color, 1.0f, 1.0f, 1.0f, 1.0f);  // the shapes' arrays carry no colour: white
    if (lights_->point_count > 0) {
        glUseProgram(shape_points_program_.id);
        draw_opaque_shapes(1);
        draw_patterned_shapes(1);
    }
    draw_patterned_shapes(0);
    glUseProgram(shape_program_.id);
    draw_opaque_shapes(0);
    draw_lines(lines_opaque_, GL_TRIANGLES);
    if (!held_opaque_.empty()) {
        glUseProgram(mesh_program_.id);
        for (const HeldDraw& d : held_opaque_) draw_held(d);
    }
}

// Over the sky, depth tested but not written: blended shapes and lines, additive meshes, then
// the development view's debug lines.
void SceneRenderer::draw_blended_pass() {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glVertexAttrib4f(a_color, 1.0f, 1.0f, 1.0f, 1.0f);
    if (lights_->point_count > 0)
        for (ShapeMesh& shape : shapes_) draw_lit_batch(shape, shape.blended[1], shape_points_program_, shape_program_);
    glUseProgram(shape_program_.id);
    for (ShapeMesh& shape : shapes_) draw_batch(shape, shape.blended[0]);
    draw_lines(lines_blended_, GL_TRIANGLES);
    if (!held_additive_.empty()) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glUseProgram(additive_program_.id);
        for (const HeldDraw& d : held_additive_) draw_held(d);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(shape_program_.id);
    }
    draw_lines(debug_lines_, GL_LINES);
}

}  // namespace cs::desktop
