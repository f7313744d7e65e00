#pragma once

#include <string>

#include "platform/core/Component.h"

// The one long-lived ad manager. Callers reach it only through `instance`, read at the moment
// of each request (Service Locator); with no manager the request is simply not made.
class AdsSDK : public cs::Component {
public:
    bool _testMode = true;
    std::string _androidGameId;
    std::string _iOSGameId;
    std::string _androidAdUnitIdInterstitial = "Interstitial_Android";
    std::string _iOSAdUnitIdInterstitial = "Interstitial_iOS";
    std::string _androidAdUnitIdRewarededAd = "Rewarded_Android";
    std::string _iOSAdUnitIdRewarededAd = "Rewarded_iOS";
    std::string _androidGame_IdBanner;
    std::string _iOSGame_IdBanner;
    int adPosition = 0;  // top, bottom, top-left, top-right, bottom-left, bottom-right, centre
    std::string _androidAdUnit_IdInterstitial;
    std::string _iOSAdUnit_IdInterstitial;
    std::string _androidAdUnit_IdRewarededAd;
    std::string _iOSAdUnit_IdRewarededAd;

    static cs::Ref<AdsSDK> instance;

    void on_create() override;

    void ShowBanner();
    void HideBanner();
    void ShowInterstitialAds();
    void ShowRewardedVideoAd();
    void RewardPlayer() {}

private:
    void not_ready(const char* request);

    std::string _gameId;
    std::string _adUnitIdInterstitial;
    std::string _adUnitIdRewarededAd;
    std::string _adUnit_IdBanner;
    std::string _adUnit_IdInterstitial;
    std::string _adUnit_IdRewarededAd;
    bool ad_objects_ = false;  // the network's ad objects exist once the video-ad service is ready
};
