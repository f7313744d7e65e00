/*
 * Declares a component that is also the listener for the video-ad service's start, load and show
 * events, so one object can be handed to that service for all three. Ad-network events arrive
 * differently, through a handler attached to each ad object. The public fields hold settings for
 * both platforms; on_create copies the set that applies into the private ids, which the requests
 * then use.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/VideoAds.h"

// The one long-lived ad manager over the ad network and the video-ad service. Callers reach it
// only through `instance`, read at the moment of each request (Service Locator); with no
// manager the request is simply not made.
class AdsSDK : public cs::Component,
               public cs::VideoAdsInitializationListener,
               public cs::VideoAdsLoadListener,
               public cs::VideoAdsShowListener {
public:
    // Handed to the video-ad service when it is initialized; the ad network is not told of it.
    // Test mode stays on unless a setting turns it off.
    bool _testMode = true;
    std::string _androidGameId;
    std::string _iOSGameId;
    static cs::Ref<AdsSDK> instance;
    // These four are placements of the video-ad service, and their defaults differ by platform.
    std::string _androidAdUnitIdInterstitial = "Interstitial_Android";
    std::string _iOSAdUnitIdInterstitial = "Interstitial_iOS";
    std::string _androidAdUnitIdRewarededAd = "Rewarded_Android";
    std::string _iOSAdUnitIdRewarededAd = "Rewarded_iOS";
    // Despite the name, this is the ad network's banner unit id, not a game id.
    std::string _androidGame_IdBanner;
    std::string _iOSGame_IdBanner;
    cs::AdPosition adPosition = cs::AdPosition::top;
    // Ad-network unit ids, one underscore away from the video placements above. They start empty
    // and have to come from settings.
    std::string _androidAdUnit_IdInterstitial;
    std::string _iOSAdUnit_IdInterstitial;
    std::string _androidAdUnit_IdRewarededAd;
    std::string _iOSAdUnit_IdRewarededAd;

    // Must run before any other request, as it fills the private ids and sets `instance`.
    void on_create() override;

    // Requests of the game.
    void ShowBanner();
    void HideBanner();
    void ShowInterstitialAds();
    void ShowRewardedVideoAd();
    void RewardPlayer() {}

    // Reads the chosen game id, so it depends on on_create having picked the platform.
    void InitializeAds();
    void LoadInterstitialAd();
    void LoadRewardedAd();

    // Video-ad service listeners.
    void on_initialization_complete() override;
    void on_initialization_failed(cs::VideoAdsInitError error, const std::string& message) override;
    void on_placement_loaded(const std::string& placement_id) override;
    void on_placement_failed_to_load(const std::string& placement_id, cs::VideoAdsLoadError error,
                                     const std::string& message) override;
    void on_show_failed(const std::string& placement_id, cs::VideoAdsShowError error,
                        const std::string& message) override;
    // The start of a show and a click change nothing here; only failure and completion are acted
    // on.
    void on_show_started(const std::string&) override {}
    void on_show_clicked(const std::string&) override {}
    void on_show_completed(const std::string& placement_id, cs::VideoAdsCompletion completion) override;

    // Ad-network handlers.
    void HandleOnAdLoadedBanner();
    void HandleOnAdFailedToLoadBanner(const cs::AdError& error);
    void HandleOnAdOpenedBanner();
    void HandleOnAdClosedBanner();
    void HandleOnAdLoadedInterstitial();
    void HandleOnAdFailedToLoadInterstitial(const cs::AdError& error);
    void HandleOnAdOpeningInterstitial();
    void HandleOnAdClosedInterstitial();
    void HandleRewardedAdLoadedRewarededAd();
    void HandleRewardedAdFailedToLoadRewarededAd(const cs::AdError& error);
    void HandleRewardedAdOpeningRewarededAd();
    void HandleRewardedAdFailedToShowRewarededAd(const cs::AdError& error);
    void HandleRewardedAdClosedRewarededAd();
    void HandleUserEarnedRewardRewarededAd(const cs::AdReward& reward);

private:
    // Each of these replaces the pointer to its ad with a new object and starts loading it.
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewarded();

    void not_ready(const char* request);
    void write_log(const std::string& line);
    std::shared_ptr<AdsSDK> self();
    // A network event handler that calls `method` while this manager lives.
    template <class... Args>
    auto handler(void (AdsSDK::*method)(Args...));

    // The ids for the running platform, empty until on_create copies them.
    std::string _gameId;
    std::string _adUnitIdInterstitial;
    std::string _adUnitIdRewarededAd;
    std::string _adUnit_IdBanner;
    // Empty until the video-ad service is ready, which the Show and Hide methods test before use.
    // A set pointer means that the ad was requested, not that it has loaded.
    std::shared_ptr<cs::BannerAd> bannerView;
    std::string _adUnit_IdInterstitial;
    std::shared_ptr<cs::InterstitialAd> interstitial;
    std::string _adUnit_IdRewarededAd;
    std::shared_ptr<cs::RewardedAd> rewardedAd;
};
