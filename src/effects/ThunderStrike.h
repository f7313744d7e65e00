#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

// One strike of a bolt: a polyline of points in world space.
class ThunderStrike {
public:
    explicit ThunderStrike(std::int32_t nb_section);

    std::int32_t m_iNbSection = 0;
    std::vector<cs::Vec3> m_vPathPointArray;        // displayed: the mesh is built from these
    std::vector<cs::Vec3> m_vOriginPathPointArray;  // undisturbed: the generator adds its noise to these
    float m_fParticularThicknees = -1.0f;           // -1: the bolt's fThunderThickness
};
