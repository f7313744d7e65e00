// A hero-mission frame in the headless engine: frames per second, microseconds per frame and
// heap allocations per frame, as medians over repetitions. Run: build/hero_frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "hero/DestroyByContact.h"
#include "hero/EnemyRaycastShooting.h"
#include "hero/GameManager.h"
#include "hero_fight.h"
#include "physics_anchor.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"

extern std::atomic<unsigned long long> g_allocations;

namespace {

std::unique_ptr<cs::Engine> start_mission(int mission) {
    auto engine = std::make_unique<cs::Engine>();
    engine->store().set_int("level", mission);
    engine->load_scene_now("GamePlay");
    for (int i = 0; i < 10; ++i) engine->step(1.0 / 60.0);  // past the start and the first clones
    return engine;
}

// Frames of a mission kept running: however many frames a run takes, the clock never runs out
// and the hero never falls, so every repetition measures the same kind of frame.
void run_frames(benchmark::State& state, cs::Engine& engine, bool keep_energy = false) {
    GameManager* director = engine.find_component<GameManager>();
    const unsigned long long before = g_allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        director->time = 1000;
        GameManager::playerhealth = 100.0f;
        if (keep_energy) GameManager::Health = 100.0f;  // every frame fires
        engine.step(1.0 / 60.0);
        ++frames;
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocations_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}

// The mission as it starts: HUD, bars, countdown, no firing.
void hero_mission_idle(benchmark::State& state) {
    auto engine = start_mission(static_cast<int>(state.range(0)));
    run_frames(state, *engine);
}

// The fire button held with energy to spare: a bolt is cloned every frame.
void hero_mission_firing(benchmark::State& state) {
    auto engine = start_mission(static_cast<int>(state.range(0)));
    auto* fire = engine->find_path("Canvas/FireButton")->get_component<cs::Button>();
    fire->pointer_down();
    run_frames(state, *engine, true);
}

// The busiest fight of the busiest mission (14: the square's pair and its two chasers, see
// hero_fight.h) in the thick of it: the hero hovers within every soldier's firing range with the
// fire button held, so bolts are in flight and hitting while all soldiers fire back. Health, energy and the soldiers'
// health are topped up every frame, so the fight never ends.
constexpr float soldier_health = 100000.0f;

struct Fight {
    std::unique_ptr<cs::Engine> engine;
    std::vector<DestroyByContact*> soldiers;
    std::vector<EnemyRaycastShooting*> shooters;
    GameManager* director = nullptr;
    int bolts_per_frame = 1;

    // `crates`: idle 1 m boxes added to the map, in a grid well away from the fight, for what the
    // size of the scene costs a frame that does not touch it.
    // `bolts`: bolts fired a frame, the director's and the others from the same muzzle a little
    // apart, as bench/engine_scaling.cpp multiplies them.
    explicit Fight(int warm_up_frames, int crates = 0, int bolts = 1)
        : engine(start_mission(14)), bolts_per_frame(bolts) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(crates))));
        for (int i = 0; i < crates; ++i) {
            cs::SceneObject& crate = engine->create_object("Crate");
            crate.set_position(
                {-150.0f + 2.0f * static_cast<float>(i % side), 0.5f, 80.0f + 2.0f * static_cast<float>(i / side)});
            crate.add_component<cs::BoxCollider>();
        }
        bench::bring_in_the_fight(*engine);
        soldiers = engine->find_components<DestroyByContact>();
        shooters = engine->find_components<EnemyRaycastShooting>();
        director = engine->find_component<GameManager>();
        engine->find_path("Canvas/FireButton")->get_component<cs::Button>()->pointer_down();
        for (int i = 0; i < warm_up_frames; ++i) frame();
    }
    void frame() {
        director->time = 1000;
        GameManager::Health = 100.0f;
        GameManager::playerhealth = 100.0f;
        // Far above the 100 a soldier starts with: however many bolts land in one step, none
        // falls, so the fight keeps all four and the counts stay comparable.
        for (auto* s : soldiers) s->enemyhealth = soldier_health;
        for (int b = 1; b < bolts_per_frame; ++b) {
            const cs::Vec3 spread = director->spawnpoint->right() * (0.3f * static_cast<float>(b));
            engine->clone(director->Bullet, director->spawnpoint->position() + spread,
                          director->spawnpoint->rotation());
        }
        engine->step(1.0 / 60.0);
    }
};

// A minute of fighting before the count: bolts reach the soldiers, and every list and pool that
// a fight grows (beams, bolts, contacts, Bullet's solver arrays, which grow one body at a time
// whenever the count of bodies reaches a new high) has reached its size.
constexpr int fight_warm_up = 3600;

