#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace cs {

// The player's score, shown on the HUD: the running total, and for a moment after each kill
// the points it earned and how far the shot flew.
class ScoreKeeper : public Component {
public:
    std::int32_t score = 0;
    std::int32_t last_points = 0;
    float last_distance = 0.0f;
    Ref<Text> score_text;  // the total
    Ref<Text> kill_text;   // "+50  86 m" after a kill, empty otherwise
    float kill_text_seconds = 2.5f;

    void on_start() override;

    void add_score(std::int32_t points, float distance);

    // Target of the delayed call that clears the kill line.
    void hide_kill();

private:
    void show_score();
};

}  // namespace cs
