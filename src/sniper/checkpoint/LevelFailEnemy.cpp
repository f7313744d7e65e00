#include "sniper/checkpoint/LevelFailEnemy.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "sniper/checkpoint/GameManagerScriptForSniper.h"

CS_REGISTER(LevelFailEnemy) {
    cls.field("MisisonFailed", &LevelFailEnemy::MisisonFailed).field("gun", &LevelFailEnemy::gun);
}

void LevelFailEnemy::on_start() {
    auto* found = engine().find_component<cs::KitGun>();
    gun = found ? found->ref_to<cs::KitGun>() : cs::Ref<cs::KitGun>();
}

void LevelFailEnemy::on_trigger_enter(cs::Collider& other) {
    if (!other.object().compare_tag("Enemy")) return;
    // After the last kill or a bystander's death the result stands: no panel under or over it.
    auto* director = engine().find_component<GameManagerScriptForSniper>();
    if (director && !director->decide()) return;
    gun->set_zoomed(false);
    MisisonFailed->set_active(true);
}
