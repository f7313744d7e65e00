/*
 * Makes the sky, fog and ambient fields known under their registered names and keeps the component
 * in the engine's draw list from on_enable to on_disable, which is where the front-end looks for
 * it.
 */
#include "platform/render/Environment.h"
#include "platform/core/World.h"

#include "platform/core/Register.h"
#include "platform/render/DrawList.h"

namespace cs {

CS_REGISTER(Environment) {
    cls.field("sky_top", &Environment::sky_top)
        .field("sky_horizon", &Environment::sky_horizon)
        .field("fog_color", &Environment::fog_color)
        .field("fog_start", &Environment::fog_start)
        .field("fog_end", &Environment::fog_end)
        .field("ambient", &Environment::ambient)
        .field("ground_ambient", &Environment::ground_ambient);
}

void Environment::on_enable() { engine().draw_list().add(*this); }

void Environment::on_disable() { engine().draw_list().remove(*this); }

}  // namespace cs
