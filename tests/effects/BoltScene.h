#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Steps.h"
#include "effects/Thunder.h"
#include "effects/ThunderGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"

namespace effects_test {

// A scene for one bolt: a main camera looking along +z from (0, 0, -10) and the objects the
// generators need, built in code.
class BoltScene : public ::testing::Test {
protected:
    cs::Engine engine;
    cs::SceneObject& camera = engine.create_object("Camera");
    cs::SceneObject& bolt_object = engine.create_object("Bolt");

    BoltScene() {
        camera.set_tag("MainCamera");
        camera.set_position({0.0f, 0.0f, -10.0f});
        camera.add_component<cs::Camera>();
    }

    // The bolt with the generator already on its object; counts set before its start.
    Thunder& add_bolt(int strikes = 10, int sections = 10) {
        Thunder& thunder = bolt_object.add_component<Thunder>();
        thunder.iThunderNBStrike = strikes;
        thunder.iThunderNbSection = sections;
        return thunder;
    }

    cs::SceneObject& add_point(const std::string& name, const cs::Vec3& at) {
        cs::SceneObject& point = engine.create_object(name);
        point.set_position(at);
        return point;
    }

    // An object whose mesh holder has exactly these vertices.
    cs::SceneObject& add_target(const std::string& name, const std::vector<cs::Vec3>& vertices) {
        cs::SceneObject& target = engine.create_object(name);
        target.add_component<cs::MeshFilter>().mesh().vertices = vertices;
        return target;
    }

    void frames(int n) { cs::test::frames(engine, n); }

    // Log lines written since the scene was built: a failing hook writes one.
    std::vector<std::string> failures() {
        std::vector<std::string> out;
        for (auto i = engine.log().first_index(); i < engine.log().next_index(); ++i)
            out.push_back(engine.log().line(i));
        return out;
    }
};

}  // namespace effects_test
