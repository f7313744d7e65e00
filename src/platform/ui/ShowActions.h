#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Binding.h"

namespace cs {

// Calls its bindings each time its object is switched on: scene wiring for "when this shows,
// do that", such as a completion banner that opens the screen's dialog.
class ShowActions : public Component {
public:
    std::vector<Binding> on_show;

    void on_enable() override;
};

}  // namespace cs
