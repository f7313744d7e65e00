/*
 * Runs the player's side of a hostage mission: the camera's placement, the HUD buttons and the
 * magazine. A shot has two stages: Fire starts the animation and raises the stored fire flag, then
 * the clip's event comes back through SniperBody's subscriber list to FireMoment, which spends the
 * round. The flag falls in FireUP, or in fire_read when the button was released before a physics
 * step had read it. The handlers dereference objects that on_start looks up by child position, so
 * it must run before them.
 */
#include "sniper/hostage/SniperControl.h"

#include <array>
#include <utility>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Resources.h"
#include "platform/services/ImpactMarks.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Image.h"
#include "shell/GameKeys.h"
#include "sniper/hostage/AimPoint.h"
#include "sniper/hostage/HostageResources.h"
#include "sniper/hostage/Radians.h"
#include "sniper/hostage/SniperBody.h"

namespace {

// Where the camera stands and how it is turned for one mission, with the content to show and the
// number of guards.
struct Placement {
    cs::Vec3 position;
    cs::Vec3 radians;  // Euler angles x, y, z
    // Index of the child of `level` to switch on. In every row it equals mission - 1, but the code
    // reads this column, so a row can point to another group.
    int content_group;
    std::int32_t guards;
};

// One row per hostage mission, "Level" 1 to 15. tools/hostage_assets.py reads this table (and the
// fallback below) to lay the city out around it: change it here, then run the tool.
constexpr std::array<Placement, 15> placements{{
    {{191.87f, 5.47f, 153.44f}, {0.0f, 5.061455f, 0.0f}, 0, 1},
    {{193.49f, 5.04f, 177.8f}, {0.0f, 4.4315658f, 0.0f}, 1, 2},
    {{159.9f, 5.15f, 186.3f}, {0.0f, 3.4906585f, 0.0f}, 2, 3},
    {{110.22f, 5.15f, 186.3f}, {0.0f, 3.4906585f, 0.0f}, 3, 4},
    {{191.87f, 5.47f, 153.44f}, {0.0f, 5.061455f, 0.0f}, 4, 5},
    {{191.87f, 5.47f, 153.44f}, {0.13773414f, 5.9757f, -0.018804543f}, 5, 1},
    {{191.87f, 5.47f, 153.44f}, {0.13773414f, 5.9757f, -0.018804543f}, 6, 2},
    {{135.58f, 6.21f, 169.16f}, {0.0f, 1.2571607f, 0.0f}, 7, 3},
    {{154.01f, 4.94f, 186.4f}, {0.0f, 1.9315559f, 0.0f}, 8, 4},
    {{265.0f, 3.1f, 173.5f}, {0.0f, 4.488987f, 0.0f}, 9, 3},
    {{275.5965f, 3.466072f, 133.3723f}, {0.0030013833f, 5.088572f, 0.0f}, 10, 3},
    {{175.7f, 22.1f, 208.63f}, {0.658796f, 4.278001f, 5.3263227e-7f}, 11, 3},
    {{175.7f, 22.1f, 208.63f}, {0.658796f, 4.278001f, 5.3263227e-7f}, 12, 4},
    {{201.9481f, 4.987078f, 164.298f}, {0.1307985f, 0.126f, 0.0f}, 13, 5},
    {{207.6095f, 16.75141f, 180.9558f}, {0.39662015f, 3.6941743f, -2.6631614e-7f}, 14, 7},
}};

// Any other "Level" (absent, 0, negative, above 15) moves the rifle only.
constexpr cs::Vec3 fallback_position{177.0f, 2.47f, 152.0f};

// FireMoment hides the bullet icon at index 0 to 5, so `bullets` needs at least this many
// children.
constexpr int magazine = 6;

}  // namespace

