/*
 * Acts out a video ad service whose delays and outcomes come from the ad settings. An ad goes
 * through `initialize`, `load` and `show` in that order, with `ready_` and `loaded_` carrying the
 * state between them. Each call is recorded, and its answers reach the listener through callbacks
 * handed to `services_`. Listeners are held weakly, so waiting for an answer does not keep one
 * alive.
 */
#include "platform/services/VideoAds.h"

#include <array>

#include "platform/services/AdServices.h"

namespace cs {

namespace {

// The enum's numeric value picks the name, so each array passed in must follow its enum's order. A
// value past the end gives "unknown".
template <std::size_t N, class E>
const char* name_of(const std::array<const char*, N>& names, E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : "unknown";
}

// Listeners may be gone by the time an event is due; then nobody hears it.
template <class Listener, class Call>
auto notify(std::weak_ptr<Listener> listener, Call call) {
    return [listener = std::move(listener), call = std::move(call)] {
        if (auto l = listener.lock()) call(*l);
    };
}

}  // namespace

const char* video_ads_error_name(VideoAdsInitError error) {
    return name_of(std::array{"internal_error", "invalid_argument"}, error);
}

const char* video_ads_error_name(VideoAdsLoadError error) {
    return name_of(std::array{"not_initialized", "invalid_argument", "no_fill", "internal_error"}, error);
}

const char* video_ads_error_name(VideoAdsShowError error) {
    return name_of(std::array{"not_initialized", "not_ready", "invalid_argument", "internal_error"}, error);
}

const char* video_ads_completion_name(VideoAdsCompletion completion) {
    return name_of(std::array{"skipped", "completed", "unknown"}, completion);
}

void VideoAds::initialize(const std::string& game_id, bool test_mode,
                          std::weak_ptr<VideoAdsInitializationListener> listener) {
    services_.record("video.initialize " + game_id + " test_mode=" + (test_mode ? "true" : "false"));
    // A repeated call is recorded but its listener gets no answer. After a failure both flags are
    // false, so a new attempt can be made.
    if (initializing_ || ready_) return;
    const AdSettings& settings = services_.settings();
    // Returns before `initializing_` is set, so the listener hears nothing and a later call can
    // still start the service.
    if (settings.video_init == AdSettings::Init::never) return;
    initializing_ = true;
    test_mode_ = test_mode;
    // The outcome is fixed when the call is made; changing the settings during the delay does not
    // alter it.
    const bool fails = settings.video_init == AdSettings::Init::fail;
    services_.after(settings.video_init_seconds, [this, listener, game_id, fails] {
        initializing_ = false;
        // State is updated before the listener is looked up, so the service becomes ready even if
        // the listener has gone.
        ready_ = !game_id.empty() && !fails;
        auto l = listener.lock();
        if (!l) return;
        if (game_id.empty())
            l->on_initialization_failed(VideoAdsInitError::invalid_argument, "the game id is empty");
        else if (fails)
            l->on_initialization_failed(VideoAdsInitError::internal_error, "the service could not start");
        else
            l->on_initialization_complete();
    });
}

void VideoAds::load(const std::string& placement_id, std::weak_ptr<VideoAdsLoadListener> listener) {
    services_.record("video.load " + placement_id);
    const AdSettings& settings = services_.settings();
    if (!ready_) {
        // Sent through the same scheduler as the other answers, with no delay, instead of calling
        // the listener directly from here.
        services_.after(0.0, notify(listener, [placement_id](VideoAdsLoadListener& l) {
                            l.on_placement_failed_to_load(placement_id, VideoAdsLoadError::not_initialized,
                                                          "the service is not initialized");
                        }));
        return;
    }
    const bool fills = settings.video_load == AdSettings::Load::ok;
    services_.after(settings.video_load_seconds, [this, listener, placement_id, fills] {
        // The placement counts as loaded even when its listener has gone. An empty id is never
        // stored, and is reported as an invalid argument ahead of any lack of fill.
        if (!placement_id.empty() && fills) loaded_.insert(placement_id);
        auto l = listener.lock();
        if (!l) return;
        if (placement_id.empty())
            l->on_placement_failed_to_load(placement_id, VideoAdsLoadError::invalid_argument,
                                           "the placement id is empty");
        else if (!fills)
            l->on_placement_failed_to_load(placement_id, VideoAdsLoadError::no_fill,
                                           "no ad is available for " + placement_id);
        else
            l->on_placement_loaded(placement_id);
    });
}

void VideoAds::show(const std::string& placement_id, std::weak_ptr<VideoAdsShowListener> listener) {
    services_.record("video.show " + placement_id);
    // Shared by the failures below; it copies the id and message into the callback, which may run
    // after `show` has returned.
    auto fail = [&](VideoAdsShowError error, std::string message) {
        services_.after(0.0, notify(listener, [placement_id, error, message](VideoAdsShowListener& l) {
                            l.on_show_failed(placement_id, error, message);
                        }));
    };
    const AdSettings::VideoView view = services_.settings().video_view;
    if (!ready_) return fail(VideoAdsShowError::not_initialized, "the service is not initialized");
    if (!loaded(placement_id)) return fail(VideoAdsShowError::not_ready, placement_id + " is not loaded");
    // One load pays for one show: a second show without a new load answers `not_ready`. Erasing
    // before the failure check means that a show set to fail uses up the load too.
    loaded_.erase(placement_id);
    if (view == AdSettings::VideoView::fail)
        return fail(VideoAdsShowError::internal_error, "the ad could not be shown");

    static constexpr std::array<VideoAdsCompletion, 3> completions{
        VideoAdsCompletion::completed, VideoAdsCompletion::skipped, VideoAdsCompletion::unknown};
    // The setting's numeric value is the index, so its first three values must stand in the order
    // completed, skipped, unknown. The failing view has already returned above.
    const VideoAdsCompletion completion = completions[static_cast<std::size_t>(view)];
    // The callbacks are passed in the order started, clicked, completed, and the completion result
    // was chosen before the ad is presented.
    services_.present({"video", "placement", placement_id},
                      {notify(listener, [placement_id](VideoAdsShowListener& l) { l.on_show_started(placement_id); }),
                       notify(listener, [placement_id](VideoAdsShowListener& l) { l.on_show_clicked(placement_id); }),
                       notify(listener, [placement_id, completion](VideoAdsShowListener& l) {
                           l.on_show_completed(placement_id, completion);
                       })});
}

}  // namespace cs
