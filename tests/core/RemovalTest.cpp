// The services keep plain pointers to what registers with them (physics entries and joints, the
// draw list, the animation stage, the routine list) and let go of them when a component is
// switched off. Every way out of the running world must leave none of them pointing at what
// left: a table of removal paths by registrants. Run with CITYSTRIKE_NO_POOL=1 under the
// sanitizers, a pointer left behind is a use of freed memory in the frames after the removal.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/anim/AnimationStage.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Register.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"

namespace {

// Counts its routine's steps in the component itself, so that a routine outliving its owner
// writes to freed memory.
class Stepper : public cs::Component {
public:
    int steps = 0;
    static int total;
    void on_start() override { start_routine(Steps()); }
    cs::Routine Steps() {
        for (;;) {
            ++steps;
            ++total;
            co_await cs::wait_seconds(0.02f);
        }
    }
};
int Stepper::total = 0;

}  // namespace

CS_REGISTER(Stepper) {}

namespace {

namespace fs = std::filesystem;

const cs::Vec2 screen{1280.0f, 720.0f};

// One cell: an engine on a one-scene campaign, the registrant in it, and what it was registered as.
struct Cell {
    std::string dir;
    std::unique_ptr<cs::Engine> engine;
    cs::SceneObject* object = nullptr;  // what a removal path takes out
    cs::Ref<cs::SceneObject> object_ref;
    cs::Component* component = nullptr;  // compared, never followed, once it may be gone
    std::weak_ptr<cs::Component> alive;
    cs::PhysicsId collider;
    cs::JointId joint;
    int stage_base = 0;  // members of the animation stage without this one
    cs::UiWalker walker;

    Cell() {
        char pattern[] = "/tmp/citystrike-removal-XXXXXX";
        dir = mkdtemp(pattern);
        write("campaigns/test.json", R"({"scenes": [{"name": "Empty", "file": "empty"}]})");
        write("scenes/empty.json", R"({"objects": []})");
        write("resources/sounds/hum.wav", "");
        cs::EngineOptions options;
        options.asset_dir = dir;
        options.campaign = "test";
        engine = std::make_unique<cs::Engine>(options);
    }
    ~Cell() {
        engine.reset();
        fs::remove_all(dir);
    }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories(fs::path(dir + "/" + rel).parent_path());
        std::ofstream(dir + "/" + rel) << text;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->step(1.0 / 60.0);
            engine->draw_list().update(engine->physics_alpha());
        }
    }
    template <class T>
    T& hold(T& c) {
        component = &c;
        alive = c.weak_from_this();
        return c;
    }
    bool alive_and(bool (*test)(cs::Component&)) {
        auto c = alive.lock();
        return c && test(*c);
    }
    // Whether the object still moves down over a few frames (a body falling, or a joint's hold).
    bool falls() {
        if (!object_ref) return false;
        const float y = object_ref->position().y;
        frames(5);
        return object_ref->position().y < y - 1e-4f;
    }
};

struct Registrant {
    const char* name;
    void (*add)(Cell&);
    // True while something in the engine still points at the registrant or acts for it.
    bool (*held)(Cell&);
};

cs::SceneObject& thing(Cell& cell, const char* name = "Thing") {
    cs::SceneObject& o = cell.engine->create_object(name);
    o.set_position({0, 5, 0});
    cell.object = &o;
    cell.object_ref = o.ref();
    return o;
}