// Some of these strings are also used for calls by name: "FireMoment" in the subscription below
// and "StartMoment" in SniperBody's upward message. Renaming either means changing the string at
// both ends.
CS_REGISTER(SniperControl) {
    cls.field("fireSound", &SniperControl::fireSound)
        .field("reloadingSound", &SniperControl::reloadingSound)
        .field("startSound", &SniperControl::startSound)
        .field("clickSound", &SniperControl::clickSound)
        .field("level", &SniperControl::level)
        .field("bullets", &SniperControl::bullets)
        .field("totallEnemiesText", &SniperControl::totallEnemiesText)
        .field("killedEnemiesText", &SniperControl::killedEnemiesText)
        .field("totallEnemies", &SniperControl::totallEnemies)
        .field("sniper", &SniperControl::sniper)
        .field("sniperAnim", &SniperControl::sniperAnim)
        .field("sniperHand", &SniperControl::sniperHand)
        .field("sniperMk12", &SniperControl::sniperMk12)
        .field("bulletInsPosition", &SniperControl::bulletInsPosition)
        .field("aud", &SniperControl::aud)
        .field("can", &SniperControl::can)
        .field("cam", &SniperControl::cam)
        .field("regularMode", &SniperControl::regularMode)
        .field("aimMode", &SniperControl::aimMode)
        .field("fireCounter", &SniperControl::fireCounter)
        .op("Fire", &SniperControl::Fire)
        .op("FireUP", &SniperControl::FireUP)
        .op("Aiming", &SniperControl::Aiming)
        .op("Pause", &SniperControl::Pause)
        .op("Resume", &SniperControl::Resume)
        .op("Restart", &SniperControl::Restart)
        .op("MainMenu", &SniperControl::MainMenu)
        .op("Click", &SniperControl::Click)
        .op("Reload", &SniperControl::Reload)
        .op("FireMoment", &SniperControl::FireMoment)
        .op("StartMoment", &SniperControl::StartMoment);
}

void SniperControl::on_enable() {
    // on_disable has to pass the same component and the same string, since unsubscribe matches on
    // both.
    SniperBody::Fire.subscribe(*this, "FireMoment");
    // Runs at every enable, so switching the component off and on again also sets the stored count
    // back to zero.
    engine().store().set_int(keys::totall_enemies, 0);
}

void SniperControl::on_disable() { SniperBody::Fire.unsubscribe(*this, "FireMoment"); }

// ---- start-up --------------------------------------------------------------------------

void SniperControl::on_start() {
    // The rifle's parts are found by position, not by name: reordering these children in the scene
    // makes the lookups return other objects.
    sniper = object().child(1).child(0).ref();
    sniperAnim = sniper->component_ref<cs::Animator>();
    sniperHand = sniper->child(1).ref();
    sniperMk12 = sniper->child(2).ref();
    bulletInsPosition = object().child(0).child(0).ref();

    sniperAnim->set_trigger("ShowGun");

    aud = object().component_ref<cs::AudioSource>();
    cs::SceneObject* hud = engine().find("Canvas");
    can = hud ? hud->ref() : cs::Ref<cs::SceneObject>();
    cam = object().component_ref<cs::Camera>();

    regularMode = cs::load_sprite(engine(), "Regular");
    aimMode = cs::load_sprite(engine(), "Aim");
    clickSound = cs::load_sound(engine(), "Button Click");

    // Comes before the labels, which print the totallEnemies set here. For a mission outside the
    // table they show the value the field already had.
    place_for_mission(engine().store().get_int(keys::hostage_level));

    totallEnemiesText->text = " / " + std::to_string(totallEnemies);
    killedEnemiesText->text = std::to_string(totallEnemies);
}

// Applies the table row at mission - 1. Mission 8, for example, reads row 7: the camera goes to
// (135.58, 6.21, 169.16), content group 7 is switched on and the guard count becomes 3. No other
// group is switched off here.
void SniperControl::place_for_mission(int mission) {
    // Tested before the subtraction and cast below: mission 0 would otherwise become a huge
    // unsigned index.
    if (mission < 1 || mission > static_cast<int>(placements.size())) {
        object().set_position(fallback_position);  // keeps the scene's rotation, groups and guard count
        return;
    }
    const Placement& row = placements[static_cast<std::size_t>(mission - 1)];
    object().set_position(row.position);
    object().set_local_rotation(rotation_from_radians(row.radians));
    level->child(row.content_group).set_active(true);
    totallEnemies = row.guards;
}

// ---- UI actions ------------------------------------------------------------------------

void SniperControl::Fire() {
    sniperAnim->set_trigger("Fire");
    engine().store().set_int(keys::fire_button, 1);
    fire_unread_ = true;
    // A new press cancels a release still waiting from the tap before it; otherwise fire_read
    // would drop the flag while the button is held down.
    release_waiting_ = false;
}

// A tap shorter than the time to the next physics step (a whole tap in one slow frame, or a
// one-frame hold at 144 fps) keeps "FireButton" at 1 until that step has resolved the shot.
void SniperControl::FireUP() {
    if (fire_unread_) {
        release_waiting_ = true;
        return;
    }
    engine().store().set_int(keys::fire_button, 0);
}

void SniperControl::fire_read() {
    fire_unread_ = false;
    // The exchange reads and clears the waiting release together, so it takes effect once. With
    // none waiting the button is still down and the flag stays at 1.
    if (std::exchange(release_waiting_, false)) engine().store().set_int(keys::fire_button, 0);
}

