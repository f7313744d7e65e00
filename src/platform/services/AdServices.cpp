#include "platform/services/AdServices.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Error.h"
#include "platform/core/Log.h"

namespace cs {

namespace {

// The same forgiveness as the engine's clock: an event due at 1 s runs at 0.9999999.
constexpr double time_epsilon = 1e-7;

}  // namespace

AdServices::AdServices(Log& log, AdSettings settings, bool headless)
    : log_(log), settings_(std::move(settings)), headless_(headless), network_(*this), video_(*this) {}

void AdServices::record(const std::string& call) {
    // A long session asks for a banner at every menu: the oldest half goes once the history is
    // full, so it stays bounded and a test still sees every call of the scenes it looks at.
    if (calls_.size() >= kCallsKept) calls_.erase(calls_.begin(), calls_.begin() + kCallsKept / 2);
    calls_.push_back(call);
    log_.write("ads: " + call);
}

void AdServices::after(double seconds, std::function<void()> event) {
    // Delays count from the last update(): at now_ 2.0 a delay of 0.5 is due at 2.5. The sequence
    // keeps events with equal due times in call order.
    pending_.push_back({now_ + seconds, next_sequence_++, std::move(event)});
}

void AdServices::present(ShownAd ad, ScreenHandlers handlers) {
    screen_.push_back({std::move(ad), std::move(handlers)});
}

void AdServices::close_shown() {
    // An ad that is still waiting to open cannot be closed.
    if (screen_.empty() || !screen_.front().open) return;
    OnScreen closing = std::move(screen_.front());
    screen_.pop_front();
    log_.write("ads: test ad closed: " + closing.ad.service + " " + closing.ad.format + " " + closing.ad.unit_id);
    if (closing.handlers.closed) after(0.0, std::move(closing.handlers.closed));
}

void AdServices::click_shown() {
    if (screen_.empty() || !screen_.front().open || !screen_.front().handlers.clicked) return;
    // Copied rather than moved, because the ad stays up and may be tapped again.
    after(0.0, screen_.front().handlers.clicked);
}

// Only PlatformError is caught; other exceptions leave update().
void AdServices::deliver(const std::function<void()>& event) {
    // A listener is game code: a failure inside it is logged and ends that event only.
    try {
        event();
    } catch (const PlatformError& e) {
        log_.write(std::string("ads: an ad event stopped: ") + e.what());
    }
}

void AdServices::update(double now) {
    now_ = now;
    // Events raised while delivering wait for the next frame.
    auto due_begin = std::stable_partition(pending_.begin(), pending_.end(),
                                           [&](const Pending& p) { return p.due > now_ + time_epsilon; });
    // Due events move to their own vector before one runs, since a handler may call after() and
    // reallocate pending_.
    std::vector<Pending> due(std::make_move_iterator(due_begin), std::make_move_iterator(pending_.end()));
    pending_.erase(due_begin, pending_.end());
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (const Pending& p : due) deliver(p.event);

    // Comes after delivery, so an ad presented by an event of this frame can open in the same
    // frame.
    if (!screen_.empty() && !screen_.front().open) {
        OnScreen& front = screen_.front();
        front.open = true;
        front.since = now_;
        log_.write("ads: showing test ad: " + front.ad.service + " " + front.ad.format + " " + front.ad.unit_id);
        if (front.handlers.opened) deliver(front.handlers.opened);
    }
    // With the default 3 seconds, an ad opened at 4.0 closes at the first update from 7.0 on.
    if (headless_ && !screen_.empty() && screen_.front().open &&
        now_ - screen_.front().since + time_epsilon >= settings_.close_seconds)
        close_shown();
}

}  // namespace cs
