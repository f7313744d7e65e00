#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/MovedList.h"

namespace cs {

class World;
class Environment;
class Light;
class LineRenderer;
class MeshRenderer;
class SceneObject;

// What the running scene draws, kept for the front-end instead of found by walking the scene:
// mesh renderers, line renderers, lights and environments register while active and enabled.
// A mesh renderer's model matrix is kept here too and brought up to date from the engine's moved
// list, so a frame costs what moved. Data only: the desktop front-end turns it into GL calls.
class DrawList {
public:
    struct MeshItem {
        MeshRenderer* renderer = nullptr;
        Mat4 model{1.0f};  // world matrix, between physics steps for objects that bodies move
        // The object, or the nearest ancestor, that a dynamic body moves: drawn interpolated.
        const SceneObject* body = nullptr;
    };

    explicit DrawList(World& engine) : engine_(engine) {}

    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(LineRenderer& line) { lines_.push_back(&line); }
    void remove(LineRenderer& line);
    void add(Light& light) { lights_.push_back(&light); }
    void remove(Light& light);
    void add(Environment& environment) { environments_.push_back(&environment); }
    void remove(Environment& environment);

    // Takes in what moved since the last update and places what bodies move `alpha` (0..1) of
    // the way from their previous physics step to the last one.
    void update(float alpha);

    const std::vector<MeshItem>& meshes() const { return meshes_; }
    const std::vector<LineRenderer*>& lines() const { return lines_; }
    // Lights and environments in the order they came; the front-end takes the first environment.
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<Environment*>& environments() const { return environments_; }

private:
    void place(MeshItem& item);
    void follow(SceneObject& object);

    World& engine_;
    std::vector<MeshItem> meshes_;
    std::vector<LineRenderer*> lines_;
    std::vector<Light*> lights_;
    std::vector<Environment*> environments_;
    MovedList::Cursor cursor_;
};

// `object`'s world position and rotation as drawn: `alpha` of the way between the last two
// physics steps when a dynamic body moves it (or an ancestor), else as it stands.
void drawn_pose(const World& engine, const SceneObject& object, float alpha, Vec3& position, Quat& rotation);

}  // namespace cs
