/*
 * Follows the vehicle from target to target and reports each delivery to the HUD. on_start gathers
 * targets and markers from tagged parent objects; on_trigger_enter then pays, raises levelcomplete
 * for GamePlayCanvasManager to bank, and halts the vehicle. If the target index equals the
 * manager's CheckPoint, the win follows through Stop; otherwise the index moves on and dontStop
 * releases the vehicle.
 */
#include "vehicle/PlayerTasks.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"
#include "vehicle/GamePlayCanvasManager.h"

namespace {

constexpr std::int32_t pay_per_target = 250;

// Throws with the tag's name when nothing carries it, so a scene set up wrongly stops at the
// lookup and not at a later null pointer.
cs::SceneObject& tagged(cs::World& engine, const char* tag) {
    cs::SceneObject* found = engine.find_with_tag(tag);
    if (!found) throw cs::PlatformError(std::string("no object tagged \"") + tag + "\"");
    return *found;
}

// Appends in child order and keeps what the list already holds, so entries set beforehand shift
// the children's indices.
void append_children(const cs::SceneObject& parent, std::vector<cs::Ref<cs::SceneObject>>& list) {
    for (const auto& child : parent.children()) list.push_back(child->ref());
}

}  // namespace

CS_REGISTER(PlayerTasks) {
    cls.field("LevelComplete", &PlayerTasks::LevelComplete)
        .field("TargetPoints", &PlayerTasks::TargetPoints)
        .field("Targetobj", &PlayerTasks::Targetobj)
        .field("currenttarget", &PlayerTasks::currenttarget)
        .field("targetpointer", &PlayerTasks::targetpointer)
        .field("fruitPoints", &PlayerTasks::fruitPoints)
        .field("fruitobj", &PlayerTasks::fruitobj)
        .field("currentfruit", &PlayerTasks::currentfruit)
        .field("levelcomplete", &PlayerTasks::levelcomplete)
        .field("gameplayscript", &PlayerTasks::gameplayscript)
        .field("GameObj", &PlayerTasks::GameObj)
        .field("curentearning", &PlayerTasks::curentearning)
        .field("fruitpointer", &PlayerTasks::fruitpointer)
        .field("delivered", &PlayerTasks::delivered);
}

void PlayerTasks::on_create() { find_hud(); }

void PlayerTasks::find_hud() { gameplayscript = GameObj->component_ref<GamePlayCanvasManager>(); }

// ---- set-up ----------------------------------------------------------------------------

void PlayerTasks::on_start() {
    find_hud();
    Targetobj = tagged(engine(), "targetobj").ref();
    append_children(*Targetobj, TargetPoints);
    cs::at_index(TargetPoints, targetpointer, "TargetPoints")->set_active(true);
    currenttarget = tagged(engine(), "BigCube").ref();
    fruitobj = tagged(engine(), "noob").ref();
    append_children(*fruitobj, fruitPoints);
    currentfruit = cs::at_index(fruitPoints, fruitpointer, "fruitPoints");
}

// ---- at a target -----------------------------------------------------------------------

void PlayerTasks::on_trigger_enter(cs::Collider& other) {
    if (!other.object().compare_tag("BigCube")) return;
    // A target reached after the clock ran out wins nothing: the time-out dialog is up.
    if (gameplayscript && gameplayscript->isGameOver) return;
    curentearning = cs::saturating_add(curentearning, pay_per_target);
    // Stored before levelcomplete goes up, because bank_earning reads this key once it sees the
    // flag.
    engine().store().set_int(keys::earning, curentearning);
    levelcomplete = true;
    halt(true);
    // With CheckPoint 0 and targetpointer 0, the first target reached is already the final one.
    if (targetpointer == gameplayscript->CheckPoint) {
        // Set at once, although the win object appears a second later: on_frame reads it so that
        // the clock cannot end the mission in between.
        delivered = true;
        start_routine(Stop());
        return;
    }
    // Switched off so that the target just paid for cannot trigger again as the vehicle drives
    // away.
    other.object().set_active(false);
    // A target without a marker still lets the vehicle drive on; the scene is short of one.
    if (targetpointer >= 0 && static_cast<std::size_t>(targetpointer) < fruitPoints.size())
        fruitPoints[static_cast<std::size_t>(targetpointer)]->set_active(false);
    else
        engine().log().write("PlayerTasks: no marker " + std::to_string(targetpointer) + " to take down");
    // Raised only after the marker is taken down, since marker and target share this index.
    targetpointer += 1;
    start_routine(dontStop());
}

// A kinematic body holds still; the speed it had is dropped, so it starts again from rest.
void PlayerTasks::halt(bool halted) {
    auto& body = require_component<cs::PhysicsBody>();
    body.is_kinematic = halted;
    body.velocity = cs::Vec3(0.0f);
}

// Nothing on this path calls halt(false), so the vehicle stays where it delivered.
cs::Routine PlayerTasks::Stop() {
    co_await cs::wait_seconds(1.0f);
    LevelComplete->set_active(true);
}

cs::Routine PlayerTasks::dontStop() {
    co_await cs::wait_seconds(2.0f);
    // Releases the vehicle after its two-second stop at a target that was not the last.
    halt(false);
}
