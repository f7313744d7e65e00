#pragma once

#include "platform/core/Component.h"

namespace cs {

// A soft round shadow on the ground under its parent (a character, a vehicle), so that its
// height above the street reads: each frame a ray straight down from the parent finds the
// first fixed surface under it, and this object lies flat on it, smaller the higher the parent
// flies. Its children carry the look (stacked translucent discs). It only reads physics, so
// play is the same with or without it; no surface within `reach` hides it.
class BlobShadow : public Component {
public:
    float size = 1.2f;    // across at the parent's feet
    float reach = 40.0f;  // the longest drop it looks for ground over
    float lift = 0.03f;   // kept above the ground, against flicker with it

    void on_frame() override;
};

}  // namespace cs
