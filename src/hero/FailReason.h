#pragma once

#include <string>

#include "hero/GameManager.h"
#include "platform/core/Component.h"

// Tells the player on the failed panel why the mission failed: the hero shot down, or the clock
// run out (both can hold at once; the hero's fall is told first).
class FailReason : public cs::Component {
public:
    std::string hero_down = "YOUR HERO WAS SHOT DOWN";
    std::string time_up = "TIME IS UP";

    void on_start() override;
    void on_frame() override;

private:
    cs::Ref<GameManager> manager_;
};
