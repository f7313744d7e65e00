/*
 * Marks the chosen vehicle's button and stores a new choice when one is pressed. Vehicle numbers
 * count from 1 while the button list counts from 0, and both the start and a press go through
 * mark, which does that conversion.
 */
#include "shell/VehicleChoice.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Image.h"
#include "shell/GameKeys.h"

CS_REGISTER(VehicleChoice) {
    cls.field("buttons", &VehicleChoice::buttons)
        .field("chosen_color", &VehicleChoice::chosen_color)
        .field("other_color", &VehicleChoice::other_color)
        .field("Click", &VehicleChoice::Click)
        .op("Choose", &VehicleChoice::Choose);
}

void VehicleChoice::on_start() {
    // What the HUD drives: an absent or unknown number drives the first.
    const std::int32_t kept = engine().store().get_int(keys::vehicle);
    // With four buttons, a stored 0 or 5 marks the first. Only the marking falls back; the stored
    // number is left alone.
    mark(kept >= 1 && static_cast<std::size_t>(kept) <= buttons.size() ? kept : 1);
}

void VehicleChoice::Choose(std::int32_t vehicle) {
    // Refused before the click and the store, so a bad number from a button changes nothing but
    // the log.
    if (vehicle < 1 || static_cast<std::size_t>(vehicle) > buttons.size()) {
        engine().log().write("VehicleChoice: no vehicle " + std::to_string(vehicle));
        return;
    }
    require_component<cs::AudioSource>().play_one_shot(Click);
    auto& store = engine().store();
    store.set_int(keys::vehicle, vehicle);
    store.save();
    mark(vehicle);
}

// Recolours the whole list, which also clears the previous mark: for vehicle 2, index 1 gets the
// chosen colour and the rest the other. A button without an image is skipped.
void VehicleChoice::mark(std::int32_t vehicle) {
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (auto* image = buttons[i]->get_component<cs::Image>())
            image->color = static_cast<std::int32_t>(i) + 1 == vehicle ? chosen_color : other_color;
}
