#pragma once

// A 1000 kg chassis on four wheels over a wide floor, at the origin facing +z; the wheels are
// child objects, the front two first.
#include <cmath>
#include <memory>

#include "Steps.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/Vehicle.h"

struct VehicleRig {
    std::unique_ptr<cs::Engine> engine = std::make_unique<cs::Engine>();
    cs::SceneObject* car = nullptr;
    cs::RaycastVehicle* vehicle = nullptr;
    cs::PhysicsBody* body = nullptr;

    VehicleRig() {
        cs::SceneObject& floor = engine->create_object("Floor");
        floor.set_position({0.0f, -0.5f, 0.0f});
        floor.set_local_scale({400.0f, 1.0f, 400.0f});
        floor.add_component<cs::BoxCollider>();

        car = &engine->create_object("Car");
        car->set_active(false);
        car->set_position({0.0f, 0.2f, 0.0f});
        auto& box = car->add_component<cs::BoxCollider>();
        box.size = {2.0f, 0.8f, 4.2f};
        box.center = {0.0f, 0.9f, 0.0f};
        body = &car->add_component<cs::PhysicsBody>();
        body->mass = 1000.0f;
        vehicle = &car->add_component<cs::RaycastVehicle>();
        const cs::Vec3 places[] = {
            {-0.9f, 0.45f, 1.4f}, {0.9f, 0.45f, 1.4f}, {-0.9f, 0.45f, -1.4f}, {0.9f, 0.45f, -1.4f}};
        for (const cs::Vec3& at : places) {
            cs::SceneObject& wheel = engine->create_object("Wheel", car);
            wheel.set_local_position(at);
            vehicle->wheels.push_back(wheel.ref());
        }
        car->set_active(true);
    }

    // In whole physics steps of 0.02 s.
    void seconds(double s) { cs::test::seconds(*engine, s, 0.02); }
    // Degrees from +z toward +x.
    float heading() const {
        const cs::Vec3 f = car->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};
