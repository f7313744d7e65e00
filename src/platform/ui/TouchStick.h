#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace cs {

struct ScreenRect;

// An on-screen stick: a finger that goes down inside it holds it, and where the finger is from
// the stick's centre, over half its short side, becomes the two axes `x_axis` (right positive)
// and `y_axis` (up positive), each in -1..1, zero within the dead zone and again when the finger
// lifts. The knob, a child with a UiRect, follows the finger.
class TouchStick : public Component {
public:
    std::string x_axis = "Move X";
    std::string y_axis = "Move Y";
    float dead_zone = 0.15f;  // of the radius, measured on the length of the offset
    Ref<SceneObject> knob;
    Vec2 value{0.0f};  // what the axes hold now

    // Pointer routing: the finger went down at `point` on the stick, placed at `rect` on the screen.
    void grab(const ScreenRect& rect, Vec2 point);
    void drag(Vec2 point);
    void release();
    bool held() const { return held_; }

    void on_frame() override;
    void on_disable() override { release(); }

private:
    void write(Vec2 v);

    bool held_ = false;
    Vec2 centre_{0.0f};
    float radius_ = 1.0f;
};

}  // namespace cs
