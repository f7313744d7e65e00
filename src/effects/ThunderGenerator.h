#pragma once

#include <memory>
#include <vector>

#include "effects/PerlinNoise.h"
#include "effects/ThunderStrike.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Thunder;

// Base of the path generators that a bolt (Thunder on the same object) drives: the bolt makes
// the strikes, the generator fills their points.
class ThunderGenerator : public cs::Component {
public:
    // Shared by every generator of the run; each new generator replaces it with a new pattern.
    static std::shared_ptr<PerlinNoise> oPerlinNoise;

    cs::Ref<Thunder> oThunder;
    std::shared_ptr<std::vector<ThunderStrike>> oThunderStrikeArray;  // the very array the bolt holds

    void on_create() override;

    // Builds the paths of all strikes (at the bolt's start and after it remakes its strikes).
    virtual void InitThunders() = 0;
    // Moves the paths for the current frame and flags the bolt's vertices.
    virtual void UpdateThunders() = 0;

    void SetThunder(Thunder& thunder);

protected:
    // The bolt's strikes; PlatformError before a bolt has attached itself.
    std::vector<ThunderStrike>& strikes() const;
    // The displayed points: base points plus noise at three rates, weighted 0 at the ends and 0.5
    // in the middle of each strike; then the flicker of the bolt's light.
    void disturb_paths(float movement_speed, float movement_amplitude, bool move_ends);
    void flicker_light(float movement_speed);
};
