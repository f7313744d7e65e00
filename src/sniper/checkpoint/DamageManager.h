#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Template.h"
#include "platform/fps/BulletTarget.h"
#include "platform/fps/KitGun.h"
#include "sniper/checkpoint/GameManagerScriptForSniper.h"

// The health of one checkpoint-mission target, a soldier (tag "Enemy") or a bystander (tag
// "traffic"). The kit's hit zones pass it their bullet hits. Its death counts the kill against
// the director's CheckPoint (or fails the mission for a bystander), leaves a dead body posed like
// the target, pays the score keeper and, at the kill that reaches CheckPoint, shows the
// level-complete panel.
class DamageManager : public cs::BulletTarget {
public:
    std::vector<cs::Template> deadbody;  // picked by the killing hit's suffix
    std::vector<cs::AudioClip> hitsound;
    std::int32_t hp = 100;
    std::int32_t Score = 10;
    float distancedamage = 0.0f;
    cs::Ref<GameManagerScriptForSniper> GMSfS;
    cs::Ref<cs::SceneObject> GameObj;
    cs::Ref<cs::KitGun> gun;
    cs::Ref<cs::SceneObject> gunObj;
    std::int32_t targetPointer = 0;      // this target's kill number
    static std::int32_t targetSpointer;  // the mission's kill count, shared by every target
    bool pointer = false;
    cs::Ref<cs::SceneObject> LevelComplete;
    cs::Ref<cs::SceneObject> GameOver;
    cs::Ref<cs::SceneObject> Next;
    cs::Ref<cs::SceneObject> moreGames;

    void on_create() override;
    void on_start() override;
    void on_frame() override;

    // The velosity is taken and not used. This one leaves the death to the next frame.
    void ApplyDamage(std::int32_t damage, const cs::Vec3& velosity, float distance);
    // A hit zone's bullet hit: a hit that ends the health kills at once, with the zone's suffix.
    void ApplyDamage(std::int32_t damage, const cs::Vec3& velosity, float distance, std::int32_t suffix);
    void take_bullet_hit(std::int32_t damage, const cs::Vec3& velosity, float distance, std::int32_t suffix) override;

    void Dead(std::int32_t suffix);
    void AfterDead(std::int32_t suffix);
    // `target` and, child by namesake child, its descendants take the world poses of `source`'s.
    void CopyTransformsRecurse(const cs::SceneObject& source, cs::SceneObject& target);

    // Targets of delayed calls.
    void Complete();
    void Failed();

private:
    void count_kill();
};
