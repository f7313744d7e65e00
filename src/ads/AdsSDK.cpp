/*
 * Runs the game's ads through two services at once: a video-ad service with placements named by
 * id, and an ad network with banner, interstitial and rewarded objects. Creation picks the ids for
 * the platform and starts both services; the video service's readiness then loads its placements
 * and creates the network objects. A show request prefers a loaded network ad and otherwise
 * requests a new one and turns to the video placement. Results come back as listener calls and
 * event handlers, which mostly write log lines. The network object pointers are the shared state:
 * while one is null, its requests are skipped.
 */
#include "ads/AdsSDK.h"

#include "platform/core/Compat.h"
#include "platform/core/Log.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/services/AdServices.h"

// The one live component. on_create sets it and tests it to tell a first creation from a later
// duplicate.
cs::Ref<AdsSDK> AdsSDK::instance;

// The strings are registered separately from the C++ members, so renaming a member does not rename
// its entry. The ids picked for the platform, such as _gameId, are not registered because
// on_create derives them from the pairs that are.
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
        .op("RewardPlayer", &AdsSDK::RewardPlayer)
        .op("InitializeAds", &AdsSDK::InitializeAds)
        .op("LoadInterstitialAd", &AdsSDK::LoadInterstitialAd)
        .op("LoadRewardedAd", &AdsSDK::LoadRewardedAd);
}

namespace {

// The shortest text that reads back as the same double: 10 as "10", 2.5 as "2.5".
std::string number_text(double value) { return cs::compat::shortest_text(value); }

}  // namespace

// Listeners are handed over as shared pointers. Locking the engine's reference shares the existing
// ownership; a new shared_ptr made from `this` would be a second owner and delete the object
// twice.
std::shared_ptr<AdsSDK> AdsSDK::self() { return ref_to<AdsSDK>().lock(); }

// Turns a member function into a callback for an ad event. Args is deduced from the method, so one
// taking `const cs::AdError&` gets a lambda with that same reference parameter, and one without
// parameters gets an empty list.
template <class... Args>
auto AdsSDK::handler(void (AdsSDK::*method)(Args...)) {
    // The lambda holds a reference that can come up empty, not `this`, because an ad's event may
    // arrive after the component is gone; the call then does nothing.
    return [manager = ref_to<AdsSDK>(), method](Args... args) {
        if (AdsSDK* ads = manager.get()) (ads->*method)(args...);
    };
}

void AdsSDK::write_log(const std::string& line) { engine().log().write(line); }

// ---- creation --------------------------------------------------------------------------

void AdsSDK::on_create() {
    engine().keep_across_loads(object());
    // A later AdsSDK, for instance from a scene loaded again, removes its own object and returns
    // before it picks ids or starts services. The first one stays, with its ads and listeners.
    if (instance) {
        engine().destroy(object());
        return;
    }
    instance = ref_to<AdsSDK>();

    // Everything that is not iOS takes the Android ids, desktop runs included.
    const bool ios = engine().runs_on_ios();
    _gameId = ios ? _iOSGameId : _androidGameId;
    // Two families of ids differ by one underscore: _adUnitId... names placements of the video
    // service, _adUnit_Id... names units of the ad network. Swapping them compiles but sends an id
    // to the wrong service.
    _adUnitIdInterstitial = ios ? _iOSAdUnitIdInterstitial : _androidAdUnitIdInterstitial;
    _adUnitIdRewarededAd = ios ? _iOSAdUnitIdRewarededAd : _androidAdUnitIdRewarededAd;
    _adUnit_IdBanner = ios ? _iOSGame_IdBanner : _androidGame_IdBanner;
    _adUnit_IdInterstitial = ios ? _iOSAdUnit_IdInterstitial : _androidAdUnit_IdInterstitial;
    _adUnit_IdRewarededAd = ios ? _iOSAdUnit_IdRewarededAd : _androidAdUnit_IdRewarededAd;

    // Comes after the ids are picked, since initialize reads _gameId and the readiness callback
    // reads the rest.
    InitializeAds();
}

// Network requests wait for the video-ad service's readiness, not for the network's own.
void AdsSDK::InitializeAds() {
    // The outcome arrives at on_initialization_complete or on_initialization_failed on this
    // component.
    engine().ads().video().initialize(_gameId, _testMode, self());
    engine().ads().network().initialize([] {});
}

