/*
 * Switches a gun's tracer on and off and checks that the flash's meshes follow it and that the
 * flash changes size while shown. The flash reacts during a step, so each switch is followed by
 * one before anything is read.
 */
#include "effects/TracerFlash.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"

namespace {

// A gun whose tracer the test switches, and a flash with a child glow at its end.
TEST(TracerFlash, shows_its_meshes_exactly_while_the_tracer_shows_and_flickers_in_size) {
    cs::Engine engine;
    cs::SceneObject& gun = engine.create_object("Gun");
    auto& tracer = gun.add_component<cs::LineRenderer>();
    tracer.set_enabled(false);
    cs::SceneObject& flash = engine.create_object("Flash", &gun);
    cs::SceneObject& glow = engine.create_object("Glow", &flash);
    auto& core = flash.add_component<cs::MeshRenderer>();
    // This renderer sits on a child object, so it follows the tracer only if the flash also
    // handles what lies below it.
    auto& halo = glow.add_component<cs::MeshRenderer>();
    flash.add_component<TracerFlash>().tracer = tracer.ref_to<cs::LineRenderer>();
    engine.step(1.0 / 60.0);
    EXPECT_FALSE(core.enabled());
    EXPECT_FALSE(halo.enabled());

    tracer.set_enabled(true);
    engine.step(1.0 / 60.0);
    EXPECT_TRUE(core.enabled());
    EXPECT_TRUE(halo.enabled());
    const float first = flash.local_scale().x;
    engine.step(1.0 / 60.0);
    EXPECT_NE(flash.local_scale().x, first) << "the flash flickers from frame to frame";

    // Switching off again shows that meshes already visible get hidden, not just those that were
    // never shown.
    tracer.set_enabled(false);
    engine.step(1.0 / 60.0);
    EXPECT_FALSE(core.enabled());
    EXPECT_FALSE(halo.enabled());
}

}  // namespace
