#pragma once

#include <string>

#include "platform/core/Component.h"

namespace cs {

// An on-screen control for a virtual button ("Fire3"): a Button's pointer down calls `Down`
// and its pointer up `Up`, so the screen holds the same button that a key, a mouse button or
// a pad's trigger holds, and a tap is a press of one frame.
class VirtualButton : public Component {
public:
    std::string button;

    void Down();
    void Up();
    void on_disable() override;

private:
    bool held_ = false;
};

}  // namespace cs