// The only place that starts all the loads. The three Request calls also create the network
// objects, so show requests stop being skipped from here on.
void AdsSDK::on_initialization_complete() {
    write_log("Video ad service initialization complete.");
    LoadInterstitialAd();
    LoadRewardedAd();
    RequestBanner();
    RequestInterstitial();
    RequestRewarded();
}

// Only logs: nothing tries again, and the network objects stay null.
void AdsSDK::on_initialization_failed(cs::VideoAdsInitError error, const std::string& message) {
    write_log(std::string("Video ad service initialization failed: ") + cs::video_ads_error_name(error) + " - " +
              message);
}

void AdsSDK::LoadInterstitialAd() {
    write_log("Loading Ad: " + _adUnitIdInterstitial);
    engine().ads().video().load(_adUnitIdInterstitial, self());
}

void AdsSDK::LoadRewardedAd() {
    write_log("Loading Ad: " + _adUnitIdRewarededAd);
    engine().ads().video().load(_adUnitIdRewarededAd, self());
}

// ---- network requests ------------------------------------------------------------------

void AdsSDK::RequestBanner() {
    // Each request makes a new object, so the handlers must be attached each time.
    bannerView = engine().ads().network().create_banner(_adUnit_IdBanner, cs::AdSize::banner(), adPosition);
    bannerView->on_loaded.add(handler(&AdsSDK::HandleOnAdLoadedBanner));
    bannerView->on_failed_to_load.add(handler(&AdsSDK::HandleOnAdFailedToLoadBanner));
    bannerView->on_opening.add(handler(&AdsSDK::HandleOnAdOpenedBanner));
    bannerView->on_closed.add(handler(&AdsSDK::HandleOnAdClosedBanner));
    // Loading comes last, so that an event raised during the call already finds its handlers.
    bannerView->load(cs::AdRequest{});
}

// The earlier interstitial is dropped, not destroyed through the network.
void AdsSDK::RequestInterstitial() {
    interstitial = engine().ads().network().create_interstitial(_adUnit_IdInterstitial);
    interstitial->on_loaded.add(handler(&AdsSDK::HandleOnAdLoadedInterstitial));
    interstitial->on_failed_to_load.add(handler(&AdsSDK::HandleOnAdFailedToLoadInterstitial));
    interstitial->on_opening.add(handler(&AdsSDK::HandleOnAdOpeningInterstitial));
    interstitial->on_closed.add(handler(&AdsSDK::HandleOnAdClosedInterstitial));
    interstitial->load(cs::AdRequest{});
}

// Like the interstitial, this replaces the earlier object, but it also listens for a failed show
// and for the earned reward.
void AdsSDK::RequestRewarded() {
    rewardedAd = engine().ads().network().create_rewarded(_adUnit_IdRewarededAd);
    rewardedAd->on_loaded.add(handler(&AdsSDK::HandleRewardedAdLoadedRewarededAd));
    rewardedAd->on_failed_to_load.add(handler(&AdsSDK::HandleRewardedAdFailedToLoadRewarededAd));
    rewardedAd->on_opening.add(handler(&AdsSDK::HandleRewardedAdOpeningRewarededAd));
    rewardedAd->on_failed_to_show.add(handler(&AdsSDK::HandleRewardedAdFailedToShowRewarededAd));
    rewardedAd->on_user_earned_reward.add(handler(&AdsSDK::HandleUserEarnedRewardRewarededAd));
    rewardedAd->on_closed.add(handler(&AdsSDK::HandleRewardedAdClosedRewarededAd));
    rewardedAd->load(cs::AdRequest{});
}

// ---- requests of the game --------------------------------------------------------------

// Until the video-ad service is ready (and for good when it fails) there is no network ad
// object: a request then writes one line and changes nothing.
void AdsSDK::not_ready(const char* request) {
    write_log(std::string("AdsSDK: ") + request + " skipped, no ad is loaded");
}

void AdsSDK::ShowBanner() {
    if (!bannerView) return not_ready("ShowBanner");
    bannerView->show();
}

// A hide skipped here is not remembered: a banner created later takes no account of it.
void AdsSDK::HideBanner() {
    if (!bannerView) return not_ready("HideBanner");
    bannerView->hide();
}

