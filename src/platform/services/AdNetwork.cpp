/*
 * Simulates an ad network whose outcomes come back later, as events delivered by the queue in
 * AdServices. A load sets loaded_ when its queued event runs; showing an interstitial or rewarded
 * ad spends that flag and hands the ad to the full-screen queue, whose handlers raise on_opening
 * and on_closed. A banner takes no screen of its own: it is visible while shown and loaded, and a
 * tap presents a page for it. Queued lambdas hold shared pointers, so an ad must be owned by a
 * shared_ptr, as the create methods arrange.
 */
#include "platform/services/AdNetwork.h"

#include <array>

#include "platform/services/AdServices.h"

namespace cs {

const char* ad_position_name(AdPosition position) {
    // In the order of the AdPosition enumerators, since the enum value is the index.
    static constexpr std::array<const char*, 7> names{"top",         "bottom",       "top-left", "top-right",
                                                      "bottom-left", "bottom-right", "centre"};
    // A negative value turns into a huge index, so the single bound check below covers both ends.
    const auto i = static_cast<std::size_t>(position);
    return i < names.size() ? names[i] : "unknown";
}

void NetworkAd::load(const AdRequest& request) { network_->load(*this, request); }

void BannerAd::show() {
    network_->services_.record("network.banner.show " + unit_id_);
    shown_ = true;
}

void BannerAd::hide() {
    network_->services_.record("network.banner.hide " + unit_id_);
    shown_ = false;
}

void InterstitialAd::show() {
    network_->services_.record("network.interstitial.show " + unit_id_);
    // The call is recorded first, so a show without a loaded ad still appears in the log.
    if (!loaded_) return;
    // One load pays for one show: a second show() stops at the check above until another load
    // succeeds.
    loaded_ = false;
    network_->present(*this);
}

void RewardedAd::show() {
    AdServices& services = network_->services_;
    services.record("network.rewarded.show " + unit_id_);
    // shared_from_this() gives a NetworkAd pointer; the cast back is needed to reach the rewarded
    // events.
    auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
    if (!loaded_ || services.settings().network_rewarded_view == AdSettings::RewardedView::fail) {
        // The message is chosen before loaded_ is cleared, because it depends on the flag. A
        // loaded ad that fails to show is spent as well.
        const AdError error{loaded_ ? "the ad could not be shown" : "the ad is not loaded"};
        loaded_ = false;
        // Even with no delay the event waits for an update(), so listeners never run inside
        // show().
        services.after(0.0, [self, error] { self->on_failed_to_show.raise(error); });
        return;
    }
    loaded_ = false;
    const bool completed = services.settings().network_rewarded_view == AdSettings::RewardedView::completed;
    const AdReward reward{services.settings().network_reward_amount, services.settings().network_reward_type};
    // The empty middle handler means a tap on this ad does nothing.
    services.present({"network", format_, unit_id_}, {[self] { self->on_opening.raise(); },
                                                      {},
                                                      [self, completed, reward] {
                                                          // The reward comes before on_closed, so a listener
                                                          // that resumes the game on closing already has it.
                                                          // With the default settings that is 10 coins; a
                                                          // skipped view raises on_closed alone.
                                                          if (completed) self->on_user_earned_reward.raise(reward);
                                                          self->on_closed.raise();
                                                      }});
}

void AdNetwork::initialize(std::function<void()> on_complete) {
    services_.record("network.initialize");
    // An empty on_complete is accepted: the event still runs and does nothing.
    services_.after(services_.settings().network_init_seconds, [on_complete = std::move(on_complete)] {
        if (on_complete) on_complete();
    });
}

std::shared_ptr<BannerAd> AdNetwork::create_banner(const std::string& unit_id, AdSize size, AdPosition position) {
    services_.record("network.banner.create " + unit_id + " " + std::to_string(size.width) + "x" +
                     std::to_string(size.height) + " " + ad_position_name(position));
    auto banner = std::make_shared<BannerAd>(*this, unit_id, size, position);
    // The list holds weak pointers, so callers decide how long a banner lives. Entries of
    // destroyed banners are dropped here, before the list grows.
    std::erase_if(banners_, [](const std::weak_ptr<BannerAd>& b) { return b.expired(); });
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> AdNetwork::create_interstitial(const std::string& unit_id) {
    services_.record("network.interstitial.create " + unit_id);
    return std::make_shared<InterstitialAd>(*this, unit_id);
}

std::shared_ptr<RewardedAd> AdNetwork::create_rewarded(const std::string& unit_id) {
    services_.record("network.rewarded.create " + unit_id);
    return std::make_shared<RewardedAd>(*this, unit_id);
}

void AdNetwork::load(NetworkAd& ad, const AdRequest& request) {
    services_.record("network." + ad.format_ + ".load " + ad.unit_id_ +
                     (request.empty() ? " empty request"
                                      : " request with " + std::to_string(request.keywords.size()) + " keywords, " +
                                            std::to_string(request.extras.size()) + " extras"));
    // Keeps the ad alive until its result is delivered, even if the caller lets go of it
    // meanwhile.
    auto self = ad.shared_from_this();
    // Whether the load fills is fixed at the request; an empty unit id fails it regardless.
    const bool fills = services_.settings().network_load == AdSettings::Load::ok;
    services_.after(services_.settings().network_load_seconds, [self, fills] {
        if (self->unit_id_.empty()) {
            self->on_failed_to_load.raise({"the ad unit id is empty"});
        } else if (!fills) {
            self->on_failed_to_load.raise({"no ad to show for " + self->unit_id_});
        } else {
            // Set before the event, so that an on_loaded listener can call show() at once.
            self->loaded_ = true;
            self->on_loaded.raise();
        }
    });
}

void AdNetwork::present(NetworkAd& ad) {
    auto self = ad.shared_from_this();
    services_.present({"network", ad.format_, ad.unit_id_},
                      {[self] { self->on_opening.raise(); }, {}, [self] { self->on_closed.raise(); }});
}

const BannerAd* AdNetwork::visible_banner() const {
    // With several visible banners the one created first wins. The returned pointer does not own
    // the banner and is good only while the caller's shared_ptr lives.
    for (const auto& weak : banners_)
        if (auto banner = weak.lock(); banner && banner->visible()) return banner.get();
    return nullptr;
}

void AdNetwork::tap_banner() {
    for (const auto& weak : banners_) {
        auto banner = weak.lock();
        if (!banner || !banner->visible()) continue;
        services_.record("network.banner.tap " + banner->unit_id());
        // The banner's own flags stay as they are, so it is still visible once the page closes.
        services_.present({"network", "banner page", banner->unit_id()},
                          {[banner] { banner->on_opening.raise(); }, {}, [banner] { banner->on_closed.raise(); }});
        return;
    }
}

}  // namespace cs
