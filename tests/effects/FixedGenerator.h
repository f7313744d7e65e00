#pragma once

#include "effects/ThunderGenerator.h"
#include "platform/core/Math.h"

namespace effects_test {

// A generator with paths set by the test: strike s runs straight from `start` to `end`, shifted
// by s along y. It counts its initialisations and updates.
class FixedGenerator : public ThunderGenerator {
public:
    cs::Vec3 start{0.0f, 0.0f, 0.0f};
    cs::Vec3 end{0.0f, 10.0f, 0.0f};
    int inits = 0;
    int updates = 0;

    void InitThunders() override;
    void UpdateThunders() override;
};

}  // namespace effects_test
