#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

// One mission button of the level selection: open when "ulevels" has reached its mission,
// otherwise left as the scene has it (lock shown, button disabled). A mission below "ulevels"
// has been won, and shows its `xWon` mark.
class Level : public cs::Component {
public:
    std::int32_t LeveLId = 0;
    cs::Ref<cs::SceneObject> xLock;
    cs::Ref<cs::SceneObject> xWon;
    bool Locked = true;
    // The key that opens missions in this kind: "ulevels", or what the kind's next-mission
    // action raises instead (the vehicle's "levelUnlock").
    std::string unlockKey = "ulevels";

    void on_start() override;
};