void AdsSDK::ShowInterstitialAds() {
    if (!interstitial) return not_ready("ShowInterstitialAds");
    // The closing handler requests nothing, so a used-up ad is replaced only when a later call
    // finds it not loaded.
    if (interstitial->is_loaded()) {
        interstitial->show();
        return;
    }
    // The new network ad is for a later call; this call shows the video service's placement
    // instead, and its result goes to on_show_failed or on_show_completed.
    RequestInterstitial();
    engine().ads().video().show(_adUnitIdInterstitial, self());
}

void AdsSDK::ShowRewardedVideoAd() {
    if (!rewardedAd) return not_ready("ShowRewardedVideoAd");
    if (rewardedAd->is_loaded()) {
        rewardedAd->show();
        return;
    }
    RequestRewarded();
    // A completed view of this placement leads to its next load in on_show_completed.
    engine().ads().video().show(_adUnitIdRewarededAd, self());
}

// ---- video-ad service listeners --------------------------------------------------------

void AdsSDK::on_placement_loaded(const std::string& placement_id) { write_log("Ad Loaded: " + placement_id); }

void AdsSDK::on_placement_failed_to_load(const std::string& placement_id, cs::VideoAdsLoadError error,
                                         const std::string& message) {
    write_log("Error loading Ad Unit: " + placement_id + " - " + cs::video_ads_error_name(error) + " - " + message);
}

void AdsSDK::on_show_failed(const std::string& placement_id, cs::VideoAdsShowError error, const std::string& message) {
    write_log("Error showing Ad Unit " + placement_id + ": " + cs::video_ads_error_name(error) + " - " + message);
}

// Only a completed rewarded view loads the rewarded placement again; the interstitial
// placement is loaded once, at readiness.
void AdsSDK::on_show_completed(const std::string& placement_id, cs::VideoAdsCompletion completion) {
    // Both conditions must hold. A finished interstitial fails the first and a skipped rewarded
    // view fails the second, and both return without a log line or a new load.
    if (placement_id != _adUnitIdRewarededAd || completion != cs::VideoAdsCompletion::completed) return;
    write_log("Video ad service rewarded ad completed");
    engine().ads().video().load(_adUnitIdRewarededAd, self());
}

// ---- ad-network handlers ---------------------------------------------------------------

void AdsSDK::HandleOnAdLoadedBanner() { write_log("HandleAdLoaded event received"); }

void AdsSDK::HandleOnAdFailedToLoadBanner(const cs::AdError& error) {
    write_log("HandleFailedToReceiveAd event received with message: " + error.message);
}

void AdsSDK::HandleOnAdOpenedBanner() { write_log("HandleAdOpened event received"); }

void AdsSDK::HandleOnAdClosedBanner() { write_log("HandleAdClosed event received"); }

// The text is the same as the banner's, so the log line alone does not tell which of the two
// loaded.
void AdsSDK::HandleOnAdLoadedInterstitial() { write_log("HandleAdLoaded event received"); }

void AdsSDK::HandleOnAdFailedToLoadInterstitial(const cs::AdError& error) {
    write_log("HandleFailedToReceiveAd event received with message: " + error.message);
}

void AdsSDK::HandleOnAdOpeningInterstitial() { write_log("HandleAdOpening event received"); }

void AdsSDK::HandleOnAdClosedInterstitial() { write_log("HandleAdClosed event received"); }

void AdsSDK::HandleRewardedAdLoadedRewarededAd() { write_log("HandleRewardedAdLoaded event received"); }

void AdsSDK::HandleRewardedAdFailedToLoadRewarededAd(const cs::AdError& error) {
    write_log("HandleRewardedAdFailedToLoad event received with message: " + error.message);
}

void AdsSDK::HandleRewardedAdOpeningRewarededAd() { write_log("HandleRewardedAdOpening event received"); }

// A failed show is logged only; the fallback to the video service happens just when the ad was not
// loaded at the time of the request.
void AdsSDK::HandleRewardedAdFailedToShowRewarededAd(const cs::AdError& error) {
    write_log("HandleRewardedAdFailedToShow event received with message: " + error.message);
}

void AdsSDK::HandleRewardedAdClosedRewarededAd() { write_log("HandleRewardedAdClosed event received"); }

// An amount of 10 is logged as "10", not "10.000000", because number_text picks the shortest form.
void AdsSDK::HandleUserEarnedRewardRewarededAd(const cs::AdReward& reward) {
    write_log("HandleRewardedAdRewarded event received for " + number_text(reward.amount) + " " + reward.type);
}
