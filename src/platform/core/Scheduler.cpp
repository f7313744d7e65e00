#include "platform/core/Scheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Value.h"
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Register.h"
#include "platform/core/Time.h"

namespace cs {

namespace {

// Time comparisons forgive the rounding of summed frame times: a call due at 2 s runs in the
// frame whose clock reads 1.9999999.
constexpr double time_epsilon = 1e-7;

}  // namespace

namespace {

// Min-heap order on (due, sequence): the earliest call first, ties in the order they were made.
template <class Entry>
bool later(const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
}

}  // namespace

// Calls wait in a min-heap, so a frame costs only the calls that are due, however many wait
// (a frozen mission schedules a freeze every frame and never reaches them).
void Scheduler::run_calls() {
    const std::uint64_t first_new = next_sequence_;  // calls made during this stage wait a frame
    auto order = [](const Call& a, const Call& b) { return later(a, b); };
    std::vector<Call>& deferred = scratch_deferred_;
    deferred.clear();
    while (!calls_.empty() && calls_.front().due <= engine_.time().game_time + time_epsilon) {
        std::pop_heap(calls_.begin(), calls_.end(), order);
        Call due = calls_.back();
        calls_.pop_back();
        if (due.dead) continue;
        auto target = due.target.lock();
        if (!target) continue;
        if (due.sequence >= first_new) {
            deferred.push_back(due);
            continue;
        }
        if (due.period > 0.0f) {
            Call again = due;
            again.due += due.period;
            again.sequence = next_sequence_++;  // keeps its place after calls already waiting
            deferred.push_back(again);
        }
        if (due.timer) {
            try {
                due.timer(*target, due.sequence);
            } catch (const PlatformError& e) {
                engine_.log_failure(*target, "timer", e.what());
            }
        } else {
            engine_.call(*target, *due.operation, Value());
        }
    }
    for (auto& d : deferred) {
        calls_.push_back(d);
        std::push_heap(calls_.begin(), calls_.end(), order);
    }
}

void Scheduler::run_routines() {
    const std::size_t existing = routines_.size();
    for (std::size_t i = 0; i < existing; ++i) {
        if (routines_[i].dead || routines_[i].resumed_frame == engine_.frame_count()) continue;
        if (routines_[i].wake > engine_.time().game_time + time_epsilon) continue;
        if (routines_[i].owner.expired()) {
            end_routine(routines_[i]);
            continue;
        }
        resume_routine(routines_[i]);
    }
    for (auto& r : routines_)
        if (r.dead && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead; });
}

// Routines live in a deque: starting one while another runs appends without moving the entry
// in hand. Entries are erased only between resumptions.
void Scheduler::resume_routine(RoutineEntry& entry) {
    Routine::Handle handle = entry.handle;
    auto owner = entry.owner.lock();
    entry.running = true;
    entry.resumed_frame = engine_.frame_count();
    handle.resume();
    entry.running = false;
    if (entry.dead) {
        // Ended from inside (its object switched off): nothing more to do.
    } else if (handle.promise().error) {
        try {
            std::rethrow_exception(handle.promise().error);
        } catch (const PlatformError& e) {
            if (owner) engine_.log_failure(*owner, "routine", e.what());
        }
        end_routine(entry);
    } else if (handle.done()) {
        end_routine(entry);
    } else {
        entry.wake = engine_.time().game_time + handle.promise().wait;
    }
    if (entry.dead && entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void Scheduler::end_routine(RoutineEntry& entry) {
    if (entry.dead) return;
    entry.dead = true;
    if (auto owner = entry.owner.lock()) --owner->routine_count_;
    if (!entry.running && entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

std::uint64_t Scheduler::call_at(Component& component, double game_time, void (*fire)(Component&, std::uint64_t)) {
    const std::uint64_t ticket = next_sequence_++;
    push({component.weak_from_this(), nullptr, fire, game_time, 0.0f, ticket});
    return ticket;
}

void Scheduler::cancel_invokes(const Component& component) {
    for (auto& i : calls_)
        if (i.target.lock().get() == &component) i.dead = true;
}

void Scheduler::start_routine(Component& component, Routine routine) {
    Routine::Handle handle = routine.release();
    if (!handle) return;
    if (!component.active_and_enabled() && !component.object_->active_in_hierarchy()) {
        handle.destroy();  // an inactive object runs no routines
        return;
    }
    routines_.push_back(
        {component.weak_from_this(), &component, handle, engine_.time().game_time, next_sequence_++, 0, false, false});
    ++component.routine_count_;
    resume_routine(routines_.back());
}

void Scheduler::end_routines_of(const Component& component) {
    if (component.routine_count_ == 0) return;  // the common case: objects without routines
    for (auto& r : routines_)
        if (!r.dead && r.raw_owner == &component) end_routine(r);
}

void Scheduler::invoke(Component& component, const OperationInfo& operation, float delay, float period) {
    push({component.weak_from_this(), &operation, nullptr, engine_.time().game_time + delay, std::max(period, 0.0f),
          next_sequence_++});
}

void Scheduler::push(Call call) {
    calls_.push_back(call);
    std::push_heap(calls_.begin(), calls_.end(), [](const Call& a, const Call& b) { return later(a, b); });
}

void Scheduler::forget_ended_routines() {
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead && !r.running; });
}

void Scheduler::clear() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    calls_.clear();
}

}  // namespace cs