const Registrant registrants[] = {
    {"collider",
     [](Cell& cell) { cell.collider = cell.hold(thing(cell).add_component<cs::BoxCollider>()).physics_id(); },
     [](Cell& cell) { return cell.engine->physics().collider(cell.collider) == cell.component; }},
    {"body",
     [](Cell& cell) {
         cs::SceneObject& o = thing(cell);
         cell.collider = o.add_component<cs::BoxCollider>().physics_id();
         cell.hold(o.add_component<cs::PhysicsBody>());
     },
     [](Cell& cell) { return cell.engine->physics().collider(cell.collider) != nullptr && cell.falls(); }},
    {"joint",
     [](Cell& cell) {
         cs::SceneObject& o = thing(cell);
         cell.collider = cell.hold(o.add_component<cs::BoxCollider>()).physics_id();
         o.add_component<cs::PhysicsBody>();
         cell.joint = cell.engine->physics().add_hinge(cell.collider, {}, {0, 6, 0}, {0, 0, 1}, 1.0f, -1.0f);
     },
     [](Cell& cell) { return cell.engine->physics().has_joint(cell.joint); }},
    {"mesh renderer", [](Cell& cell) { cell.hold(thing(cell).add_component<cs::MeshRenderer>()); },
     [](Cell& cell) {
         for (const auto& item : cell.engine->draw_list().meshes())
             if (item.renderer == cell.component) return true;
         return false;
     }},
    {"animator",
     [](Cell& cell) {
         cell.stage_base = cell.engine->animation().size();
         cell.hold(thing(cell).add_component<cs::Animator>());
     },
     [](Cell& cell) { return cell.engine->animation().size() > cell.stage_base; }},
    {"audio source",
     [](Cell& cell) {
         auto& source = cell.hold(thing(cell).add_component<cs::AudioSource>());
         source.clip = cell.engine->assets().sound("hum");
         source.loop = true;
         source.play();
     },
     // What the desktop front-end keeps a loop playing for.
     [](Cell& cell) {
         return cell.alive_and([](cs::Component& c) {
             auto& source = static_cast<cs::AudioSource&>(c);
             return source.is_playing() && source.active_and_enabled();
         });
     }},
    {"UI element",
     [](Cell& cell) {
         cs::SceneObject& canvas = cell.engine->create_object("Canvas");
         canvas.add_component<cs::Canvas>();
         cs::SceneObject& o = cell.engine->create_object("Thing", &canvas);
         cell.object = &o;
         cell.object_ref = o.ref();
         o.add_component<cs::UiRect>();
         o.add_component<cs::Image>();
         cell.hold(o.add_component<cs::Button>());
     },
     [](Cell& cell) { return cs::button_at(cell.walker, *cell.engine, screen, screen * 0.5f) == cell.component; }},
    {"routine owner", [](Cell& cell) { cell.hold(thing(cell).add_component<Stepper>()); },
     [](Cell& cell) {
         const int before = Stepper::total;
         cell.frames(3);
         return Stepper::total > before;
     }},
};

enum class Path { destroy_object, destroy_component, switch_off, unload_scene, end_engine };

struct Row {
    Path path;
    const char* name;
    bool frees;  // the registrant is freed, not just switched off
};

const Row rows[] = {
    {Path::destroy_object, "destroy its object", true}, {Path::destroy_component, "destroy the component", true},
    {Path::switch_off, "switch its object off", false}, {Path::unload_scene, "unload the scene", true},
    {Path::end_engine, "end the engine", true},
};

void remove(Cell& cell, Path path) {
    switch (path) {
        case Path::destroy_object: cell.engine->destroy(cell.object->root()); break;
        case Path::destroy_component: cell.engine->destroy(*cell.component); break;
        case Path::switch_off: cell.object->set_active(false); break;
        case Path::unload_scene: cell.engine->load_scene("Empty"); break;
        case Path::end_engine: cell.engine.reset(); break;
    }
}

TEST(RemovalRule, no_service_keeps_pointing_at_what_left_the_world) {
    for (const Row& row : rows) {
        for (const Registrant& r : registrants) {
            SCOPED_TRACE(std::string(r.name) + ", " + row.name);
            Cell cell;
            r.add(cell);
            cell.frames(3);
            ASSERT_TRUE(r.held(cell)) << "registered at all";
            remove(cell, row.path);
            if (!cell.engine) {
                EXPECT_TRUE(cell.alive.expired());
                continue;
            }
            cell.frames(10);  // every stage runs over the world the removal left
            EXPECT_FALSE(r.held(cell));
            if (row.frees) {
                EXPECT_TRUE(cell.alive.expired()) << "nothing keeps it alive";
            }
        }
    }
}

}  // namespace
