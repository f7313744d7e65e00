#pragma once

#include "platform/core/Component.h"

// What turns the guards of one mission on the hostage: a rifle shot that kills nobody. Placed on
// a mission's content group, it hears every fire moment of the rifle while the group is on; when
// no guard of the group has fallen within `grace` seconds of the shot, every guard still standing
// is alerted (it turns on the hostage and the player's aiming controls vanish) and opens fire
// `aimTime` seconds later. The guards' firing clip then kills the hostage at its fire moment.
class GuardAlarm : public cs::Component {
public:
    float grace = 1.0f;    // seconds after a fire moment in which its kill must come
    float aimTime = 3.0f;  // seconds from the alarm to the guards' fire
    bool raised = false;
    cs::Ref<cs::SceneObject> notice;  // shown when the alarm goes up; none shows nothing

    void on_enable() override;
    void on_disable() override;
    void on_start() override;

    // Subscriber of SniperBody's fire-moment event.
    void ShotFired();
    // Targets of delayed calls.
    void JudgeShot();
    void OpenFire();
    // Alerts every guard still standing.
    void Alarm();

    int standing_guards() const;

private:
    int standing_ = 0;  // guards standing at the last judged shot
};
