#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/physics/CharacterMover.h"

// The close-range enemy of the checkpoint mission. It wanders between random points of its area,
// now walking, now standing; when the player (the object tagged "Look") comes within 15 units it
// stops, turns to the player and lobs a shell every 3 seconds.
class Enemy : public cs::Component {
public:
    cs::Ref<cs::SceneObject> Player;
    float PlayerDistance = 0.0f;
    float RotationDamping = 0.0f;
    cs::Template Shell;
    cs::Ref<cs::SceneObject> ShellSpawn;
    float mytime = 1.0f;  // seconds until the next shot is scheduled
    float GravityMult = 1.0f;
    float Slip = 10.0f;
    float fallvelocity = 0.0f;
    cs::Vec3 moveDirection{0.0f};
    cs::Ref<cs::SceneObject> Myself;  // none: the enemy's own object plays the poses
    float Speed = 3.0f;
    std::vector<cs::AudioClip> footstepSound;
    cs::Vec3 targetPosition{0.0f};
    std::int32_t timethink = 0;  // frames left before a new target is drawn
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    std::string Shooting;
    std::int32_t state = 0;  // 0 walk, 1 stand
    cs::Ref<cs::CharacterMover> characterController;
    float DistanceToGround = 0.1f;
    bool isGrounded = false;

    void on_create() override;
    void on_start() override;
    void on_frame() override;

    // Target of the delayed call that fires the scheduled shot.
    void Bullet();

private:
    void face_player(float t);
    void think();
    bool ground_check() const;
    void walk(float t);
    void cross_fade(const std::string& clip);
};
