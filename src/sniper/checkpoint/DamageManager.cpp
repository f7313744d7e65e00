/*
 * Turns bullet hits into lost health, and the hit that empties it into a death. take_bullet_hit
 * goes through the four-argument ApplyDamage, which calls Dead at once; the other overload only
 * lowers hp, and on_frame finds it empty and calls Dead. Dead counts the kill, swaps the target
 * for a posed body and pays the score. The director's decide lets one result through, which a
 * delayed Complete or Failed then shows.
 */
#include "sniper/checkpoint/DamageManager.h"

#include "platform/core/Random.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/fps/ScoreKeeper.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"
#include "shell/MissionProgress.h"

std::int32_t DamageManager::targetSpointer = 0;

CS_REGISTER(DamageManager) {
    cls.field("deadbody", &DamageManager::deadbody)
        .field("hitsound", &DamageManager::hitsound)
        .field("hp", &DamageManager::hp)
        .field("Score", &DamageManager::Score)
        .field("distancedamage", &DamageManager::distancedamage)
        .field("GMSfS", &DamageManager::GMSfS)
        .field("GameObj", &DamageManager::GameObj)
        .field("gun", &DamageManager::gun)
        .field("gunObj", &DamageManager::gunObj)
        .field("targetPointer", &DamageManager::targetPointer)
        .shared("targetSpointer", &DamageManager::targetSpointer)
        .field("pointer", &DamageManager::pointer)
        .field("LevelComplete", &DamageManager::LevelComplete)
        .field("GameOver", &DamageManager::GameOver)
        .field("Next", &DamageManager::Next)
        .field("moreGames", &DamageManager::moreGames)
        .op("Dead", &DamageManager::Dead)
        .op("AfterDead", &DamageManager::AfterDead)
        .op("Complete", &DamageManager::Complete)
        .op("Failed", &DamageManager::Failed);
}

namespace {

// Missions above this number have no next mission to offer.
constexpr int last_mission_with_a_next = 13;
constexpr int head_suffix = 2;
constexpr std::int32_t head_shot_factor = 5;

}  // namespace

void DamageManager::on_create() {
    auto* found = engine().find_component<cs::KitGun>();
    gun = found ? found->ref_to<cs::KitGun>() : cs::Ref<cs::KitGun>();
}

void DamageManager::on_start() {
    // The count is static and outlives the targets of an earlier mission. Each target clears it on
    // starting, so the numbering relies on all of them starting before the first kill.
    targetSpointer = 0;
    GMSfS = GameObj->component_ref<GameManagerScriptForSniper>();
}

void DamageManager::on_frame() {
    // No suffix is known on this path, so a random one is drawn. It stands in for the hit's suffix
    // throughout Dead, for the score as well as the body.
    if (hp <= 0) Dead(engine().random().range(0, static_cast<int>(deadbody.size())));
    // A one-shot flag: it raises this target's own number once and clears itself. With a number
    // other than 0, count_kill leaves the shared count alone.
    if (pointer) {
        pointer = false;
        targetPointer += 1;
    }
}

void DamageManager::ApplyDamage(std::int32_t damage, const cs::Vec3& /*velosity*/, float distance) {
    if (hp <= 0) return;
    distancedamage = distance;
    hp -= damage;
}

void DamageManager::ApplyDamage(std::int32_t damage, const cs::Vec3& /*velosity*/, float distance,
                                std::int32_t suffix) {
    // Hits on a target already out of health are ignored, so they can't kill it twice. From 100,
    // two hits of 60 leave 40, then -20, and the second calls Dead.
    if (hp <= 0) return;
    distancedamage = distance;
    hp -= damage;
    if (hp <= 0) Dead(suffix);
}

void DamageManager::take_bullet_hit(std::int32_t damage, const cs::Vec3& velosity, float distance,
                                    std::int32_t suffix) {
    ApplyDamage(damage, velosity, distance, suffix);
}

// ---- death -----------------------------------------------------------------------------

void DamageManager::Dead(std::int32_t suffix) {
    count_kill();

    const cs::Template& body = cs::at_index(deadbody, suffix, "deadbody");
    cs::SceneObject& target = object();
    cs::Ref<cs::SceneObject> dead = engine().clone(body, target.position(), target.rotation());
    CopyTransformsRecurse(target, *dead);
    engine().destroy(*dead, 5.0f);
    engine().destroy(target, 1.0f);
    target.set_active(false);

    AfterDead(suffix);
}

// For an enemy still numbered 0, the shared count goes up and becomes its number: with CheckPoint
// 3, the third such kill gets 3 and completes the mission. decide is asked last because asking
// uses it up; an earlier kill must not spend it.
void DamageManager::count_kill() {
    if (object().compare_tag("traffic")) {
        if (GMSfS->decide()) invoke("Failed", 0.0f);  // after the current step, not within it
        return;
    }
    if (!object().compare_tag("Enemy")) return;
    const std::int32_t old = targetPointer;
    targetPointer = old + 1;
    if (old == 0) {
        targetSpointer += 1;
        targetPointer = targetSpointer;
    }
    // Equality: a kill beyond the checkpoint completes nothing.
    if (targetPointer == GMSfS->CheckPoint && GMSfS->decide()) invoke("Complete", 1.0f);
}

void DamageManager::AfterDead(std::int32_t suffix) {
    // A head shot with the default Score of 10 pays 50, any other suffix 10.
    const std::int32_t points = suffix == head_suffix ? head_shot_factor * Score : Score;
    if (auto* keeper = engine().find_component<cs::ScoreKeeper>()) keeper->add_score(points, distancedamage);
}

void DamageManager::CopyTransformsRecurse(const cs::SceneObject& source, cs::SceneObject& target) {
    // The parent is posed before its children, since moving it afterwards would carry them along.
    // A child of the body without a namesake keeps its place relative to its parent.
    target.set_position(source.position());
    target.set_rotation(source.rotation());
    for (const auto& child : target.children()) {
        for (const auto& namesake : source.children())
            if (namesake->name() == child->name()) {
                CopyTransformsRecurse(*namesake, *child);
                break;
            }
    }
}

// ---- panels ----------------------------------------------------------------------------

void DamageManager::Complete() {
    shell::record_win(engine().store(), keys::ulevels);
    // The stored level is still the mission just won, so 14 is the first to swap the Next button
    // for moreGames.
    if (engine().store().get_int(keys::level) > last_mission_with_a_next) {
        Next->set_active(false);
        moreGames->set_active(true);
    }
    gun->set_zoomed(false);
    LevelComplete->set_active(true);
}

void DamageManager::Failed() {
    gun->set_zoomed(false);
    GameOver->set_active(true);
}
