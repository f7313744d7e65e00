#pragma once

#include "platform/core/Component.h"

// The hero's laser bolt: flies straight ahead at `Speed` and removes itself after 2 s. It does
// not react to its own contacts; the enemies' health does.
class Bullet : public cs::Component {
public:
    float Speed = 0.0f;  // world units per second

    void on_start() override;
    void on_frame() override;

    void DestroyBullet();
};
