/*
 * Resolves shots and turns the rifle camera in the physics step, taking its input from the store,
 * where the fire button and the two aim axes are kept as plain values. Each step first casts the
 * ray and settles any hit, then tells the rifle that the button was read, and last turns the
 * camera, so a shot uses the direction left by the step before. Kills and a dead hostage end the
 * mission through delayed calls.
 */
#include "sniper/hostage/AimPoint.h"

#include "platform/core/Log.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DebugDraw.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"
#include "sniper/hostage/EnemyControler.h"
#include "sniper/hostage/Hostage.h"
#include "sniper/hostage/HostageResources.h"
#include "sniper/hostage/SniperControl.h"

namespace {

using hostage::shot_range;
// Compared with the quaternion's x component, not with an angle. For a pure pitch that component
// is the sine of half the angle, so 0.3 is about 35 degrees.
constexpr float pitch_guard = 0.3f;

}  // namespace

CS_REGISTER(AimPoint) {
    cls.field("aimWhite", &AimPoint::aimWhite)
        .field("aimRed", &AimPoint::aimRed)
        .field("currentEnemy", &AimPoint::currentEnemy)
        .field("convictKill", &AimPoint::convictKill)
        .field("enemiesKilledText", &AimPoint::enemiesKilledText)
        .field("speedToRotate", &AimPoint::speedToRotate)
        .field("active", &AimPoint::active)
        .field("onceTemp", &AimPoint::onceTemp)
        .field("position", &AimPoint::position)
        .field("cam", &AimPoint::cam)
        .field("can", &AimPoint::can)
        .field("yRotaion", &AimPoint::yRotaion)
        .field("xRotaion", &AimPoint::xRotaion)
        .field("under_aim", &AimPoint::under_aim)
        .op("MissionComplete", &AimPoint::MissionComplete)
        .op("LoadGameOver", &AimPoint::LoadGameOver);
}

// Clears the stored inputs before the first step reads them; a fire button left at 1 would shoot
// whatever stands under the aim.
void AimPoint::on_start() {
    auto& store = engine().store();
    store.set_float(keys::xaxis, 0.0f);
    store.set_float(keys::yaxis, 0.0f);
    store.set_int(keys::aiming, 0);
    cs::SceneObject* hud = engine().find("Canvas");
    can = hud ? hud->ref() : cs::Ref<cs::SceneObject>();
    cam = object().ref();
    const cs::Vec2 screen = engine().input().screen_size;
    const cs::Vec2 size = hostage::sprite_size(engine(), aimWhite);
    // Integer division toward zero, as the crosshair's rectangle is kept in whole pixels.
    const auto half_gap = [](float whole, float part) {
        // Both sizes lose their fraction before the subtraction: a 1920 wide screen and a 65 wide
        // sprite give 1855 / 2 = 927.
        return static_cast<float>((static_cast<int>(whole) - static_cast<int>(part)) / 2);
    };
    position = {half_gap(screen.x, size.x), half_gap(screen.y, size.y), size.x, size.y};
    store.set_int(keys::fire_button, 0);
    store.set_int(keys::totall_enemies, 0);
}

void AimPoint::on_physics_step() {
    resolve_shot();
    // Whatever the ray met, this step has seen the fire button: a tap's release may land now.
    if (SniperControl* rifle = get_component<SniperControl>()) rifle->fire_read();
    cs::SceneObject& origin = cam->child(0);
    engine().debug_draw().ray(origin.position(), origin.forward() * shot_range, {1.0f, 0.0f, 0.0f, 1.0f});
    keep_orientation();
}

