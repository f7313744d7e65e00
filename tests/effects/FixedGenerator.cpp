/*
 * Writes straight strike paths into the strike array shared with the bolt, then raises the bolt's
 * vertex flag so the new points get used. Initialising also runs an update, so one initialisation
 * raises both counters.
 */
#include "FixedGenerator.h"
#include "effects/Thunder.h"
#include "platform/core/Register.h"

namespace effects_test {

CS_REGISTER(FixedGenerator) { cls.inherits<ThunderGenerator>(); }

void FixedGenerator::InitThunders() {
    ++inits;
    UpdateThunders();
}

void FixedGenerator::UpdateThunders() {
    ++updates;
    std::vector<ThunderStrike>& all = *oThunderStrikeArray;
    for (std::size_t s = 0; s < all.size(); ++s) {
        const int n = all[s].m_iNbSection;
        const cs::Vec3 shift{0.0f, static_cast<float>(s), 0.0f};
        for (int j = 0; j < n; ++j) {
            // A strike of one point would divide by zero here, so that point sits at `start`.
            const float t = n > 1 ? static_cast<float>(j) / static_cast<float>(n - 1) : 0.0f;
            all[s].m_vPathPointArray[static_cast<std::size_t>(j)] = start * (1.0f - t) + end * t + shift;
        }
    }
    oThunder->bUpdateVertices = true;
}

}  // namespace effects_test
