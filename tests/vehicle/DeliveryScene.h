/*
 * Builds the mission in its constructor and offers short ways to run it and to look at the
 * vehicle, the store and the log. Nothing has started after construction, so a test sets store
 * values, HUD fields or tags first and then runs a frame, in which the HUD picks the vehicle. The
 * accessors for the driven vehicle need that frame. The engine owns every object; the pointers
 * kept here only refer to them.
 */
#pragma once

// A vehicle mission in miniature, built in code: the HUD with its texts and dialogs, two
// vehicles (switched off, as the HUD expects), and three delivery targets with their markers
// in a row along +z. A vehicle given a speed along +z drives through the targets in order.
#include <memory>
#include <string>
#include <vector>

#include "Steps.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Text.h"
#include "vehicle/GamePlayCanvasManager.h"
#include "vehicle/PlayerTasks.h"

struct DeliveryScene {
    std::unique_ptr<cs::Engine> engine = std::make_unique<cs::Engine>();
    GamePlayCanvasManager* hud = nullptr;
    std::vector<cs::SceneObject*> vehicles;
    std::vector<cs::SceneObject*> targets;
    std::vector<cs::SceneObject*> markers;
    cs::SceneObject* level_complete = nullptr;
    std::vector<std::string> log;

    // Targets at z = 6, 12 and 18; all but the first start on, as passing one does not switch
    // the next on.
    DeliveryScene() {
        // Added before anything is built, so that no later line is missed. The listener keeps this
        // pointer, so the scene must stay where it was constructed.
        engine->log().add_listener([this](const std::string& line) { log.push_back(line); });
        cs::Engine& e = *engine;
        cs::SceneObject& hud_object = e.create_object("Hud");
        hud = &hud_object.add_component<GamePlayCanvasManager>();
        hud->timerText = text(hud_object, "Timer", "250");
        hud->earningtext = text(hud_object, "Earning", "");
        hud->totalearningtext = text(hud_object, "Balance", "");
        hud->TimeUp = text(hud_object, "TimeUp", "TIME UP");
        hud->TimeUp->object().set_active(false);
        hud->pauseDial = e.create_object("PauseDial", &hud_object).ref();
        hud->gameOverDial = e.create_object("GameOverDial", &hud_object).ref();
        hud->levelCompleteDial = e.create_object("CompleteDial", &hud_object).ref();
        hud->nxtBtn = e.create_object("Next", &*hud->levelCompleteDial).ref();
        level_complete = &e.create_object("LevelComplete");
        level_complete->set_active(false);

        cs::SceneObject& target_parent = e.create_object("Targets");
        // PlayerTasks finds the targets and the markers through these two tags on their parents,
        // not through a reference set here.
        target_parent.set_tag("targetobj");
        cs::SceneObject& marker_parent = e.create_object("Markers");
        marker_parent.set_tag("noob");
        for (int i = 0; i < 3; ++i) {
            cs::SceneObject& t = e.create_object("Target" + std::to_string(i), &target_parent);
            t.set_tag("BigCube");
            t.set_position({0.0f, 0.0f, 6.0f * static_cast<float>(i + 1)});
            // A trigger reports the vehicle's contact without blocking it.
            t.add_component<cs::BoxCollider>().is_trigger = true;
            t.set_active(i != 0);
            targets.push_back(&t);
            // Markers are made in the order of the targets, since the two lists are matched by
            // index.
            markers.push_back(&e.create_object("Marker" + std::to_string(i), &marker_parent));
        }

        for (int i = 0; i < 2; ++i) {
            cs::SceneObject& v = e.create_object("Vehicle" + std::to_string(i));
            // Off before the components are added, so none of them runs until the HUD brings the
            // chosen vehicle out.
            v.set_active(false);
            v.set_position({3.0f * static_cast<float>(i), 0.0f, 0.0f});
            v.add_component<cs::BoxCollider>();
            // The scene has no ground; with gravity the vehicle would fall away from the row of
            // targets.
            v.add_component<cs::PhysicsBody>().use_gravity = false;
            auto& tasks = v.add_component<PlayerTasks>();
            tasks.GameObj = hud_object.ref();
            tasks.LevelComplete = level_complete->ref();
            hud->Ambulances.push_back(v.ref());
            vehicles.push_back(&v);
        }
    }

    static cs::Ref<cs::Text> text(cs::SceneObject& parent, const char* name, const char* shown) {
        cs::SceneObject& o = parent.engine().create_object(name, &parent);
        auto& t = o.add_component<cs::Text>();
        t.text = shown;
        return o.component_ref<cs::Text>();
    }

    cs::ProgressStore& store() { return engine->store(); }
    // Dereferences CurrentVehicle, so call this, tasks() and body() only after a frame that chose
    // a vehicle.
    cs::SceneObject& driven() { return *hud->CurrentVehicle; }
    PlayerTasks& tasks() { return driven().require_component<PlayerTasks>(); }
    cs::PhysicsBody& body() { return driven().require_component<cs::PhysicsBody>(); }
    float time_scale() const { return engine->time().time_scale; }

    void frames(int n) { cs::test::frames(*engine, n); }
    void seconds(double s) { cs::test::seconds(*engine, s); }
    // Frames until `done` holds, at most `limit` seconds; false when it never did.
    template <class F>
    bool until(F done, double limit) {
        // The condition is tested before each step and once after the last, so one that already
        // holds costs no frame. A limit of 1.5 allows 90 steps of 1/60 s, counted in engine steps,
        // so the wait also ends while the game's time is frozen.
        for (int i = 0; i < static_cast<int>(limit * 60.0); ++i) {
            if (done()) return true;
            engine->step(1.0 / 60.0);
        }
        return done();
    }
};