void AimPoint::resolve_shot() {
    cs::SceneObject& origin = cam->child(0);
    const auto hit = hostage::aim_ray(engine(), origin);
    under_aim.reset();
    auto& store = engine().store();
    // A ray into the open sky clears the guard under the aim as a wall does: a stale name would
    // tell of a guard no longer there.
    cs::SceneObject* target = hit && hit->collider ? &hit->collider->object() : nullptr;
    const bool guard = target && target->compare_tag("Enemy");
    const bool hostage = target && target->compare_tag("Hostage");
    if (!guard && !hostage) {
        active = false;
        currentEnemy.reset();
        store.set_string(keys::current_enemy, "");
        return;
    }
    // A target at exactly the range is already out of reach. under_aim was emptied above, so the
    // scope shows no mark for it.
    if (hit->distance >= shot_range) return;
    active = true;
    under_aim = target->ref();
    // The button counts as long as it is held, so a guard who comes under the aim with it down is
    // shot too.
    const bool firing = store.get_int(keys::fire_button) == 1;
    if (guard) {
        store.set_string(keys::current_enemy, target->name());
        currentEnemy = target->ref();
        if (firing) {
            target->require_component<EnemyControler>().Dead();
            under_aim.reset();  // fallen: the mark no longer rests on him
            count_kill();
        }
    } else if (firing && !onceTemp) {
        // onceTemp lets this run once; otherwise a held button would schedule the game over again
        // in later steps.
        engine().log().write("You kill the Hostage GAME OVER");
        can->child(5).set_active(true);
        currentEnemy = target->ref();
        target->require_component<Hostage>().Dead();
        invoke("LoadGameOver", 2.5f);
        onceTemp = true;
    }
}

void AimPoint::count_kill() {
    SniperControl& rifle = require_component<SniperControl>();
    // Checked before the subtraction, so the count never drops below 0. Starting from 2, the kills
    // show 1 and then 0, and the second schedules the end 12 seconds later.
    if (rifle.totallEnemies < 1) {
        invoke("MissionComplete", 0.1f);
        engine().log().write("AimPoint mission complete else condition");
        return;
    }
    rifle.totallEnemies -= 1;
    enemiesKilledText->text = std::to_string(rifle.totallEnemies);
    if (rifle.totallEnemies == 0) {
        // Here the stored value is a flag, 0 from on_start and 1 once the last guard is down, not
        // a number of guards.
        engine().store().set_int(keys::totall_enemies, 1);
        invoke("MissionComplete", 12.0f);
    }
}

void AimPoint::keep_orientation() {
    cs::SceneObject& rifle = object();
    const cs::Quat q = rifle.rotation();
    yRotaion = q.y;
    xRotaion = q.x;
    if (xRotaion > -pitch_guard && xRotaion < pitch_guard) {
        auto& store = engine().store();
        const float step = engine().time().delta() * speedToRotate;
        const cs::Vec3 turn{-store.get_float(keys::yaxis) * step, store.get_float(keys::xaxis) * step, 0.0f};
        // Multiplied on the right, the turn is made about the rifle's own axes. Repeated turns of
        // this kind build up roll, which the last lines take out by setting the z angle to 0.
        rifle.set_rotation(q * cs::quat_from_euler(turn));
    } else {
        // Past the guard the camera isn't held at the limit: the whole rotation is reset, heading
        // included.
        rifle.set_rotation(cs::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    }
    const cs::Vec3 e = rifle.euler_angles();
    rifle.set_rotation(cs::quat_from_euler({e.x, e.y, 0.0f}));

    // Every finger on the screen, whatever its phase, zeroes the aim inputs.
    for ([[maybe_unused]] const cs::Touch& finger : engine().input().touches()) {
        // Comes after the turn has read the axes, so a value stored before this step can still act
        // once.
        engine().store().set_float(keys::xaxis, 0.0f);
        engine().store().set_float(keys::yaxis, 0.0f);
    }
}

void AimPoint::MissionComplete() {
    // The last argument tells the outcomes apart: 1 for a win here, 2 for the lost mission in
    // LoadGameOver.
    hostage::end_mission(engine(), *can, 1);
    engine().log().write("Good Job All enemies are killed");
}

void AimPoint::LoadGameOver() { hostage::end_mission(engine(), *can, 2); }
