#include "hero/Reinforcements.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"

CS_REGISTER(Reinforcements) {
    cls.field("after", &Reinforcements::after)
        .field("wave", &Reinforcements::wave)
        .op("Arrive", &Reinforcements::Arrive);
}

void Reinforcements::on_start() { invoke("Arrive", after); }

// The wave comes in with the sound on this object, if it has one: the player hears that another
// soldier is on the field before the arrow turns to it.
void Reinforcements::Arrive() {
    wave->set_active(true);
    if (auto* sound = get_component<cs::AudioSource>()) sound->play();
}
