#pragma once

#include <cstdint>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

// The rifle camera of the hostage mission: places itself for the stored mission number, shows
// the guard count, answers the mission's buttons, and on every fire moment of the rifle clones
// the bullet, plays the shot and counts the six-shot magazine.
//
// Children it expects (from 0): 0 the aim origin, whose child 0 is the muzzle point; 1 a holder
// whose child 0 is the rifle body (its animator and SniperBody), with child 1 the hand model and
// child 2 the rifle model. Sniper HUD ("Canvas") children: 0 scope view, 1 aim toggle, 2 fire
// button, 6 and 13 the pause panel, 15 loading overlay.
class SniperControl : public cs::Component {
public:
    cs::AudioClip fireSound;
    cs::AudioClip reloadingSound;
    cs::AudioClip startSound;
    cs::AudioClip clickSound;
    cs::Ref<cs::SceneObject> level;
    cs::Ref<cs::SceneObject> bullets;
    cs::Ref<cs::Text> totallEnemiesText;
    cs::Ref<cs::Text> killedEnemiesText;
    std::int32_t totallEnemies = 0;
    cs::Ref<cs::SceneObject> sniper;
    cs::Ref<cs::Animator> sniperAnim;
    cs::Ref<cs::SceneObject> sniperHand;
    cs::Ref<cs::SceneObject> sniperMk12;
    cs::Ref<cs::SceneObject> bulletInsPosition;
    cs::Ref<cs::AudioSource> aud;
    cs::Ref<cs::SceneObject> can;
    cs::Ref<cs::Camera> cam;
    std::string regularMode;
    std::string aimMode;
    std::int32_t fireCounter = 0;

    void on_enable() override;
    void on_disable() override;
    void on_start() override;

    // UI actions.
    void Fire();
    void FireUP();
    void Aiming();
    void Pause();
    void Resume();
    void Restart();
    void MainMenu();

    void Click();
    void Reload();
    // Subscriber of SniperBody's fire-moment event.
    void FireMoment();
    // Receiver of the rifle body's upward message "StartMoment".
    void StartMoment();
    // The aim's physics step has read "FireButton": a release that came before it lands now.
    void fire_read();

private:
    // FIRE went down and no physics step has read it yet; set with a release waiting for that step.
    bool fire_unread_ = false;
    bool release_waiting_ = false;
    void place_for_mission(int mission);
    void leave_for(const char* scene);
};