void SniperControl::Aiming() {
    // The animator's own bool is the state of this toggle. The scope view and the lens are not
    // touched here: they change when SniperBody's AimingOn or AimingOf runs.
    const bool raised = sniperAnim->get_bool("Aiming");
    if (!raised) {
        sniperAnim->set_bool("Aiming", true);
        // The rotation speed falls from 500 to 150 while the rifle is raised, as the lens narrows
        // from 65 to 25 degrees.
        require_component<AimPoint>().speedToRotate = 150.0f;
        can->child(1).require_component<cs::Image>().sprite = regularMode;
    } else {
        sniperAnim->set_bool("Aiming", false);
        require_component<AimPoint>().speedToRotate = 500.0f;
        can->child(1).require_component<cs::Image>().sprite = aimMode;
    }
}

void SniperControl::Pause() {
    Click();
    engine().time().time_scale = 0.0f;
    engine().audio().paused = true;
    engine().audio().volume = 0.0f;
    can->child(6).set_active(true);
    can->child(13).set_active(true);
    auto& store = engine().store();
    store.set_string(keys::pause, "ac");
    // Each pause flips this stored value between 0 and 1; any other number is left as it is.
    const std::int32_t acu = store.get_int(keys::acu);
    if (acu == 0)
        store.set_int(keys::acu, 1);
    else if (acu == 1)
        store.set_int(keys::acu, 0);
}

void SniperControl::Resume() {
    Click();
    engine().time().time_scale = 1.0f;
    can->child(6).set_active(false);
    can->child(13).set_active(false);
    // A stored 0 means sound is on. With any other value the mixer stays paused and silent, as
    // Pause left it.
    if (engine().store().get_int(keys::sound) == 0) {
        engine().audio().paused = false;
        engine().audio().volume = 1.0f;
    }
}

void SniperControl::Restart() { leave_for(scenes::level1); }

void SniperControl::MainMenu() { leave_for(scenes::main_menu); }

// Common exit for Restart and MainMenu. Pause may have set the time scale to 0, and that belongs
// to the engine rather than the scene, so it is put back before the load.
void SniperControl::leave_for(const char* scene) {
    Click();
    engine().time().time_scale = 1.0f;
    can->child(15).set_active(true);
    if (engine().store().get_int(keys::sound) == 0) {
        engine().audio().paused = false;
        engine().audio().volume = 1.0f;
    }
    engine().load_scene(scene);
}

void SniperControl::Click() { aud->play_one_shot(clickSound); }

// ---- the rifle's fire moments ----------------------------------------------------------

void SniperControl::FireMoment() {
    // fireCounter is both the number of rounds spent and the index of the next icon to hide: the
    // third shot finds 2, hides child 2 and leaves 3.
    bullets->child(fireCounter).set_active(false);
    fireCounter += 1;
    aud->play_one_shot(fireSound);
    // The clone decides no kill: the aim ray does (AimPoint).
    const cs::Template bullet = cs::require_template(engine(), "Bullet");
    // The clone starts at the muzzle but takes the camera's rotation; the ray below uses the same
    // start and the camera's forward direction.
    engine().clone(bullet, bulletInsPosition->position(), object().rotation());
    // Where the tracer meets a wall or the street it leaves a mark (guards and the hostage fall instead).
    const auto hit =
        engine().physics().raycast(bulletInsPosition->position(), object().forward(), 2000.0f, hostage::aim_filter());
    // The mark gets only a point and a normal, with no object to follow, so a hit on anything with
    // a physics body leaves none.
    if (hit && !hit->body && !hit->collider->object().compare_tag("Enemy") &&
        !hit->collider->object().compare_tag("Hostage"))
        cs::ImpactMarks::leave(engine(), hit->point, hit->normal);
    // The sixth shot brings the counter to 6, which starts the reload. The counter and the icons
    // are reset in this same call, without waiting for the animation, so the next shot starts
    // again at child 0.
    if (fireCounter == magazine) {
        can->child(2).set_active(false);
        Reload();
        fireCounter = 0;
        for (const auto& icon : bullets->children()) icon->set_active(true);
    }
}

// Closes the scope view and widens the lens at once instead of waiting for an AimingOf event, and
// brings back the hand and rifle models that AimingOn hides. The stored fire flag is cleared
// separately, by SniperBody::Reload.
void SniperControl::Reload() {
    can->child(0).set_active(false);
    cam->field_of_view = 65.0f;
    sniperAnim->set_trigger("Reload");
    aud->play_one_shot(reloadingSound);
    sniperHand->set_active(true);
    sniperMk12->set_active(true);
}

void SniperControl::StartMoment() {
    engine().log().write("Start load");
    aud->play_one_shot(startSound);
}
