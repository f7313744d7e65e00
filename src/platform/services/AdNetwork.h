#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cs {

class AdServices;
class AdNetwork;

// Where a banner sits, in the network's order.
enum class AdPosition { top, bottom, top_left, top_right, bottom_left, bottom_right, centre };
const char* ad_position_name(AdPosition position);

struct AdSize {
    int width = 320;
    int height = 50;
    // The network's standard banner.
    static AdSize banner() { return {320, 50}; }
};

// What a load asks for. The game builds every request empty: no keywords, no extras.
struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::pair<std::string, std::string>> extras;
    bool empty() const { return keywords.empty() && extras.empty(); }
};

struct AdError {
    std::string message;
};

struct AdReward {
    double amount = 0.0;
    std::string type;
};

// One event of an ad object: handlers run in the order they were attached, on the main loop.
template <class... Args>
class AdEvent {
public:
    void add(std::function<void(Args...)> handler) { handlers_.push_back(std::move(handler)); }
    std::size_t size() const { return handlers_.size(); }
    void raise(const Args&... args) const {
        for (const auto& h : handlers_) h(args...);
    }

private:
    std::vector<std::function<void(Args...)>> handlers_;
};

// What every network ad object has: its unit, a load, the loaded flag and four events.
class NetworkAd : public std::enable_shared_from_this<NetworkAd> {
public:
    NetworkAd(AdNetwork& network, std::string format, std::string unit_id)
        : network_(&network), format_(std::move(format)), unit_id_(std::move(unit_id)) {}
    virtual ~NetworkAd() = default;

    const std::string& unit_id() const { return unit_id_; }
    const std::string& format() const { return format_; }
    // Asks for an ad; `on_loaded` or `on_failed_to_load` follows.
    void load(const AdRequest& request);
    // True after a successful load, false again once the ad is shown.
    bool is_loaded() const { return loaded_; }

    AdEvent<> on_loaded;
    AdEvent<AdError> on_failed_to_load;
    AdEvent<> on_opening;
    AdEvent<> on_closed;

protected:
    friend class AdNetwork;
    AdNetwork* network_;
    std::string format_;
    std::string unit_id_;
    bool loaded_ = false;
};

class BannerAd : public NetworkAd {
public:
    BannerAd(AdNetwork& network, std::string unit_id, AdSize size, AdPosition position)
        : NetworkAd(network, "banner", std::move(unit_id)), size_(size), position_(position) {}
    void show();
    void hide();
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // On screen: shown and loaded.
    bool visible() const { return shown_ && loaded_; }

private:
    AdSize size_;
    AdPosition position_;
    bool shown_ = false;
};

class InterstitialAd : public NetworkAd {
public:
    InterstitialAd(AdNetwork& network, std::string unit_id) : NetworkAd(network, "interstitial", std::move(unit_id)) {}
    // Shows the loaded ad; an ad that is not loaded shows nothing.
    void show();
};

class RewardedAd : public NetworkAd {
public:
    RewardedAd(AdNetwork& network, std::string unit_id) : NetworkAd(network, "rewarded", std::move(unit_id)) {}
    // Shows the loaded ad; `on_failed_to_show` when it cannot.
    void show();

    AdEvent<AdError> on_failed_to_show;
    AdEvent<AdReward> on_user_earned_reward;
};

// The simulated ad network: banner, interstitial and rewarded units. Its behaviour (loads that
// succeed or fail, how long they take, rewarded views completed or skipped) comes from AdSettings.
class AdNetwork {
public:
    explicit AdNetwork(AdServices& services) : services_(services) {}

    // `on_complete` runs once the network is up.
    void initialize(std::function<void()> on_complete);
    std::shared_ptr<BannerAd> create_banner(const std::string& unit_id, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit_id);
    std::shared_ptr<RewardedAd> create_rewarded(const std::string& unit_id);

    // The banner on screen, or nullptr.
    const BannerAd* visible_banner() const;
    // The player taps the banner on screen: it opens the advertiser's page as a full-screen ad.
    void tap_banner();

private:
    friend class NetworkAd;
    friend class BannerAd;
    friend class InterstitialAd;
    friend class RewardedAd;

    void load(NetworkAd& ad, const AdRequest& request);
    void present(NetworkAd& ad);

    AdServices& services_;
    std::vector<std::weak_ptr<BannerAd>> banners_;
};

}  // namespace cs
