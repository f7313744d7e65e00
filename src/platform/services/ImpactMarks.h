#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

class World;
class MeshRenderer;

// Marks where shots strike the city: a dark scorch flat on the wall or the ground at the
// point hit, fading away over `life` seconds. The marks are a pool of `count`, made with the
// first mark and reused oldest first, so a fight allocates nothing for them however long it
// runs. They have no collider: play is the same with or without them.
class ImpactMarks : public Component {
public:
    int count = 32;
    float size = 0.4f;   // across, in metres, unless the shot says
    float life = 10.0f;  // seconds a mark shows, the last third of it fading
    Color color{0.07f, 0.06f, 0.05f, 0.75f};

    // A mark at `point` on a surface facing `normal`, `across` metres wide (0: the pool's
    // size), through the scene's pool (made under an object of its own when the scene has
    // none). A normal of no length leaves none.
    static void leave(World& engine, const Vec3& point, const Vec3& normal, float across = 0.0f);

    void on_frame() override;

private:
    struct Mark {
        MeshRenderer* renderer = nullptr;
        double until = 0.0;  // game time it is gone
    };
    void place(const Vec3& point, const Vec3& normal, float across);
    std::vector<Mark> marks_;
    std::size_t next_ = 0;
};

}  // namespace cs