// What the game's broadphase pairs, by kind (anchor::PairKinds), over frames after the timed ones.
void count_pair_kinds(Fight& fight, benchmark::State& state) {
    constexpr int frames = 300;
    btDiscreteDynamicsWorld& world = cs::PhysicsWorldBullet::world(fight.engine->physics());
    anchor::PairKinds kinds;
    for (int i = 0; i < frames; ++i) {
        fight.frame();
        kinds.add(*world.getPairCache(), [](const btCollisionObject* o) {
            if (const btRigidBody* rb = btRigidBody::upcast(o); rb && rb->getInvMass() > 0.0f)
                return anchor::Kind::bolt;
            for (auto* p = static_cast<const cs::SceneObject*>(o->getUserPointer()); p; p = p->parent())
                if (p->compare_tag("Enemy")) return anchor::Kind::soldier;
            if ((o->getUserIndex2() & cs::PhysicsWorld::Impl::pair_layer_bits) == 9) return anchor::Kind::hero;
            return o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE ? anchor::Kind::trigger
                                                                                      : anchor::Kind::city;
        });
    }
    kinds.report(state.counters, "pairs_", frames);
}

void hero_mission_busiest_fight(benchmark::State& state) {
    Fight fight(fight_warm_up, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    cs::Engine& engine = *fight.engine;
    const unsigned long long before = g_allocations.load();
    const std::uint64_t queries_before = engine.physics().query_count();
    std::int64_t frames = 0;
    double bolts = 0.0;
    double firing = 0.0;
    double hits = 0.0;
    double pairs = 0.0;
    std::vector<cs::SceneObject*> tagged;  // kept, so that counting bolts allocates nothing per frame
    for (auto _ : state) {
        fight.frame();
        ++frames;
        state.PauseTiming();  // the counts below are for the report, not part of a frame
        engine.find_all_with_tag("Bullet", tagged);
        bolts += static_cast<double>(tagged.size());
        for (auto* s : fight.shooters) firing += s->distance <= 20.0f ? 1.0 : 0.0;
        // Each bolt that strikes a soldier takes 40 from what it was topped up to.
        for (auto* s : fight.soldiers) hits += (soldier_health - s->enemyhealth) / 40.0f;
        pairs += engine.physics().broadphase_pairs();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(frames ? frames : 1);
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocations_per_frame"] = static_cast<double>(g_allocations.load() - before) / n;
    state.counters["bolts_in_flight"] = bolts / n;
    state.counters["soldiers_firing"] = firing / n;
    // A frame time bought by bolts that miss shows here as few hits.
    state.counters["hits_per_second"] = hits / n * 60.0;
    state.counters["rays_per_frame"] = static_cast<double>(engine.physics().query_count() - queries_before) / n;
    state.counters["pairs"] = pairs / n;
    count_pair_kinds(fight, state);  // plays frames of its own: after every other count
}

// A dump of the running fight for the anchor: `frames` frames as the game plays them, each
// frame's new bolts and every ray the game cast, with what it struck; a soldier's shot also
// carries the force its hit gives a bolt.
anchor::Dump record_fight(Fight& fight, int frames) {
    cs::Engine& engine = *fight.engine;
    anchor::Dump dump;
    std::vector<cs::RayRecord> log;
    std::vector<cs::SceneObject*> bolts_now;
    double bolts_seen = 0.0, pairs = 0.0;
    engine.physics().record_rays(&log);
    for (int i = 0; i < frames; ++i) {
        log.clear();
        fight.frame();
        anchor::Frame f;
        f.rays = log;
        // A soldier's shot: cast the length of its weapon's range from its eyes.
        for (const cs::RayRecord& r : f.rays) {
            float push = 0.0f;
            for (auto* s : fight.shooters)
                if (std::abs(glm::length(r.to - r.from) - s->weaponRange) < 1e-3f &&
                    glm::length(r.from - s->object().position()) < 3.0f)
                    push = s->hitForce;
            f.push.push_back(push);
        }
        engine.find_all_with_tag("Bullet", bolts_now);
        bolts_seen += static_cast<double>(bolts_now.size());
        pairs += engine.physics().broadphase_pairs();
        // Not moved yet: its velocity is set by its first frame. The frame's newest bolts.
        for (std::size_t k = bolts_now.size() - std::min<std::size_t>(bolts_now.size(), fight.bolts_per_frame);
             k < bolts_now.size(); ++k)
            f.bolts.push_back({bolts_now[k]->position(), bolts_now[k]->forward()});
        dump.frames.push_back(std::move(f));
    }
    engine.physics().record_rays(nullptr);
    const cs::Collider& bolt = *bolts_now.back()->get_component<cs::Collider>();
    dump.bolt = bolt.world_shape();
    dump.bolt_layer = bolt.layer;
    dump.game_bolts = bolts_seen / frames;
    dump.game_pairs = pairs / frames;
    // As many bolts in flight as the game keeps: each lives as long as the game's do on average.
    dump.bolt_life = dump.game_bolts / (60.0 * fight.bolts_per_frame);
    return dump;
}

// The same physics with Bullet alone (bench/physics_anchor.h), built from a dump of the fight:
// the ratio of the two is what the engine costs over the physics library. Argument 1 solves
// the rays as the engine does, so that the ratio shows the rest of the engine's work rather
// than its cheaper rays. The counters check the anchor against the game: broadphase pairs, rays
// and what they struck (`rays_agreeing`: the share striking what the game's struck), bolts in
// flight, hits; the `game_` ones are the engine's, counted while the dump was recorded.
void hero_mission_busiest_fight_physics_alone(benchmark::State& state) {
    Fight fight(fight_warm_up, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    cs::Engine& engine = *fight.engine;
    anchor::Dump dump = record_fight(fight, 300);
    const double game_bolts = dump.game_bolts, game_pairs = dump.game_pairs;
    // The anchor ends a bolt on what it touches sooner or later than the game may: its bolts'
    // life is set again from short trials until as many fly (never past the game's 2 s).
    for (int trials = 0; trials < 6; ++trials) {
        anchor::Fight trial(engine, dump, state.range(0) != 0);
        double in_flight = 0.0;
        for (int i = 0; i < 420; ++i) {
            trial.frame();
            if (i >= 120) in_flight += static_cast<double>(trial.bolts_in_flight()) / 300.0;
        }
        if (in_flight <= 0.0 || std::abs(in_flight - game_bolts) < 0.01 * game_bolts) break;
        dump.bolt_life = std::min(2.0, dump.bolt_life * game_bolts / in_flight);
    }
    anchor::Fight alone(engine, std::move(dump), state.range(0) != 0);
    for (int i = 0; i < 120; ++i) alone.frame();

    double bolts = 0.0, pairs = 0.0;
    std::int64_t frames = 0;
    const std::int64_t hits_before = alone.hits(), rays_before = alone.rays(), ray_hits_before = alone.ray_hits(),
                       agreeing_before = alone.rays_agreeing();
    for (auto _ : state) {
        alone.frame();
        ++frames;
        bolts += static_cast<double>(alone.bolts_in_flight());
        pairs += alone.broadphase_pairs();
    }
    const double n = static_cast<double>(frames ? frames : 1);
    const double rays = static_cast<double>(alone.rays() - rays_before);
    state.counters["bolts_in_flight"] = bolts / n;
    state.counters["game_bolts_in_flight"] = game_bolts;
    state.counters["hits_per_second"] = static_cast<double>(alone.hits() - hits_before) / n * 60.0;
    state.counters["pairs"] = pairs / n;
    state.counters["game_pairs"] = game_pairs;
    state.counters["rays_per_frame"] = rays / n;
    state.counters["game_rays_per_frame"] = alone.game_rays_per_frame();
    state.counters["ray_hits_per_frame"] = static_cast<double>(alone.ray_hits() - ray_hits_before) / n;
    state.counters["game_ray_hits_per_frame"] = alone.game_ray_hits_per_frame();
    state.counters["rays_agreeing"] =
        static_cast<double>(alone.rays_agreeing() - agreeing_before) / (rays > 0 ? rays : 1);
    // Frames of its own, after every other count.
    anchor::PairKinds kinds;
    for (int i = 0; i < 300; ++i) {
        alone.frame();
        alone.count_pairs(kinds);
    }
    kinds.report(state.counters, "pairs_", 300);
}

}  // namespace

// The arguments: idle crates added, bolts fired a frame (the physics-alone one's second and third).
BENCHMARK(hero_mission_busiest_fight)
    ->Args({0, 1})
    ->Args({1000, 1})
    ->Args({4000, 1})
    ->Args({16000, 1})
    ->Args({0, 8})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(hero_mission_busiest_fight_physics_alone)
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Args({0, 1000, 1})
    ->Args({0, 4000, 1})
    ->Args({0, 16000, 1})
    ->Args({0, 0, 8})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(hero_mission_idle)
    ->Arg(0)
    ->Arg(14)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(hero_mission_firing)->Arg(14)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
