/*
 * Chooses the failure text each frame from the director's shared health and its clock, and leaves
 * it empty while neither has run out.
 */
#include "hero/FailReason.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

CS_REGISTER(FailReason) { cls.field("hero_down", &FailReason::hero_down).field("time_up", &FailReason::time_up); }

void FailReason::on_start() { manager_ = GameManager::in_scene(engine()); }

void FailReason::on_frame() {
    // A named string, so that `reason` can refer to any of the three without a copy.
    static const std::string none;
    const std::string& reason = GameManager::playerhealth <= 0.0f ? hero_down : manager_->time <= 0 ? time_up : none;
    auto& text = require_component<cs::Text>();
    if (text.text != reason) text.text = reason;
}
