/*
 * Drives the main menu's buttons. Starting restores normal time and asks for a banner; Play shows
 * the loading panel and reaches the level selection through a delayed call, while the link buttons
 * open a page in the browser straight away.
 */
#include "shell/ManuManager.h"

#include "ads/AdsSDK.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Browser.h"
#include "shell/GameKeys.h"

CS_REGISTER(ManuManager) {
    cls.field("Click", &ManuManager::Click)
        .field("loading", &ManuManager::loading)
        .op("Play", &ManuManager::Play)
        .op("Rate", &ManuManager::Rate)
        .op("MoreGame", &ManuManager::MoreGame)
        .op("MoreeGame", &ManuManager::MoreeGame)
        .op("Privacy", &ManuManager::Privacy)
        .op("loadscene", &ManuManager::loadscene);
}

void ManuManager::on_start() {
    // A menu entered from a frozen game would otherwise stay frozen, and the delayed call made by
    // Play would not come due.
    engine().time().time_scale = 1.0f;
    engine().input().keep_screen_awake = true;
    // The ads object may be absent, in which case the menu simply runs without a banner.
    if (AdsSDK* ads = AdsSDK::instance.get()) ads->ShowBanner();
}

void ManuManager::Play() {
    playClickSound();
    loading->set_active(true);
    invoke("loadscene", 2.0f);
}

void ManuManager::loadscene() { engine().load_scene(scenes::level_selection); }

void ManuManager::Rate() {
    playClickSound();
    engine().browser().open(engine().link("store_page"));
}

void ManuManager::MoreGame() {
    playClickSound();
    engine().browser().open(engine().link("maker_page"));
}

// A second operation name for the same action, so buttons bound to either spelling open the same
// page.
void ManuManager::MoreeGame() { MoreGame(); }

// The privacy page opens without a click: it is a legal link, not a game button.
void ManuManager::Privacy() { engine().browser().open(engine().link("privacy_page")); }

void ManuManager::playClickSound() { require_component<cs::AudioSource>().play_one_shot(Click); }
