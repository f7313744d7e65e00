#pragma once

#include "platform/core/Component.h"

// Keeps its object facing `look`, world up kept up.
class wheretolook : public cs::Component {
public:
    cs::Ref<cs::SceneObject> look;

    void on_frame() override;
};
