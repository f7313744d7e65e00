#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace cs {

class Component;
class World;
struct OperationInfo;

// Delayed and repeating calls, engine-side timers and stepwise routines, on the game clock.
// They belong to their component: its destruction ends them, switching it off ends only its
// routines. The engine runs the two stages at their place in the frame (Engine::step).
class Scheduler {
public:
    explicit Scheduler(World& engine) : engine_(engine) {}
    ~Scheduler() { clear(); }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // `operation` of `component` in `delay` seconds, then every `period` (0: once).
    void invoke(Component& component, const OperationInfo& operation, float delay, float period);
    // `fire(component, ticket)` once game time reaches `game_time`; returns the ticket.
    std::uint64_t call_at(Component& component, double game_time, void (*fire)(Component&, std::uint64_t));
    void cancel_invokes(const Component& component);
    // Runs the routine's first steps now; later ones as its waits run out.
    void start_routine(Component& component, Routine routine);
    void end_routines_of(const Component& component);

    // The frame's stages: the calls that are due (those made meanwhile wait for the next
    // frame), then the routines whose waits ran out.
    void run_calls();
    void run_routines();
    // Lets go of the entries of routines that have ended (a scene's teardown).
    void forget_ended_routines();
    // Frees every routine still waiting.
    void clear();

private:
    struct Call {
        std::weak_ptr<Component> target;
        const OperationInfo* operation;  // or, for a timer, `timer`
        void (*timer)(Component&, std::uint64_t);
        double due;
        float period;  // 0: once
        std::uint64_t sequence;
        bool dead = false;
    };
    struct RoutineEntry {
        std::weak_ptr<Component> owner;
        const Component* raw_owner;  // for comparison only
        Routine::Handle handle;
        double wake = 0.0;
        std::uint64_t sequence = 0;
        std::uint64_t resumed_frame = 0;
        bool running = false;
        bool dead = false;
    };

    void push(Call call);
    void end_routine(RoutineEntry& entry);
    void resume_routine(RoutineEntry& entry);

    World& engine_;
    std::vector<Call> calls_;  // a min-heap on (due, sequence)
    std::vector<Call> scratch_deferred_;
    std::deque<RoutineEntry> routines_;
    std::uint64_t next_sequence_ = 0;
};

}  // namespace cs
