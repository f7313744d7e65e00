#include "effects/LightControl.h"

#include "platform/core/Random.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"

CS_REGISTER(LightControl) { cls.field("nRand", &LightControl::nRand); }

void LightControl::on_frame() {
    nRand = engine().random().range(4.0f, 5.0f);
    require_component<cs::Light>().intensity = nRand;
}
