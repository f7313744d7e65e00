#pragma once

#include <cstdint>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Runs one hero mission of the "GamePlay" scene: arranges it for the stored mission number,
// keeps the bars, the laser and the HUD each frame, watches the end conditions and answers the
// mission's buttons. The combat components report to it through its public fields.
class GameManager : public cs::Component {
public:
    cs::Ref<cs::SceneObject> animcam;
    cs::Ref<cs::SceneObject> maincam;
    cs::Template Bullet;
    cs::Ref<cs::SceneObject> spawnpoint;
    cs::Ref<cs::SceneObject> spawnpoint2;
    cs::Ref<cs::SceneObject> gunend;
    cs::Template Blood;
    cs::Template Blood2;
    std::int32_t counter = 0;
    std::int32_t time = 0;
    cs::Ref<cs::Animator> animer;
    cs::Ref<cs::SceneObject> firre;
    cs::Ref<cs::SceneObject> pointer;
    cs::Ref<cs::SceneObject> completepanel;
    cs::Ref<cs::SceneObject> failedpanel;
    cs::Ref<cs::SceneObject> pausepanel;
    cs::Ref<cs::SceneObject> GameCompletePanel;
    cs::Ref<cs::SceneObject> loading;
    cs::Ref<cs::SceneObject> Superman;
    cs::Ref<cs::Text> scoretext;
    cs::Ref<cs::Text> cointext;
    cs::Ref<cs::Text> timetext;
    std::int32_t totalcoins = 500;
    std::vector<cs::Ref<cs::SceneObject>> pointerpos;
    std::vector<cs::Ref<cs::SceneObject>> SpawnPoints;
    std::vector<cs::Ref<cs::SceneObject>> Levels;
    cs::Ref<cs::SceneObject> Lazer1;
    cs::Ref<cs::SceneObject> Lazer2;
    bool fire = false;
    cs::Ref<cs::Image> LazerBar;
    static float Health;  // laser energy, kept for the whole run
    cs::Ref<cs::Image> PlayerHealthbar;
    static float playerhealth;
    bool gamecomplete = false;
    cs::Ref<cs::AudioSource> enemylaser;

    // The scene's hero director, found the way the combat components find it before their first
    // frame: the first active one in scene order (empty when there is none).
    static cs::Ref<GameManager> in_scene(const cs::World& engine);

    void on_start() override;
    void on_frame() override;

    // UI actions.
    void OnFire();
    void OnStopFire();
    void OnPause();
    void OnResume();
    void Restart();
    void OnHome();
    void NextLevel();
    void RateUs();
    void MoreGames();
    void loadOnloading();

    // Targets of delayed and repeating calls.
    void CalculateTime();
    void OffCamer();
    void Bomb();
    void StopBomb();
    void StopTime();
    void loadOngamePlay();
    void loadOnhome();

private:
    void place_mission(int mission);
    void apply_mission_table(int mission);
    void set_beams(bool on);
    void set_hero_laser(bool on);
    void request_interstitial();

    // Set once the player has chosen a scene change: a freeze still pending must not stop the
    // delayed load that follows.
    bool leaving_ = false;
    // FIRE went down since the last frame: a tap released before the frame still fires its bolt.
    bool fire_tapped_ = false;
};
