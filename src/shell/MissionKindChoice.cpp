/*
 * Lays out the campaign buttons of the main menu and carries out the player's choice. At start it
 * finds which kinds have a campaign file, spreads their buttons evenly around the centre and marks
 * the running one. A press goes through Choose, which checks the kind again, saves it and switches
 * campaign if it differs from the running one.
 */
#include "shell/MissionKindChoice.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "shell/GameKeys.h"

CS_REGISTER(MissionKindChoice) {
    cls.field("kinds", &MissionKindChoice::kinds)
        .field("buttons", &MissionKindChoice::buttons)
        .field("spacing", &MissionKindChoice::spacing)
        .field("chosen_color", &MissionKindChoice::chosen_color)
        .field("other_color", &MissionKindChoice::other_color)
        .field("Click", &MissionKindChoice::Click)
        .field("taglines", &MissionKindChoice::taglines)
        .field("tagline", &MissionKindChoice::tagline)
        .op("Choose", &MissionKindChoice::Choose);
}

void MissionKindChoice::on_start() {
    // Buttons are matched to kinds by index alone, so a different count stops the menu here
    // instead of reading past the end of the shorter list.
    if (buttons.size() != kinds.size())
        throw cs::PlatformError("MissionKindChoice: " + std::to_string(kinds.size()) + " kinds but " +
                                std::to_string(buttons.size()) + " buttons");
    // Each kind's campaign file is looked for once.
    std::vector<bool> offer(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) offer[i] = engine().assets().has_campaign(kinds[i]);
    const auto count = std::count(offer.begin(), offer.end(), true);
    const std::string& running = engine().assets().campaign().name;
    // The offered buttons side by side, centred on the row; the others hidden.
    float x = -0.5f * spacing * static_cast<float>(count - 1);
    // With three kinds offered and a spacing of 240, x starts at -240 and the buttons land at
    // -240, 0 and 240; with two, at -120 and 120. A hidden kind does not advance x, so it leaves
    // no gap.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        cs::SceneObject& button = *buttons[i];
        const bool shown = offer[i];
        button.set_active(shown);
        if (!shown) continue;
        button.require_component<cs::UiRect>().offset.x = x;
        x += spacing;
        if (auto* image = button.get_component<cs::Image>())
            image->color = kinds[i] == running ? chosen_color : other_color;
        // A mark by shape as well as colour, where the card has one.
        if (cs::SceneObject* chosen = button.find_child("Chosen")) chosen->set_active(kinds[i] == running);
        // The length of taglines is not checked against kinds, hence the index test: a kind
        // without a line of its own keeps the scene's text.
        if (kinds[i] == running && tagline && i < taglines.size() && !taglines[i].empty())
            tagline->require_component<cs::Text>().text = taglines[i];
    }
}

void MissionKindChoice::Choose(const std::string& kind) {
    if (!offered(kind)) {
        engine().log().write("MissionKindChoice: no campaign \"" + kind + "\" to choose");
        return;
    }
    require_component<cs::AudioSource>().play_one_shot(Click);
    auto& store = engine().store();
    // Saved before the switch, and also when the kind is already running, so the stored choice
    // always matches the last accepted press.
    store.set_string(keys::campaign, kind);
    store.save();
    if (kind != engine().assets().campaign().name) engine().switch_campaign(kind);
}

// Both conditions are needed: a kind outside the menu's list is refused even if its campaign file
// exists.
bool MissionKindChoice::offered(const std::string& kind) const {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end() && engine().assets().has_campaign(kind);
}
