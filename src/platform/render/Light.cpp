/*
 * Registers the light's fields by name and keeps the light in the engine's draw list from
 * on_enable until on_disable.
 */
#include "platform/render/Light.h"
#include "platform/core/World.h"

#include "platform/core/Register.h"
#include "platform/render/DrawList.h"

namespace cs {

CS_REGISTER(Light) {
    cls.field("kind", &Light::kind)
        .field("color", &Light::color)
        .field("range", &Light::range)
        .field("intensity", &Light::intensity);
}

void Light::on_enable() { engine().draw_list().add(*this); }

void Light::on_disable() { engine().draw_list().remove(*this); }

}  // namespace cs
