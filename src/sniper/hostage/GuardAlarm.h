#pragma once

#include "platform/core/Component.h"

// What turns the guards of one mission on the hostage: a rifle shot that kills nobody. Placed on
// a mission's content group, it hears every fire moment of the rifle while the group is on and
// judges each `grace` seconds later: when fewer guards have fallen than shots have been judged,
// one shot dropped nobody, and every guard still standing is alerted (it turns on the hostage and
// the player's aiming controls vanish) and opens fire `aimTime` seconds later. The guards' firing
// clip then kills the hostage at its fire moment. Counting all shots against all kills keeps a
// quick second shot, whose kill may come before the first shot is judged, from counting as a miss.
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
    int guards_ = 0;  // guards standing at the start
    int judged_ = 0;  // shots judged so far
};
