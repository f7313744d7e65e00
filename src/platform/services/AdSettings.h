#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cs {

struct Value;

// How the simulated ad services behave in this run: assets/settings/ads.json, then the
// `--ads KEY=VALUE` options of the command line. Durations are unscaled seconds, so that a
// frozen game still gets its ads.
struct AdSettings {
    enum class Init { ready, fail, never };
    enum class Load { ok, fail };
    enum class VideoView { completed, skipped, unknown, fail };
    enum class RewardedView { completed, skipped, fail };

    Init video_init = Init::ready;
    double video_init_seconds = 0.5;
    Load video_load = Load::ok;
    double video_load_seconds = 1.0;
    VideoView video_view = VideoView::completed;

    double network_init_seconds = 0.5;
    Load network_load = Load::ok;
    double network_load_seconds = 1.0;
    RewardedView network_rewarded_view = RewardedView::completed;
    double network_reward_amount = 10.0;
    std::string network_reward_type = "coins";

    // Headless runs close a shown ad after this long; on the desktop the player closes it.
    double close_seconds = 3.0;

    // One setting by its key ("video.init"); std::invalid_argument naming the key on a fault.
    void set(const std::string& key, const Value& value);
    // The same with the value as written on a command line: JSON, or a bare word.
    void set_text(const std::string& key, const std::string& text);
    // Every setting of a settings file: {"video": {"init": "ready", ...}, "close_seconds": 3}.
    // AssetError naming `file` and the key on a fault.
    void read(const Value& json, const std::string& file);

    // The file `path` when it exists (defaults otherwise), then `overrides`; AssetError on a fault.
    static AdSettings load(const std::string& path, const std::vector<std::pair<std::string, std::string>>& overrides);
};

}  // namespace cs
