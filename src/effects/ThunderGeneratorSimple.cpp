#include "effects/ThunderGeneratorSimple.h"

#include <glm/geometric.hpp>

#include "effects/Thunder.h"
#include "platform/core/Register.h"

namespace {

// A move shorter than 0.00001 (this, squared) leaves the base line as it is.
constexpr float move_threshold = 9.9999994e-11f;

bool moved(const cs::Vec3& now, const cs::Vec3& before) {
    const cs::Vec3 d = now - before;
    return glm::dot(d, d) >= move_threshold;
}

}  // namespace

CS_REGISTER(ThunderGeneratorSimple) {
    cls.inherits<ThunderGenerator>()
        .field("StartPoint", &ThunderGeneratorSimple::StartPoint)
        .field("EndPoint", &ThunderGeneratorSimple::EndPoint)
        .field("MovementSpeed", &ThunderGeneratorSimple::MovementSpeed)
        .field("MovementAmplitude", &ThunderGeneratorSimple::MovementAmplitude)
        .field("StartPos", &ThunderGeneratorSimple::StartPos)
        .field("EndPos", &ThunderGeneratorSimple::EndPos);
}

// Builds without the movement test, because newly made strikes hold zero points even when neither
// end has moved.
void ThunderGeneratorSimple::InitThunders() { ConstructPath(); }

void ThunderGeneratorSimple::UpdateThunders() {
    // Compares with the ends of the last build, not of the last frame, so a slow drift adds up
    // until it passes the threshold and triggers a rebuild.
    if (moved(StartPoint->position(), StartPos) || moved(EndPoint->position(), EndPos)) ConstructPath();
    disturb_paths(MovementSpeed, MovementAmplitude, true);
    flicker_light(MovementSpeed);
    oThunder->bUpdateVertices = true;
}

void ThunderGeneratorSimple::ConstructPath() {
    StartPos = StartPoint->position();
    EndPos = EndPoint->position();
    for (ThunderStrike& strike : strikes()) {
        const int n = strike.m_iNbSection;
        for (int j = 0; j < n; ++j) {
            // With 5 points, j = 1 gives t = 0.25, a quarter of the way; a single point stays at
            // the start.
            const float t = n > 1 ? static_cast<float>(j) / static_cast<float>(n - 1) : 0.0f;
            const cs::Vec3 base = StartPos * (1.0f - t) + EndPos * t;
            strike.m_vOriginPathPointArray[static_cast<std::size_t>(j)] = base;
            strike.m_vPathPointArray[static_cast<std::size_t>(j)] = base;
        }
    }
    oThunder->oLight->range = 2.0f * glm::distance(StartPos, EndPos);
}
