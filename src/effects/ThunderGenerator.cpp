#include "effects/ThunderGenerator.h"

#include <cmath>

#include "effects/Thunder.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"

std::shared_ptr<PerlinNoise> ThunderGenerator::oPerlinNoise;

CS_REGISTER(ThunderGenerator) { cls.field("oThunder", &ThunderGenerator::oThunder); }

void ThunderGenerator::on_create() { oPerlinNoise = std::make_shared<PerlinNoise>(engine().random()); }

void ThunderGenerator::SetThunder(Thunder& thunder) {
    oThunder = thunder.ref_to<Thunder>();
    // Shares ownership of the array instead of copying the strikes, so points written here are the
    // ones the bolt reads. If the bolt puts another array in its pointer, this must be called
    // again.
    oThunderStrikeArray = thunder.oThunderStrikeArray;
}

std::vector<ThunderStrike>& ThunderGenerator::strikes() const {
    if (!oThunderStrikeArray)
        throw cs::PlatformError("'" + object().path() + "' has no strikes: no Thunder has attached itself");
    return *oThunderStrikeArray;
}

void ThunderGenerator::disturb_paths(float movement_speed, float movement_amplitude, bool move_ends) {
    const PerlinNoise& noise = *oPerlinNoise;
    const float t = static_cast<float>(engine().time().game_time) * movement_speed;
    std::vector<ThunderStrike>& all = strikes();
    for (std::size_t i = 0; i < all.size(); ++i) {
        ThunderStrike& strike = all[i];
        const int n = strike.m_iNbSection;
        const float strike_index = static_cast<float>(i);
        for (int j = 0; j < n; ++j) {
            const cs::Vec3& base = strike.m_vOriginPathPointArray[static_cast<std::size_t>(j)];
            cs::Vec3& shown = strike.m_vPathPointArray[static_cast<std::size_t>(j)];
            if (!move_ends && (j == 0 || j == n - 1)) {
                shown = base;
                continue;
            }
            // The strike index separates strikes whose base points coincide; without it they would
            // move as one line.
            const float seed = base.x + strike_index + base.y + base.z;
            const cs::Vec3 offset{noise.noise(t * 0.1365143f + seed), noise.noise(t * 1.21688f + seed),
                                  noise.noise(t * 2.5564f + seed)};
            const float along = n > 1 ? static_cast<float>(j) / static_cast<float>(n - 1) : 0.0f;
            // Rises and falls linearly along the strike: of 11 points, j = 2 gives along 0.2 and
            // weight 0.2, j = 5 gives 0.5, and j = 8 gives 0.2 again.
            const float weight = 0.5f - std::abs(along - 0.5f);
            // Starts from the base point, not from the last displayed one, so the offsets do not
            // pile up from frame to frame.
            shown = base + offset * movement_amplitude * weight;
        }
    }
}

void ThunderGenerator::flicker_light(float movement_speed) {
    const float t = static_cast<float>(engine().time().game_time) * movement_speed;
    // Scales from the bolt's own setting, not from the light's current value: noise 0 gives half
    // of fLightIntensity, noise 0.5 gives twice it.
    oThunder->oLight->intensity = oThunder->fLightIntensity * (oPerlinNoise->noise(t) * 3.0f + 0.5f);
}
