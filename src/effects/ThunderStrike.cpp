#include "effects/ThunderStrike.h"

#include <algorithm>

// A negative count makes a strike without points rather than a failed allocation.
ThunderStrike::ThunderStrike(std::int32_t nb_section)
    : m_iNbSection(std::max(nb_section, 0)),
      m_vPathPointArray(static_cast<std::size_t>(std::max(nb_section, 0)), cs::Vec3(0.0f)),
      m_vOriginPathPointArray(static_cast<std::size_t>(std::max(nb_section, 0)), cs::Vec3(0.0f)) {}
