#pragma once

#include <memory>
#include <set>
#include <string>

namespace cs {

class AdServices;

enum class VideoAdsInitError { internal_error, invalid_argument };
enum class VideoAdsLoadError { not_initialized, invalid_argument, no_fill, internal_error };
enum class VideoAdsShowError { not_initialized, not_ready, invalid_argument, internal_error };
// How a view ended; `unknown` catches whatever is neither.
enum class VideoAdsCompletion { skipped, completed, unknown };

// The names of the values, as the service reports them.
const char* video_ads_error_name(VideoAdsInitError error);
const char* video_ads_error_name(VideoAdsLoadError error);
const char* video_ads_error_name(VideoAdsShowError error);
const char* video_ads_completion_name(VideoAdsCompletion completion);

class VideoAdsInitializationListener {
public:
    virtual ~VideoAdsInitializationListener() = default;
    virtual void on_initialization_complete() = 0;
    virtual void on_initialization_failed(VideoAdsInitError error, const std::string& message) = 0;
};

class VideoAdsLoadListener {
public:
    virtual ~VideoAdsLoadListener() = default;
    virtual void on_placement_loaded(const std::string& placement_id) = 0;
    virtual void on_placement_failed_to_load(const std::string& placement_id, VideoAdsLoadError error,
                                             const std::string& message) = 0;
};

class VideoAdsShowListener {
public:
    virtual ~VideoAdsShowListener() = default;
    virtual void on_show_failed(const std::string& placement_id, VideoAdsShowError error,
                                const std::string& message) = 0;
    virtual void on_show_started(const std::string& placement_id) = 0;
    virtual void on_show_clicked(const std::string& placement_id) = 0;
    virtual void on_show_completed(const std::string& placement_id, VideoAdsCompletion completion) = 0;
};

// The simulated video-ad service: named placements that are loaded, then shown once each.
// Listeners are held weakly and called on the main loop; one that is gone is skipped.
class VideoAds {
public:
    explicit VideoAds(AdServices& services) : services_(services) {}

    void initialize(const std::string& game_id, bool test_mode, std::weak_ptr<VideoAdsInitializationListener> listener);
    void load(const std::string& placement_id, std::weak_ptr<VideoAdsLoadListener> listener);
    void show(const std::string& placement_id, std::weak_ptr<VideoAdsShowListener> listener);

    bool ready() const { return ready_; }
    bool test_mode() const { return test_mode_; }
    bool loaded(const std::string& placement_id) const { return loaded_.count(placement_id) > 0; }

private:
    AdServices& services_;
    bool initializing_ = false;
    bool ready_ = false;
    bool test_mode_ = false;
    std::set<std::string> loaded_;
};

}  // namespace cs
