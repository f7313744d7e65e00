/*
 * Drives the ad manager component through simulated ad services and checks two records: the
 * ordered calls the services received and the lines written to the debug log. A test builds an
 * `AdsRun`, adds a manager, steps frames until initialization and loading are over, asks for an
 * ad, then steps on while the ad opens and closes. Two services take part, told apart by the
 * `video.` and `network.` prefixes of their calls; the network is tried first and the video
 * placement is the fallback. The last test works on the services alone, without an engine.
 */
#include "ads/AdsSDK.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Steps.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/services/AdServices.h"

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

// The first three values go to the video service, the last three to the network.
struct Ids {
    std::string game, placement_interstitial, placement_rewarded, banner, interstitial, rewarded;
};

// All values differ and carry their platform in the prefix, so a call that used a wrong field or
// the wrong platform shows it in its text.
const Ids android_ids{"and-game", "and-video-inter", "and-video-reward", "and-banner", "and-inter", "and-reward"};
const Ids ios_ids{"ios-game", "ios-video-inter", "ios-video-reward", "ios-banner", "ios-inter", "ios-reward"};

// An engine with no scene but ad managers made in code, the ad services as `settings` say,
// and every debug-log line kept.
class AdsRun {
public:
    // The listener is added once the engine stands, so lines written during its construction are
    // not kept. It captures `this`, so a run has to stay where it was built.
    explicit AdsRun(Settings settings = {}, cs::DevicePlatform device = cs::DevicePlatform::desktop,
                    bool headless = true)
        : engine_(options(std::move(settings), device, headless)) {
        engine_.log().add_listener([this](const std::string& line) { log_.push_back(line); });
    }

    // Activation is what creates the component, so it comes last on both ways out. With `with_ids`
    // false the id fields keep their defaults, which gives the case of an empty game id.
    AdsSDK& add_manager(const std::string& name = "AdsSDK", bool with_ids = true) {
        cs::SceneObject& object = engine_.create_object(name);
        object.set_active(false);  // the fields are set before creation, as a scene load does
        AdsSDK& ads = object.add_component<AdsSDK>();
        if (!with_ids) {
            object.set_active(true);
            return ads;
        }
        // Both platforms' ids are filled in, and the engine's device decides which are used. The
        // field names differ by little: those with `_IdBanner`, `_IdInterstitial` and
        // `_IdRewarededAd` feed the network, the others the video service.
        ads._androidGameId = android_ids.game;
        ads._androidAdUnitIdInterstitial = android_ids.placement_interstitial;
        ads._androidAdUnitIdRewarededAd = android_ids.placement_rewarded;
        ads._androidGame_IdBanner = android_ids.banner;
        ads._androidAdUnit_IdInterstitial = android_ids.interstitial;
        ads._androidAdUnit_IdRewarededAd = android_ids.rewarded;
        ads._iOSGameId = ios_ids.game;
        ads._iOSAdUnitIdInterstitial = ios_ids.placement_interstitial;
        ads._iOSAdUnitIdRewarededAd = ios_ids.placement_rewarded;
        ads._iOSGame_IdBanner = ios_ids.banner;
        ads._iOSAdUnit_IdInterstitial = ios_ids.interstitial;
        ads._iOSAdUnit_IdRewarededAd = ios_ids.rewarded;
        object.set_active(true);
        return ads;
    }

    void seconds(double s) { cs::test::seconds(engine_, s); }
    void frame() { engine_.step(1.0 / 60.0); }

