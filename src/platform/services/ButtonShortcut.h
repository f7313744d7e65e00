#pragma once

#include <string>

#include "platform/core/Component.h"

namespace cs {

// A key for a UI button: when the virtual button `key` goes down ("Zoom" is Z on the desktop, Y
// on a pad), the Button on this object is pressed as a tap would, if a tap could reach it now.
class ButtonShortcut : public Component {
public:
    std::string key;

    void on_frame() override;
};

}  // namespace cs
