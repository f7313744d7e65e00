#include "ads/AdsSDK.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

cs::Ref<AdsSDK> AdsSDK::instance;

CS_REGISTER(AdsSDK) {
    cls.field("_testMode", &AdsSDK::_testMode)
        .field("_androidGameId", &AdsSDK::_androidGameId)
        .field("_iOSGameId", &AdsSDK::_iOSGameId)
        .field("_androidAdUnitIdInterstitial", &AdsSDK::_androidAdUnitIdInterstitial)
        .field("_iOSAdUnitIdInterstitial", &AdsSDK::_iOSAdUnitIdInterstitial)
        .field("_androidAdUnitIdRewarededAd", &AdsSDK::_androidAdUnitIdRewarededAd)
        .field("_iOSAdUnitIdRewarededAd", &AdsSDK::_iOSAdUnitIdRewarededAd)
        .field("_androidGame_IdBanner", &AdsSDK::_androidGame_IdBanner)
        .field("_iOSGame_IdBanner", &AdsSDK::_iOSGame_IdBanner)
        .field("adPosition", &AdsSDK::adPosition)
        .field("_androidAdUnit_IdInterstitial", &AdsSDK::_androidAdUnit_IdInterstitial)
        .field("_iOSAdUnit_IdInterstitial", &AdsSDK::_iOSAdUnit_IdInterstitial)
        .field("_androidAdUnit_IdRewarededAd", &AdsSDK::_androidAdUnit_IdRewarededAd)
        .field("_iOSAdUnit_IdRewarededAd", &AdsSDK::_iOSAdUnit_IdRewarededAd)
        .op("ShowBanner", &AdsSDK::ShowBanner)
        .op("HideBanner", &AdsSDK::HideBanner)
        .op("ShowInterstitialAds", &AdsSDK::ShowInterstitialAds)
        .op("ShowRewardedVideoAd", &AdsSDK::ShowRewardedVideoAd)
        .op("RewardPlayer", &AdsSDK::RewardPlayer);
}

void AdsSDK::on_create() {
    engine().keep_across_loads(object().root());
    if (instance) {
        engine().destroy(object().root());
        return;
    }
    instance = ref_to<AdsSDK>();
    // The desktop is never iOS: the Android ids apply.
    _gameId = _androidGameId;
    _adUnitIdInterstitial = _androidAdUnitIdInterstitial;
    _adUnitIdRewarededAd = _androidAdUnitIdRewarededAd;
    _adUnit_IdBanner = _androidGame_IdBanner;
    _adUnit_IdInterstitial = _androidAdUnit_IdInterstitial;
    _adUnit_IdRewarededAd = _androidAdUnit_IdRewarededAd;
}

// Until the ad services exist on this platform, no ad object is ever made: each request is
// answered with one log line and nothing else.
void AdsSDK::not_ready(const char* request) {
    engine().log().write(std::string("AdsSDK: ") + request + " skipped, no ad is loaded");
}

void AdsSDK::ShowBanner() {
    if (!ad_objects_) not_ready("ShowBanner");
}

void AdsSDK::HideBanner() {
    if (!ad_objects_) not_ready("HideBanner");
}

void AdsSDK::ShowInterstitialAds() {
    if (!ad_objects_) not_ready("ShowInterstitialAds");
}

void AdsSDK::ShowRewardedVideoAd() {
    if (!ad_objects_) not_ready("ShowRewardedVideoAd");
}