    cs::Engine& engine() { return engine_; }
    cs::AdServices& ads() { return engine_.ads(); }
    const std::vector<std::string>& calls() { return engine_.ads().calls(); }
    // Calls since `from`.
    std::vector<std::string> calls_from(std::size_t from) {
        // `from` is a size read from `calls()` earlier. The history is bounded, so the index holds
        // as long as no old call has been dropped since.
        return {calls().begin() + static_cast<long>(from), calls().end()};
    }
    // Compares whole lines, so a unit id or an amount in the text has to match too.
    bool logged(const std::string& line) const { return std::find(log_.begin(), log_.end(), line) != log_.end(); }
    // `rfind` from position 0 matches at the start alone: "network.banner" counts both the create
    // and the load calls.
    int count(const std::string& prefix) {
        return static_cast<int>(std::count_if(calls().begin(), calls().end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

private:
    // Static because the constructor calls it before any member exists.
    static cs::EngineOptions options(Settings settings, cs::DevicePlatform device, bool headless) {
        cs::EngineOptions o;
        o.device = device;
        o.headless = headless;
        o.ad_settings = std::move(settings);
        return o;
    }

    cs::Engine engine_;
    std::vector<std::string> log_;
};

// Both managers are added before a frame runs; one frame later the second one's whole object is
// gone. The initialize counts of 1 show that it did not start the services again before it went.
TEST(AdsSDK, second_manager_removes_itself_and_leaves_the_first) {
    AdsRun run;
    AdsSDK& first = run.add_manager("First");
    run.add_manager("Second");
    run.frame();
    EXPECT_EQ(AdsSDK::instance.get(), &first);
    EXPECT_NE(run.engine().find_path("First"), nullptr);
    EXPECT_EQ(run.engine().find_path("Second"), nullptr);
    EXPECT_EQ(run.count("video.initialize"), 1);
    EXPECT_EQ(run.count("network.initialize"), 1);
}

// The holder is put under Menu while inactive, so the manager is created as a nested object. It
// has to leave Menu to outlive the scene, and must take just its own object along: had it kept its
// root instead, Menu would still be found after the load.
TEST(AdsSDK, a_nested_manager_keeps_only_its_own_object) {
    AdsRun run;
    cs::SceneObject& menu = run.engine().create_object("Menu");
    run.engine().create_object("Entry").set_parent(&menu);
    cs::SceneObject& holder = run.engine().create_object("Ads");
    holder.set_active(false);
    holder.set_parent(&menu);
    holder.add_component<AdsSDK>();
    holder.set_active(true);
    run.engine().load_scene_now("Splash");
    EXPECT_EQ(run.engine().find_path("Menu"), nullptr) << "the manager's parent and siblings go with their scene";
    ASSERT_NE(AdsSDK::instance.get(), nullptr);
    EXPECT_EQ(&AdsSDK::instance->object(), &holder);
    EXPECT_EQ(holder.parent(), nullptr);
}

TEST(AdsSDK, readiness_loads_placements_then_requests_network_ads_in_order) {
    AdsRun run;
    run.add_manager();
    // 0.3 s is 18 frames, too few for initialization to finish, so there is nothing but the two
    // initialize calls; 36 frames are enough, and the list from index 2 on is what readiness set
    // off.
    run.seconds(0.3);
    EXPECT_EQ(run.calls(),
              (std::vector<std::string>{"video.initialize and-game test_mode=true", "network.initialize"}));
    run.seconds(0.3);
    EXPECT_EQ(run.calls_from(2), (std::vector<std::string>{
                                     "video.load and-video-inter",
                                     "video.load and-video-reward",
                                     "network.banner.create and-banner 320x50 top",
                                     "network.banner.load and-banner empty request",
                                     "network.interstitial.create and-inter",
                                     "network.interstitial.load and-inter empty request",
                                     "network.rewarded.create and-reward",
                                     "network.rewarded.load and-reward empty request",
                                 }));
    EXPECT_TRUE(run.logged("Video ad service initialization complete."));
    EXPECT_TRUE(run.logged("Loading Ad: and-video-inter"));
    EXPECT_TRUE(run.logged("Loading Ad: and-video-reward"));
    // Loading takes time of its own: the "Loading Ad" lines are there at 0.6 s, the loaded ones
    // are looked for at 1.7 s.
    run.seconds(1.1);
    for (const char* line : {"Ad Loaded: and-video-inter", "Ad Loaded: and-video-reward",
                             "HandleAdLoaded event received", "HandleRewardedAdLoaded event received"})
        EXPECT_TRUE(run.logged(line)) << line;
}

// The video service stays silent, reports a failure or gets an empty game id. In all three cases
// the manager must hold back the network's ad requests as well, since those wait for the video
// service's readiness.
TEST(AdsSDK, without_a_ready_video_service_nothing_is_requested_or_loaded) {
    struct Case {
        Settings settings;
        bool with_game_id;
        const char* says;  // nullptr: no line at all
    };
    const Case cases[] = {
        {{{"video.init", "never"}}, true, nullptr},
        {{{"video.init", "fail"}},
         true,
         "Video ad service initialization failed: internal_error - the service could not start"},
        {{}, false, "Video ad service initialization failed: invalid_argument - the game id is empty"},
    };
    for (const Case& c : cases) {
        // The row without settings has no front entry to be named by, so it needs a label of its
        // own.
        SCOPED_TRACE(c.settings.empty() ? "no game id" : c.settings.front().second);
        AdsRun run(c.settings);
        AdsSDK& manager = run.add_manager("AdsSDK", c.with_game_id);
        run.seconds(5.0);
        if (c.says) {
            EXPECT_TRUE(run.logged(c.says));
        }
        EXPECT_FALSE(run.logged("Video ad service initialization complete."));
        // Read after five seconds, so the initialize calls lie before it and whatever the four
        // requests cause would lie after it. The counts below cover the whole run, the time before
        // this point included.
        const std::size_t before = run.calls().size();
        manager.ShowInterstitialAds();
        manager.ShowRewardedVideoAd();
        manager.ShowBanner();
        manager.HideBanner();
        run.seconds(5.0);
        EXPECT_EQ(run.calls_from(before), std::vector<std::string>{});
        EXPECT_EQ(run.count("video.load"), 0);
        EXPECT_EQ(run.count("network.banner"), 0);
        EXPECT_EQ(run.count("network.interstitial"), 0);
        EXPECT_EQ(run.count("network.rewarded"), 0);
        EXPECT_TRUE(run.logged("AdsSDK: ShowInterstitialAds skipped, no ad is loaded"));
        EXPECT_TRUE(run.logged("AdsSDK: ShowBanner skipped, no ad is loaded"));
        EXPECT_EQ(run.ads().showing(), nullptr);
    }
}

TEST(AdsSDK, first_interstitial_is_the_network_one_then_the_video_fallback) {
    AdsRun run;
    AdsSDK& ads = run.add_manager();
    run.seconds(2.0);
    // A time scale of 0 stops scaled time, so the ad's opening on the next frame and its closing
    // within 3.1 s must both run on unscaled time.
    run.engine().time().time_scale = 0.0f;  // a paused mission still gets its ad and its close

    std::size_t from = run.calls().size();
    ads.ShowInterstitialAds();
    EXPECT_EQ(run.calls_from(from), std::vector<std::string>{"network.interstitial.show and-inter"});
    EXPECT_EQ(run.ads().showing(), nullptr) << "the request returns before the ad is shown";
    run.frame();
    ASSERT_NE(run.ads().showing(), nullptr);
    EXPECT_EQ(run.ads().showing()->format, "interstitial");
    EXPECT_TRUE(run.logged("HandleAdOpening event received"));
    run.seconds(3.1);
    EXPECT_EQ(run.ads().showing(), nullptr);
    EXPECT_TRUE(run.logged("HandleAdClosed event received"));

    // The network ad is used up, so this one request does two things: it makes and loads a new
    // network ad for later, then shows the video placement loaded at readiness. The order of the
    // calls is part of the check.
    from = run.calls().size();
    ads.ShowInterstitialAds();
    EXPECT_EQ(run.calls_from(from), (std::vector<std::string>{"network.interstitial.create and-inter",
                                                              "network.interstitial.load and-inter empty request",
                                                              "video.show and-video-inter"}));
    run.frame();
    ASSERT_NE(run.ads().showing(), nullptr);
    EXPECT_EQ(run.ads().showing()->unit_id, "and-video-inter");
    run.seconds(3.1);

    // The fresh network interstitial loaded meanwhile.
    ads.ShowInterstitialAds();
    EXPECT_EQ(run.calls().back(), "network.interstitial.show and-inter");
}

// With network loads failing, both requests fall through to the video placement. The manager does
// not hold back the second show although the placement's ad is spent: it passes the call on, and
// the service answers not_ready a frame later.
TEST(AdsSDK, second_video_interstitial_show_is_the_services_to_refuse) {
    AdsRun run(Settings{{"network.load", "fail"}});
    AdsSDK& ads = run.add_manager();
    run.seconds(2.0);
    ads.ShowInterstitialAds();
    run.seconds(3.5);
    // Checked before the second request, so the refusal found later can come from that request
    // alone.
    EXPECT_FALSE(run.logged("Error showing Ad Unit and-video-inter: not_ready - and-video-inter is not loaded"));
    // The placement was loaded once, at readiness, and its one ad has been shown.
    ads.ShowInterstitialAds();
    EXPECT_EQ(run.calls().back(), "video.show and-video-inter");
    run.frame();
    EXPECT_TRUE(run.logged("Error showing Ad Unit and-video-inter: not_ready - and-video-inter is not loaded"));
    EXPECT_EQ(run.ads().showing(), nullptr);
    EXPECT_EQ(run.count("video.load and-video-inter"), 1);
}

TEST(AdsSDK, only_a_completed_rewarded_video_view_reloads_the_placement) {
    struct Case {
        const char* view;
        bool reloads;
    };
    for (const Case c : {Case{"completed", true}, Case{"skipped", false}, Case{"unknown", false}}) {
        SCOPED_TRACE(c.view);
        // With no network ad loaded, the rewarded request falls back to the video placement.
        AdsRun run(Settings{{"network.load", "fail"}, {"video.view", c.view}});
        AdsSDK& ads = run.add_manager();
        run.seconds(2.0);
        ads.ShowRewardedVideoAd();
        EXPECT_EQ(run.calls().back(), "video.show and-video-reward");
        // One is made at readiness and, as its load failed, another by the request itself before
        // it turns to the video placement.
        EXPECT_EQ(run.count("network.rewarded.create"), 2);
        run.seconds(3.5);
        EXPECT_EQ(run.logged("Video ad service rewarded ad completed"), c.reloads);
        // The first load is the one made at readiness. A completed view adds a second; a skipped
        // or unknown one leaves the count at 1.
        EXPECT_EQ(run.count("video.load and-video-reward"), c.reloads ? 2 : 1);
        // A completed interstitial view loads nothing again.
        ads.ShowInterstitialAds();
        run.seconds(3.5);
        EXPECT_EQ(run.count("video.load and-video-inter"), 1);
    }
}

// The first interstitial goes to the network and the second to the video service, so one run shows
// the ids of both. Desktop uses the Android set.
TEST(AdsSDK, every_id_comes_from_the_ios_fields_on_ios_only) {
    struct Case {
        cs::DevicePlatform device;
        // A reference, so the address can tell which set this is when the other platform's prefix
        // is chosen below.
        const Ids& ids;
    };
    for (const Case c : {Case{cs::DevicePlatform::ios, ios_ids}, Case{cs::DevicePlatform::android, android_ids},
                         Case{cs::DevicePlatform::desktop, android_ids}}) {
        SCOPED_TRACE(static_cast<int>(c.device));
        AdsRun run({}, c.device);
        AdsSDK& ads = run.add_manager();
        run.seconds(2.0);
        ads.ShowInterstitialAds();  // network
        run.seconds(3.5);
        ads.ShowInterstitialAds();  // video
        run.seconds(3.5);
        const auto& calls = run.calls();
        for (const std::string& call : {
                 "video.initialize " + c.ids.game + " test_mode=true",
                 "video.load " + c.ids.placement_interstitial,
                 "video.load " + c.ids.placement_rewarded,
                 "network.banner.create " + c.ids.banner + " 320x50 top",
                 "network.interstitial.create " + c.ids.interstitial,
                 "network.rewarded.create " + c.ids.rewarded,
                 "video.show " + c.ids.placement_interstitial,
             })
            EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
        const std::string other_prefix = &c.ids == &ios_ids ? "and-" : "ios-";
        // The calls above prove that the right ids are used; this proves that none of the other
        // set slips in beside them.
        for (const auto& call : calls) EXPECT_EQ(call.find(other_prefix), std::string::npos) << call;
    }
}

TEST(AdsSDK, network_events_write_their_lines) {
    {
        // Banner and interstitial share their failure wording and differ in the unit id, while the
        // rewarded ad has a line of its own.
        AdsRun run(Settings{{"network.load", "fail"}});
        run.add_manager();
        run.seconds(2.0);
        EXPECT_TRUE(run.logged("HandleFailedToReceiveAd event received with message: no ad to show for and-banner"));
        EXPECT_TRUE(run.logged("HandleFailedToReceiveAd event received with message: no ad to show for and-inter"));
        EXPECT_TRUE(
            run.logged("HandleRewardedAdFailedToLoad event received with message: no ad to show for and-reward"));
    }
    struct Case {
        Settings settings;
        std::vector<const char*> lines;
        const char* absent;
    };
    // A set amount reaches the reward line as 2.5. A skipped view still opens and closes but gives
    // no reward, and a view that cannot be shown writes its failure without an opening line.
    const Case cases[] = {
        {{{"network.reward_amount", "2.5"}},
         {"HandleRewardedAdOpening event received", "HandleRewardedAdRewarded event received for 2.5 coins",
          "HandleRewardedAdClosed event received"},
         nullptr},
        {{{"network.rewarded_view", "skipped"}},
         {"HandleRewardedAdOpening event received", "HandleRewardedAdClosed event received"},
         "HandleRewardedAdRewarded event received for 10 coins"},
        {{{"network.rewarded_view", "fail"}},
         {"HandleRewardedAdFailedToShow event received with message: the ad could not be shown"},
         "HandleRewardedAdOpening event received"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.front().second);
        AdsRun run(c.settings);
        AdsSDK& ads = run.add_manager();
        run.seconds(2.0);
        ads.ShowRewardedVideoAd();
        run.seconds(3.5);
        for (const char* line : c.lines) EXPECT_TRUE(run.logged(line)) << line;
        if (c.absent) {
            EXPECT_FALSE(run.logged(c.absent));
        }
        // Holds for the failing view too: a network ad that loaded but could not be shown is not
        // followed by the video placement.
        EXPECT_EQ(run.count("video.show"), 0) << "a loaded network ad needs no fallback";
    }
}

TEST(AdsSDK, banner_shows_hides_and_opens_when_tapped) {
    AdsRun run;
    AdsSDK& ads = run.add_manager();
    run.seconds(2.0);
    EXPECT_EQ(run.ads().network().visible_banner(), nullptr) << "a loaded banner waits for ShowBanner";
    ads.ShowBanner();
    ASSERT_NE(run.ads().network().visible_banner(), nullptr);
    EXPECT_EQ(run.ads().network().visible_banner()->position(), cs::AdPosition::top);
    // The tap and the later close are each given a frame to reach the manager. A banner writes
    // HandleAdOpened where an interstitial writes HandleAdOpening; the closed line is the same for
    // both, but no interstitial is shown in this run.
    run.ads().network().tap_banner();
    run.frame();
    EXPECT_TRUE(run.logged("HandleAdOpened event received"));
    run.ads().close_shown();
    run.frame();
    EXPECT_TRUE(run.logged("HandleAdClosed event received"));
    ads.HideBanner();
    EXPECT_EQ(run.ads().network().visible_banner(), nullptr);
    // Showing and hiding work on the banner made at readiness; neither makes a new one.
    EXPECT_EQ(run.count("network.banner.create"), 1);
}

TEST(AdsSDK, ads_on_screen_take_turns_and_the_player_closes_them_on_the_desktop) {
    AdsRun run({}, cs::DevicePlatform::desktop, /*headless=*/false);
    AdsSDK& ads = run.add_manager();
    run.seconds(2.0);
    // Both requests come before a frame runs, so the rewarded ad has to wait its turn. In a
    // headless run an ad is gone after 3.1 s; here the interstitial must still be up after ten.
    ads.ShowInterstitialAds();
    ads.ShowRewardedVideoAd();
    run.seconds(10.0);
    ASSERT_NE(run.ads().showing(), nullptr);
    EXPECT_EQ(run.ads().showing()->format, "interstitial") << "a window stays until the player closes it";
    EXPECT_FALSE(run.logged("HandleRewardedAdOpening event received"));
    run.ads().close_shown();
    // One frame handles both steps: the close is reported and the waiting ad opens.
    run.frame();
    EXPECT_TRUE(run.logged("HandleAdClosed event received"));
    ASSERT_NE(run.ads().showing(), nullptr);
    EXPECT_EQ(run.ads().showing()->format, "rewarded");
    EXPECT_TRUE(run.logged("HandleRewardedAdOpening event received"));
    run.ads().close_shown();
    run.frame();
    EXPECT_EQ(run.ads().showing(), nullptr);
    EXPECT_TRUE(run.logged("HandleRewardedAdClosed event received"));
}

}  // namespace

// A long session asks for ads at every menu: the history keeps the newest calls, within a bound.
TEST(AdServicesHistory, stays_bounded_and_keeps_the_newest_calls) {
    // Declared before the services that are built on it, so it is destroyed after them.
    cs::Log log;
    cs::AdServices ads(log, cs::AdSettings{}, true);
    for (int i = 0; i < 5000; ++i) ads.video().load("p" + std::to_string(i), {});
    // Old calls may be dropped many at a time, so after 5000 loads the size may lie anywhere from
    // half the bound to the bound. The last two entries show that the newest stay, in order.
    EXPECT_LE(ads.calls().size(), cs::AdServices::kCallsKept);
    EXPECT_GE(ads.calls().size(), cs::AdServices::kCallsKept / 2);
    EXPECT_EQ(ads.calls().back(), "video.load p4999");
    EXPECT_EQ(ads.calls()[ads.calls().size() - 2], "video.load p4998");
}
