#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/AdNetwork.h"
#include "platform/services/AdSettings.h"
#include "platform/services/VideoAds.h"

namespace cs {

class Log;

// A full-screen test ad on screen: who shows it, in which format, for which unit or placement.
struct ShownAd {
    std::string service;  // "network" or "video"
    std::string format;   // "interstitial", "rewarded", "banner page" or "placement"
    std::string unit_id;
};

// The two simulated ad services and what they share: the settings of the run, the queue that
// hands their events to the game on the main loop, the screen their ads appear on, and the log
// of every call they were asked.
class AdServices {
public:
    AdServices(Log& log, AdSettings settings, bool headless);

    AdNetwork& network() { return network_; }
    VideoAds& video() { return video_; }
    const AdSettings& settings() const { return settings_; }

    // The ad on screen, or nullptr. An ad shown while another is up waits for it to close.
    const ShownAd* showing() const { return screen_.empty() || !screen_.front().open ? nullptr : &screen_.front().ad; }
    // The player closes the ad on screen (headless runs do it after settings().close_seconds).
    void close_shown();
    // The player taps the ad on screen.
    void click_shown();

    // The calls the services were asked, in order ("video.load Rewarded_Android"): the newest
    // kCallsKept / 2 to kCallsKept of them.
    const std::vector<std::string>& calls() const { return calls_; }
    static constexpr std::size_t kCallsKept = 2000;

    // Delivers the events due by `now` (unscaled seconds). The engine calls it once a frame.
    void update(double now);

    // For the services themselves.
    void record(const std::string& call);
    void after(double seconds, std::function<void()> event);
    struct ScreenHandlers {
        std::function<void()> opened, clicked, closed;
    };
    void present(ShownAd ad, ScreenHandlers handlers);

private:
    struct Pending {
        double due;
        std::uint64_t sequence;
        std::function<void()> event;
    };
    struct OnScreen {
        ShownAd ad;
        ScreenHandlers handlers;
        bool open = false;
        double since = 0.0;
    };

    void deliver(const std::function<void()>& event);

    Log& log_;
    AdSettings settings_;
    bool headless_;
    AdNetwork network_;
    VideoAds video_;
    double now_ = 0.0;
    std::uint64_t next_sequence_ = 0;
    std::vector<Pending> pending_;
    std::deque<OnScreen> screen_;
    std::vector<std::string> calls_;
};

}  // namespace cs
