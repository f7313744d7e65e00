#include "hero/Reinforcements.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

CS_REGISTER(Reinforcements) {
    cls.field("after", &Reinforcements::after)
        .field("wave", &Reinforcements::wave)
        .op("Arrive", &Reinforcements::Arrive);
}

void Reinforcements::on_start() { invoke("Arrive", after); }

void Reinforcements::Arrive() { wave->set_active(true); }
