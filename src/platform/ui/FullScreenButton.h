#pragma once

#include "platform/core/Component.h"

namespace cs {

// Marks a button that switches full screen, shown only where the host has a switch of its own
// (the page, which asks the browser from the tap's own handler); elsewhere its object is off.
class FullScreenButton : public Component {
public:
    void on_create() override;
};

}  // namespace cs
