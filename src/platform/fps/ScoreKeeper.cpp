/*
 * Keeps a running score and its two HUD lines: add_score updates the total and shows the kill
 * line, which a delayed hide_kill empties.
 */
#include "platform/fps/ScoreKeeper.h"

#include <cmath>
#include <string>

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(ScoreKeeper) {
    cls.field("score", &ScoreKeeper::score)
        .field("last_points", &ScoreKeeper::last_points)
        .field("last_distance", &ScoreKeeper::last_distance)
        .field("score_text", &ScoreKeeper::score_text)
        .field("kill_text", &ScoreKeeper::kill_text)
        .field("kill_text_seconds", &ScoreKeeper::kill_text_seconds)
        .op("hide_kill", &ScoreKeeper::hide_kill);
}

void ScoreKeeper::on_start() {
    show_score();
    if (Text* line = kill_text.get()) line->text.clear();
}

// The score counts even when neither text is set.
void ScoreKeeper::add_score(std::int32_t points, float distance) {
    score += points;
    last_points = points;
    last_distance = distance;
    show_score();
    if (Text* line = kill_text.get()) {
        line->text = "+" + std::to_string(points) + "  " + std::to_string(std::lround(distance)) + " m";
        // Drops the hide still pending from an earlier kill: at 2.5 seconds, kills at 0 and 2 keep
        // the line up until 4.5, not 2.5.
        cancel_invokes();
        invoke("hide_kill", kill_text_seconds);
    }
}

void ScoreKeeper::hide_kill() {
    if (Text* line = kill_text.get()) line->text.clear();
}

void ScoreKeeper::show_score() {
    if (Text* total = score_text.get()) total->text = std::to_string(score);
}

}  // namespace cs
