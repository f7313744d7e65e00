#include "platform/render/Light.h"

#include "platform/core/Registry.h"

namespace cs {

CS_REGISTER(Light) {
    cls.field("kind", &Light::kind)
        .field("color", &Light::color)
        .field("range", &Light::range)
        .field("intensity", &Light::intensity);
}

}  // namespace cs
